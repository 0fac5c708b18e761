/*
 * Shows a fixed-size dialog with version texts and two clickable widgets that open the home page.
 * The constructor builds the widgets and installs the dialog as event filter on the link and the
 * banner, which have no click signal connected here. Their mouse releases then reach eventFilter,
 * which calls the matching handler. The version and build texts are filled in by showEvent, not by
 * the constructor.
 */
#include "windows/about/about_box.h"

#include <QMouseEvent>
#include <QShowEvent>

#include "platform/desktop/open_document.h"
#include "ui_about_box.h"
#include "windows/parts/pictures.h"

TForm6* Form6 = nullptr;

TForm6::TForm6(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TForm6>()) {
  ui_->setupUi(this);
  SetPictures(this);
  setFixedSize(398, 244);
  connect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  ui_->Label5->installEventFilter(this);
  ui_->Image2->installEventFilter(this);
  // The pictures say what they are; the banner opens the home page as the link does.
  ui_->Image1->setAccessibleName("Velora logo");
  ui_->Image2->setAccessibleName(ui_->Label5->text());
  ui_->Memo1->setAccessibleName("Legal notice");
}

// Defined here because the unique_ptr needs the complete Ui::TForm6, which the header only
// declares.
TForm6::~TForm6() = default;

void TForm6::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!Event->spontaneous()) FormShow();
}

// Label5 and Image2 are clicked like buttons: the left button released over them.
bool TForm6::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(Event);
    const auto* widget = static_cast<QWidget*>(Watched);
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // so dragging off before letting go cancels the click.
    if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
      if (Watched == ui_->Label5) Label5Click();
      if (Watched == ui_->Image2) Image2Click();
      return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TForm6::FormShow() {
  ui_->Label3->setText(VELORA_VERSION);
  ui_->Label7->setText(VELORA_BUILD_NUMBER);
}

void TForm6::Button1Click() {
  accept();
}

void TForm6::Label5Click() {
  OpenDocument(VELORA_HOME_PAGE);
}

void TForm6::Image2Click() {
  OpenDocument(VELORA_HOME_PAGE);
}
