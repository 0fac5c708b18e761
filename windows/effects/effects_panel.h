// TForm4, the effects panel beside the main window: the output volume, the four effects, the
// equalizer's ten bands and the recorder's controls. Its check boxes and trackbars are the
// effect settings the streaming thread reads for every block, so each change is heard from the
// next block on. Nothing is saved: every run starts from the form's values.
#pragma once

#include <QWidget>
#include <memory>

#include "platform/desktop/volume_control.h"
#include "windows/parts/window_drag.h"

class QFileDialog;
class QSlider;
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
  QFileDialog* SaveDialog();
  void BindSettings();
  void ConnectButtons();

  std::unique_ptr<Ui::TForm4> ui_;
  TDragState drag_;
};

extern TForm4* Form4;
