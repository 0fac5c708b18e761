#include "windows/options/options_dialog.h"

#include <QLabel>
#include <QShowEvent>
#include <utility>

#include "audio/stream_state.h"
#include "cdrom/drive_list.h"
#include "platform/message_box.h"
#include "player/disc_titles.h"
#include "settings/integer_text.h"
#include "settings/settings.h"
#include "ui_options_dialog.h"
#include "windows/parts/fitted_font.h"

TForm7* Form7 = nullptr;

TForm7::TForm7(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TForm7>()) {
  ui_->setupUi(this);
  setFixedSize(392, 363);
  // The drive list and the speed are named by the labels in front of them.
  for (auto [label, field] :
       {std::pair<QLabel*, QWidget*>{ui_->Label1, ui_->ComboBox1}, {ui_->Label2, ui_->Edit1}}) {
    label->setBuddy(field);
    field->setAccessibleName(label->text().trimmed());
  }
  connect(ui_->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

TForm7::~TForm7() = default;

void TForm7::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // A spontaneous show comes from the window system, as on restoring a minimized window; refilling
  // then would discard unsaved edits.
  if (!Event->spontaneous()) FormShow();
}

void TForm7::done(int Result) {
  if (FormClose()) QDialog::done(Result);
}

void TForm7::FormShow() {
  // Every caption stays whole in whatever font stands in; measured here, not when the dialog
  // is made at start-up, so the start waits for no font.
  for (QWidget* control : findChildren<QWidget*>())
    FitTextFont(control);
  ui_->ComboBox1->clear();
  for (int32_t i = 0; i < DriveCount; ++i)
    ui_->ComboBox1->addItem(QString::fromStdString(DriveNames[i]));
  // An index outside the list shows no drive: the user is asked to choose one.
  ui_->ComboBox1->setCurrentIndex(ActiveDrive >= 0 && ActiveDrive < DriveCount ? ActiveDrive : -1);
  if (ui_->ComboBox1->currentIndex() < 0) ui_->ComboBox1->setEditText(QString());
  ui_->CheckBox2->setChecked(AutoRun);
  ui_->CheckBox1->setChecked(AutoPlay);
  ui_->CheckBox3->setChecked(ShowTips);
  ui_->CheckBox4->setChecked(LookUpTitles);
  ui_->CheckBox5->setChecked(NotifyTracks);
  ui_->Edit1->setText(QString::number(FFSpeed));
  ui_->ComboBox2->setCurrentIndex(QuietDrive ? 0 : 1);
  shownDrive_ = ActiveDrive;
}

// An empty drive text holds the dialog open only when there are drives to choose from.
void TForm7::Button1Click() {
  if (ui_->ComboBox1->currentText().isEmpty() && ui_->ComboBox1->count() > 0) {
    ShowMessage("You must choose a CDROM for play");
    return;
  }
  close();
}

bool TForm7::FormClose() {
  ActiveDrive = SelectedDrive();
  AutoRun = ui_->CheckBox2->isChecked();
  AutoPlay = ui_->CheckBox1->isChecked();
  const std::string speed = ui_->Edit1->text().toStdString();
  const auto parsed = ParseIntegerText(speed);
  if (!parsed) {
    ShowMessage("'" + speed + "' is not a valid integer value");
    return false;
  }
  FFSpeed = *parsed;
  ShowTips = ui_->CheckBox3->isChecked();
  LookUpTitles = ui_->CheckBox4->isChecked();
  NotifyTracks = ui_->CheckBox5->isChecked();
  if (!LookUpTitles) CancelTitleLookup();
  QuietDrive = ui_->ComboBox2->currentIndex() != 1;
  // A failed save has said why; the values stay in use for this run and the dialog closes.
  SaveSettings();
  if (ActiveDrive != shownDrive_) {
    // The loaded disc belongs to the drive left; the polling asks the chosen one from now on.
    PlayState = psNoDisc;
    SelectActiveDrive(ActiveDrive);
    shownDrive_ = ActiveDrive;
  }
  return true;
}

int32_t TForm7::SelectedDrive() const {
  const QComboBox* box = ui_->ComboBox1;
  const QString text = box->currentText();
  // Two drives of one model share a name: the item picked counts before the first namesake.
  if (box->currentIndex() >= 0 && box->itemText(box->currentIndex()) == text)
    return box->currentIndex();
  // Reached when the text differs from the current item's.
  return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}
