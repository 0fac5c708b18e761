// The desktop's volume control as a child process of the player: pavucontrol, or else
// alsamixer in a terminal. VELORA_MIXER names another program, with its arguments split as a
// command line is (double quotes group, no shell is involved). It is open while that child runs.
#pragma once

#include <QProcess>

class TVolumeControl {
 public:
  TVolumeControl() = default;
  // A control still open is closed with the player.
  ~TVolumeControl();
  TVolumeControl(const TVolumeControl&) = delete;
  TVolumeControl& operator=(const TVolumeControl&) = delete;

  // Closes the control if it is open, else starts it. A program that cannot be started is
  // not reported.
  void Toggle();
  bool IsOpen() const;

 private:
  void Close();

  QProcess process_;
};
