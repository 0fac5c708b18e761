// TForm6: the About box, with the product's logo, version, build, a link to the home page
// and the legal notice.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class TForm6;
}
class QShowEvent;

class TForm6 : public QDialog {
 public:
  explicit TForm6(QWidget* Owner = nullptr);
  ~TForm6() override;

 protected:
  void showEvent(QShowEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void FormShow();
  void Button1Click();
  void Label5Click();
  void Image2Click();

  std::unique_ptr<Ui::TForm6> ui_;
};

extern TForm6* Form6;
