#include "platform/desktop/volume_control.h"

#include <QStandardPaths>
#include <QStringList>

namespace {

// How long a terminated control may take to go before it is killed, in milliseconds.
constexpr int kExitWaitMs = 3000;

// The program and its arguments; empty when there is nothing to start.
QStringList VolumeControlCommand() {
  const QString chosen = qEnvironmentVariable("VELORA_MIXER");
  if (!chosen.isEmpty()) return QProcess::splitCommand(chosen);
  if (!QStandardPaths::findExecutable("pavucontrol").isEmpty()) return {"pavucontrol"};
  // alsamixer needs a terminal: Debian's choice of terminal, else xterm.
  for (const char* terminal : {"x-terminal-emulator", "xterm"}) {
    if (!QStandardPaths::findExecutable(terminal).isEmpty()) {
      return {terminal, "-e", "alsamixer"};
    }
  }
  return {};
}

}  // namespace

TVolumeControl::~TVolumeControl() {
  Close();
}

bool TVolumeControl::IsOpen() const {
  return process_.state() != QProcess::NotRunning;
}

void TVolumeControl::Toggle() {
  if (IsOpen()) {
    Close();
    return;
  }
  QStringList command = VolumeControlCommand();
  if (command.isEmpty()) return;
  const QString program = command.takeFirst();
  process_.start(program, command);
  // A failure to start leaves the process not running: the next press tries again.
  process_.waitForStarted();
}

void TVolumeControl::Close() {
  if (!IsOpen()) return;
  process_.terminate();
  if (!process_.waitForFinished(kExitWaitMs)) {
    process_.kill();
    process_.waitForFinished(kExitWaitMs);
  }
}
