#include "windows/parts/list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>

TListBox::TListBox(QWidget* Parent) : QListWidget(Parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
}

int TListBox::ItemIndex() const {
  const QModelIndexList rows = selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void TListBox::SetItemIndex(int Row) {
  if (Row < 0 || Row >= count()) {
    clearSelection();
    setCurrentRow(-1);
    return;
  }
  setCurrentRow(Row);
}

// Only the left button selects, as in a plain list box.
void TListBox::mousePressEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton) QListWidget::mousePressEvent(Event);
}

// The selection is taken when the button comes up over an item: a press dragged across the
// list is one click, on the item where it ends.
void TListBox::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() != Qt::LeftButton) return;
  QListWidget::mouseReleaseEvent(Event);
  if (itemAt(Event->position().toPoint())) emit Click();
}

// Qt takes the second press of a double click for a double click alone: it is a press too.
void TListBox::mouseDoubleClickEvent(QMouseEvent* Event) {
  mousePressEvent(Event);
}

void TListBox::keyPressEvent(QKeyEvent* Event) {
  const int before = ItemIndex();
  QListWidget::keyPressEvent(Event);
  if (ItemIndex() != before) emit Click();
}
