// TListBox: the list of the program editor. It reports a click whenever the user changes its
// selection, by the mouse or by the keyboard, and for each click on an item even when the
// item was selected already; selecting from the code reports nothing.
#pragma once

#include <QListWidget>

class TListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TListBox(QWidget* Parent = nullptr);

  // The selected row, -1 when none.
  int ItemIndex() const;
  void SetItemIndex(int Row);

 signals:
  void Click();

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
};
