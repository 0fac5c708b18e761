#include "windows/effects/effects_panel.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMoveEvent>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <atomic>
#include <optional>

#include "audio/effect_settings.h"
#include "audio/effect_table.h"
#include "audio/equalizer.h"
#include "audio/volume_steps.h"
#include "audio/wave_out.h"
#include "ui_effects_panel.h"
#include "windows/main/main_window.h"
#include "windows/parts/accessible_controls.h"
#include "windows/parts/bitmap_rgn.h"
#include "windows/parts/focus_mark.h"
#include "windows/parts/pictures.h"

TForm4* Form4 = nullptr;

namespace {

// Moves a trackbar by Step; its setter keeps it in its range.
void Nudge(QSlider* TrackBar, int Step) {
  TrackBar->setValue(TrackBar->value() + Step);
}

// A check box and a trackbar write their setting as they change.
void Bind(QCheckBox* Box, std::atomic<bool>& Setting) {
  // The signal comes only with a change, so the form's initial value is copied by hand first. The
  // lambda refers to Setting itself, which therefore has to outlive the box.
  Setting = Box->isChecked();
  QObject::connect(Box, &QCheckBox::toggled, Box, [&Setting](bool On) { Setting = On; });
}

void Bind(QSlider* TrackBar, std::atomic<int32_t>& Setting) {
  Setting = TrackBar->value();
  QObject::connect(TrackBar, &QSlider::valueChanged, TrackBar,
                   [&Setting](int Position) { Setting = Position; });
}

}  // namespace

TForm4::TForm4(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint),
      BitmapRgn1(new TBitmapRgn(this)),
      ui_(std::make_unique<Ui::TForm4>()) {
  ui_->setupUi(this);
  SetPictures(this);
  // A side window: closing it never ends the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  // Painted from the picture's alpha, as the star.
  setAttribute(Qt::WA_TranslucentBackground);
  BitmapRgn1->SetTransparentColor(clWhite);

  BindSettings();
  ConnectButtons();
  BindKeys();

  ConnectDrag(ui_->Image1, drag_, [this](int DX, int DY) { MoveBy(DX, DY); });
}

TForm4::~TForm4() = default;

void TForm4::BindSettings() {
  // Each effect's controls, as its entry of the effect table names them, with its range.
  for (const TEffect* effect : EffectTable) {
    Bind(findChild<QCheckBox*>(effect->CheckBox), *effect->On);
    for (std::size_t p = 0; p < effect->Positions.size(); ++p) {
      auto* trackBar = findChild<QSlider*>(effect->TrackBars[p]);
      trackBar->setRange(effect->Lowest, effect->Highest);
      Bind(trackBar, effect->Positions[p]);
    }
  }
  Bind(ui_->CheckBox4, EffectSettings.RecordOn);
  EffectSettings.RecordFileName = ui_->Edit1->text().toStdString();
  // The recorder reads the name when playing starts.
  connect(ui_->Edit1, &QLineEdit::textChanged, this,
          [](const QString& Text) { EffectSettings.RecordFileName = Text.toStdString(); });
  // A user's move of the volume; moves from code block the signal.
  connect(ui_->TrackBar1, &QSlider::valueChanged, this, &TForm4::TrackBar1Change);
}

void TForm4::ConnectButtons() {
  const std::pair<QToolButton*, void (TForm4::*)()> clicks[] = {
      {ui_->SpeedButton6, &TForm4::SpeedButton6Click},
      {ui_->SpeedButton1, &TForm4::SpeedButton1Click},
      {ui_->SpeedButton2, &TForm4::SpeedButton2Click},
      {ui_->SpeedButton3, &TForm4::SpeedButton3Click},
      {ui_->SpeedButton4, &TForm4::SpeedButton4Click},
      {ui_->SpeedButton5, &TForm4::SpeedButton5Click},
      {ui_->SpeedButton7, &TForm4::SpeedButton7Click},
      {ui_->SpeedButton19, &TForm4::SpeedButton19Click},
      {ui_->SpeedButton8, &TForm4::SpeedButton8Click},
      {ui_->SpeedButton30, &TForm4::SpeedButton30Click},
  };
  for (const auto& [button, click] : clicks)
    connect(button, &QToolButton::clicked, this, click);

  // Each band's "Gain+" moves its thumb up, towards position 0 and more gain; "Gain-" down.
  for (const TBandColumn& column : Columns()) {
    QSlider* band = column.TrackBar;
    connect(column.GainUp, &QToolButton::clicked, this, [band] { Nudge(band, -1); });
    connect(column.GainDown, &QToolButton::clicked, this, [band] { Nudge(band, +1); });
  }
}

std::array<TForm4::TBandColumn, kEqBands> TForm4::Columns() const {
  return {{
      {31, ui_->SpeedButton10, ui_->TrackBar4, ui_->SpeedButton9},
      {62, ui_->SpeedButton11, ui_->TrackBar5, ui_->SpeedButton12},
      {125, ui_->SpeedButton13, ui_->TrackBar6, ui_->SpeedButton16},
      {250, ui_->SpeedButton14, ui_->TrackBar7, ui_->SpeedButton17},
      {500, ui_->SpeedButton15, ui_->TrackBar8, ui_->SpeedButton18},
      {1000, ui_->SpeedButton20, ui_->TrackBar9, ui_->SpeedButton21},
      {2000, ui_->SpeedButton22, ui_->TrackBar10, ui_->SpeedButton23},
      {4000, ui_->SpeedButton24, ui_->TrackBar11, ui_->SpeedButton25},
      {8000, ui_->SpeedButton26, ui_->TrackBar12, ui_->SpeedButton27},
      {16000, ui_->SpeedButton28, ui_->TrackBar13, ui_->SpeedButton29},
  }};
}

void TForm4::BindKeys() {
  NameControls(this);
  // The volume reads as the per cent of full volume that plays: the trackbar shows it only
  // from the panel's showing on, and a hidden panel's would read 0 at full volume.
  ShowTrackBarValue(ui_->TrackBar1, "Volume",
                    {[](int Position) { return Position * 10.0; }, 0, 100,
                     [this] { return DeviceVolumePosition().value_or(ui_->TrackBar1->value()); }});
  const auto position = [](int Position) { return double(Position); };
  ShowTrackBarValue(ui_->TrackBar2, "Key", {position, -5, 5});
  ShowTrackBarValue(ui_->TrackBar3, "Echo", {position, 0, 10});
  // Row by row, then the equalizer column by column, each band's buttons around its trackbar.
  QList<QWidget*> order = {
      ui_->SpeedButton6, ui_->SpeedButton8, ui_->SpeedButton1,  ui_->TrackBar1,
      ui_->SpeedButton2, ui_->CheckBox2,    ui_->SpeedButton3,  ui_->TrackBar2,
      ui_->SpeedButton4, ui_->CheckBox3,    ui_->SpeedButton5,  ui_->TrackBar3,
      ui_->SpeedButton7, ui_->CheckBox1,    ui_->CheckBox4,     ui_->SpeedButton30,
      ui_->Edit1,        ui_->CheckBox6,    ui_->SpeedButton19,
  };
  for (const TBandColumn& column : Columns()) {
    const QString band = QString("EQ %1 Hz").arg(column.Hertz);
    ShowTrackBarValue(column.TrackBar, band, {BandGain, 0, 5});
    column.GainUp->setAccessibleName(band + " " + column.GainUp->toolTip());
    column.GainDown->setAccessibleName(band + " " + column.GainDown->toolTip());
    order << column.GainUp << column.TrackBar << column.GainDown;
  }
  new TFocusMark(this, order);
  ui_->Image1->setAccessibleName(windowTitle());
  ui_->Bevel2->setAccessibleName("Recording");
  ui_->Bevel1->setAccessibleName("Equalizer");
  new QShortcut(Qt::Key_Escape, this, this, &TForm4::SpeedButton6Click);
}

void TForm4::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (!Event->spontaneous()) FormShow();
}

void TForm4::TakePicture() {
  if (pictureTaken_) return;
  pictureTaken_ = true;
  const QImage picture = PictureFor(":/images/panel.png", this);
  ui_->Image1->setPixmap(QPixmap::fromImage(picture));
  BitmapRgn1->SetMask(picture);
}

void TForm4::FormShow() {
  TakePicture();
  BitmapRgn1->ApplyRegion();
  ShowVolume();
}

void TForm4::SpeedButton6Click() {
  close();
}

void TForm4::SpeedButton1Click() {
  {
    // With the signal blocked, the volume is applied once, by the call below. That call also
    // applies it when the thumb is already at its end, where setValue changes nothing and would
    // send no signal.
    const QSignalBlocker fromCode(ui_->TrackBar1);
    Nudge(ui_->TrackBar1, -1);
  }
  TrackBar1Change();
}

void TForm4::SpeedButton2Click() {
  {
    const QSignalBlocker fromCode(ui_->TrackBar1);
    Nudge(ui_->TrackBar1, +1);
  }
  TrackBar1Change();
}

void TForm4::TrackBar1Change() {
  ApplyVolume();
}

void TForm4::SpeedButton3Click() {
  // No further call is needed here, unlike for the volume: valueChanged carries the new position
  // into KeyPosition through Bind.
  Nudge(ui_->TrackBar2, -1);
}

void TForm4::SpeedButton4Click() {
  Nudge(ui_->TrackBar2, +1);
}

void TForm4::SpeedButton5Click() {
  Nudge(ui_->TrackBar3, -1);
}

void TForm4::SpeedButton7Click() {
  Nudge(ui_->TrackBar3, +1);
}

void TForm4::SpeedButton19Click() {
  // Puts the ten bands back to position 5. Each slider that really moves sends its signal, so its
  // setting follows without being written here.
  for (QSlider* band :
       {ui_->TrackBar4, ui_->TrackBar5, ui_->TrackBar6, ui_->TrackBar7, ui_->TrackBar8,
        ui_->TrackBar9, ui_->TrackBar10, ui_->TrackBar11, ui_->TrackBar12, ui_->TrackBar13})
    band->setValue(5);
}

void TForm4::SpeedButton8Click() {
  VolumeControl.Toggle();
}

// Made at its first use: building a file dialog costs more than the rest of the start-up.
QFileDialog* TForm4::SaveDialog() {
  if (SaveDialog1 != nullptr) return SaveDialog1;
  SaveDialog1 = new QFileDialog(this);
  SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog1->setNameFilter("Wave file(44Khz,16bit,2 channels) (*.wav)");
  // The same dialog on every desktop, and one a test can answer.
  SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
  return SaveDialog1;
}

void TForm4::SpeedButton30Click() {
  QFileDialog* dialog = SaveDialog();
  // The folder "tracks" of the folder the player runs in.
  dialog->setDirectory(QDir::current().absoluteFilePath("tracks"));
  if (dialog->exec() != QDialog::Accepted) return;
  const QStringList chosen = dialog->selectedFiles();
  if (!chosen.isEmpty()) ui_->Edit1->setText(chosen.first());
}

void TForm4::ApplyVolume() {
  // One local copy, so that the handle tested is also the handle used.
  const waveout::HWAVEOUT device = WaveOutHandle;
  if (device == nullptr) return;
  // A refused volume leaves the device as it was; there is nothing to tell the user.
  waveout::waveOutSetVolume(device, VolumeWord(ui_->TrackBar1->value()));
}

std::optional<int32_t> TForm4::DeviceVolumePosition() const {
  const waveout::HWAVEOUT device = WaveOutHandle;
  if (device == nullptr) return std::nullopt;
  waveout::DWORD volume = 0;
  if (waveout::waveOutGetVolume(device, &volume) != waveout::MMSYSERR_NOERROR) return std::nullopt;
  return VolumePosition(volume);
}

void TForm4::ShowVolume() {
  const std::optional<int32_t> position = DeviceVolumePosition();
  if (!position) return;
  const QSignalBlocker fromCode(ui_->TrackBar1);
  ui_->TrackBar1->setValue(*position);
}

void TForm4::MoveBy(int DX, int DY) {
  const QPoint distance(DX, DY);
  // In the main window's surface the panel moves with it.
  if (isWindow()) move(pos() + distance);
  if (Form1 != nullptr) Form1->move(Form1->pos() + distance);
}

// The window manager moves the panel alone (a drag it took over); the star follows.
void TForm4::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  if (Event->spontaneous() && drag_.systemMove_ && isWindow() && Form1 != nullptr)
    Form1->FollowSideWindow(this);
}
