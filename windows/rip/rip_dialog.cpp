/*
 * Ties the dialog's controls to at most one rip, and rip_ is the state they share: it is set while
 * a rip exists and null otherwise. StartButtonClick turns the choices into options and makes the
 * thread object, whose reports come back through ShowProgress and end in ShowResult, which drops
 * the object again. EnableChoices reads rip_ and the title lookup to decide what may be used, so
 * it is called after rip_ has changed, not before.
 */
#include "windows/rip/rip_dialog.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <cmath>

#include "player/disc_titles.h"
#include "player/player_commands.h"
#include "player/rip_report.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "ui_rip_dialog.h"
#include "windows/rip/rip_thread.h"

namespace {

constexpr int kTitlesWaitMs = 100;

// The folder a rip goes to unless the user chooses another: the disc's own in the user's
// music folder.
QString DefaultFolder() {
  QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
  if (music.isEmpty()) music = QDir::homePath();
  return QDir(music).filePath(QString::fromStdString(RipBaseName()));
}

// Rounds to the nearest step: 0.4567 gives 457.
int Thousandths(double Fraction) {
  return static_cast<int>(std::lround(Fraction * 1000));
}

}  // namespace

TRipDialog::TRipDialog(QWidget* Owner)
    : QDialog(Owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TRipDialog>()) {
  ui_->setupUi(this);
  const std::string model = DriveModel();
  // Read once here and kept, so the offset shown is the one ChosenOptions hands to the rip.
  readOffset_ = ReadOffsetSetting(model);
  ui_->OffsetValue->setText(
      QString("%1 samples (%2)")
          .arg(readOffset_ > 0 ? "+" + QString::number(readOffset_) : QString::number(readOffset_))
          .arg(QString::fromStdString(model)));
  ui_->TrackBar->setFormat("Track 0 of 0");
  ui_->FolderEdit->setText(DefaultFolder());
  connect(ui_->StartButton, &QPushButton::clicked, this, [this] { StartButtonClick(); });
  connect(ui_->CancelButton, &QPushButton::clicked, this, [this] { reject(); });
  connect(ui_->BrowseButton, &QPushButton::clicked, this, [this] { BrowseButtonClick(); });
  connect(&titlesWait_, &QTimer::timeout, this, [this] { EnableChoices(); });
  EnableChoices();
}

// Defined here because the header only declares the types that ui_ and rip_ point to, and deleting
// them needs the full types.
TRipDialog::~TRipDialog() = default;

// The running timer doubles as the memory that titles were awaited. The first branch therefore
// runs once, on the first look after the lookup ends, and the second once when waiting begins;
// looks in between change neither label nor folder.
void TRipDialog::EnableChoices() {
  const bool titlesKnown = !TitleLookupPending();
  if (titlesKnown && titlesWait_.isActive()) {
    titlesWait_.stop();
    ui_->ResultLabel->clear();
    // The titles name the disc's folder, unless the user has named another.
    if (!ui_->FolderEdit->isModified()) ui_->FolderEdit->setText(DefaultFolder());
  } else if (!titlesKnown && !titlesWait_.isActive()) {
    titlesWait_.start(kTitlesWaitMs);
    ui_->ResultLabel->setText("Waiting for the disc's titles...");
  }
  const bool choose = !Ripping();
  for (QWidget* control :
       {static_cast<QWidget*>(ui_->FolderEdit), static_cast<QWidget*>(ui_->BrowseButton),
        static_cast<QWidget*>(ui_->FormatBox), static_cast<QWidget*>(ui_->SecureBox)})
    control->setEnabled(choose);
  ui_->StartButton->setEnabled(choose && titlesKnown);
}

TRipOptions TRipDialog::ChosenOptions() const {
  TRipOptions options;
  options.Folder = QDir::cleanPath(ui_->FolderEdit->text().trimmed()).toStdString();
  // Index 1 is WAV; any other index, even -1 for no selection, falls back to FLAC.
  options.Format = ui_->FormatBox->currentIndex() == 1 ? TRipFormat::kWav : TRipFormat::kFlac;
  options.ReadOffset = readOffset_;
  options.Secure = ui_->SecureBox->isChecked();
  return options;
}

void TRipDialog::StartButtonClick() {
  // Checked again because the button's state is only as fresh as the last EnableChoices.
  if (Ripping() || TitleLookupPending()) return;
  if (ui_->FolderEdit->text().trimmed().isEmpty()) {
    ui_->ResultLabel->setText("Choose a folder for the files.");
    return;
  }
  // The drive is the rip's alone while it runs.
  StopWhatPlays();
  ui_->TrackBar->setValue(0);
  ui_->DiscBar->setValue(0);
  ui_->TrackBar->setFormat(QString("Track 1 of %1").arg(Tracks.Count));
  ui_->ResultLabel->setText("Ripping...");
  ui_->CancelButton->setText("Cancel");
  // The rip starts inside this constructor. Its reports are posted to this thread's message loop,
  // so none can arrive before rip_ is assigned.
  rip_ = std::make_unique<TRipThread>(
      ChosenOptions(), [this](const TRipProgress& Progress) { ShowProgress(Progress); },
      [this](const TRipResult& Result) { ShowResult(Result); });
  EnableChoices();
  ui_->CancelButton->setFocus();
}

void TRipDialog::ShowProgress(const TRipProgress& Progress) {
  if (!Ripping()) return;
  // TrackIndex counts from 0: index 0 of 12 reads "Track 1 of 12".
  ui_->TrackBar->setFormat(
      QString("Track %1 of %2").arg(Progress.TrackIndex + 1).arg(Progress.TrackCount));
  ui_->TrackBar->setValue(Thousandths(Progress.TrackDone));
  ui_->DiscBar->setValue(Thousandths(Progress.DiscDone));
}

void TRipDialog::ShowResult(const TRipResult& Result) {
  // Joins the finished thread and gives the drive back. Result stays valid, since the posted work
  // that called here holds it, not the object destroyed.
  rip_.reset();
  QString text;
  switch (Result.Status) {
    case TRipResult::kDone:
      // The last progress report may fall short of the end, so both bars are filled here.
      ui_->TrackBar->setValue(ui_->TrackBar->maximum());
      ui_->DiscBar->setValue(ui_->DiscBar->maximum());
      text = QString("Done: %1.").arg(QString::fromStdString(RipAccurateRipSummary(Result)));
      break;
    case TRipResult::kCancelled: text = "Cancelled"; break;
    case TRipResult::kFailed:
      text = QString("The rip failed: %1.").arg(QString::fromStdString(Result.Error));
      break;
  }
  if (!Result.LogName.empty())
    text += QString("\nLog: %1").arg(QString::fromStdString(Result.LogName));
  ui_->ResultLabel->setText(text);
  ui_->CancelButton->setText("Close");
  EnableChoices();
}

void TRipDialog::BrowseButtonClick() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, "Rip into folder", ui_->FolderEdit->text());
  if (folder.isEmpty()) return;
  ui_->FolderEdit->setText(folder);
  // setText clears the modified flag; without setting it again, EnableChoices would replace the
  // chosen folder with the default once the titles arrive.
  ui_->FolderEdit->setModified(true);
}

void TRipDialog::reject() {
  if (rip_) {
    // Only asks for the end: rip_ stays set and the dialog open until ShowResult comes.
    rip_->Cancel();
    ui_->ResultLabel->setText("Cancelling...");
    return;
  }
  QDialog::reject();
}

void TRipDialog::closeEvent(QCloseEvent* Event) {
  // Closing the window ends a rip at once: it is cancelled and waited for here.
  rip_.reset();
  // QDialog::closeEvent calls reject(), which would keep the window open if rip_ were still set,
  // so the reset must come first.
  QDialog::closeEvent(Event);
}
