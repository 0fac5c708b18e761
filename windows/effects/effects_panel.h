// TForm4, the effects panel beside the main window: the output volume, the four effects, the
// equalizer's ten bands and the recorder's controls. Its check boxes and trackbars are the
// effect settings the streaming thread reads for every block, so each change is heard from the
// next block on. Nothing is saved: every run starts from the form's values.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "audio/effect_settings.h"

#include "platform/desktop/volume_control.h"
#include "windows/parts/window_drag.h"

class QFileDialog;
class QSlider;
class QToolButton;
class TBitmapRgn;

namespace Ui {
class TForm4;
}

class TForm4 : public QWidget {
  Q_OBJECT

 public:
  explicit TForm4(QWidget* Owner = nullptr);
  ~TForm4() override;

  void FormShow();
  // Gives the panel its picture and the shape drawn from it, once: the panel is made at start
  // but shown, if at all, later, and the picture is not decoded before then.
  void TakePicture();
  void SpeedButton6Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void TrackBar1Change();
  void SpeedButton3Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  void SpeedButton7Click();
  void SpeedButton19Click();
  void SpeedButton8Click();
  void SpeedButton30Click();

  // TrackBar1 to the wave output's volume: both channels at the position's step. Without an
  // open output it does nothing.
  void ApplyVolume();
  // The wave output's volume shown on TrackBar1, without changing the volume. Without an open
  // output, or when the volume cannot be read, TrackBar1 stays where it was.
  void ShowVolume();
  // The trackbar position of the open wave output's volume; none without an open output or
  // when the volume cannot be read.
  std::optional<int32_t> DeviceVolumePosition() const;

  // Moves the panel and the main window by (DX, DY).
  void MoveBy(int DX, int DY);

  TBitmapRgn* BitmapRgn1;
  // The save dialog, none before its first use.
  QFileDialog* SaveDialog1 = nullptr;
  TVolumeControl VolumeControl;

 protected:
  void showEvent(QShowEvent* Event) override;
  void moveEvent(QMoveEvent* Event) override;

 private:
  // An equalizer column: its band's frequency, its "Gain+" button, trackbar and "Gain-".
  struct TBandColumn {
    int Hertz;
    QToolButton* GainUp;
    QSlider* TrackBar;
    QToolButton* GainDown;
  };
  std::array<TBandColumn, kEqBands> Columns() const;

  QFileDialog* SaveDialog();
  void BindSettings();
  void ConnectButtons();
  // The names a screen reader reads, the order of the keyboard's focus, Escape to close.
  void BindKeys();

  std::unique_ptr<Ui::TForm4> ui_;
  TDragState drag_;
  bool pictureTaken_ = false;
};

extern TForm4* Form4;
