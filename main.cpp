// The program unit: one copy at a time, the five windows created in their order, the message
// loop until the main window closes, and on the way out every thread joined.
#include <QApplication>
#include <QFont>

#include "platform/desktop/running_copy.h"
#include "platform/message_loop.h"
#include "platform/single_instance.h"
#include "platform/stop_signals.h"
#include "windows/main/main_window.h"
#include "windows/program_windows.h"

int main(int argc, char** argv) {
  // Before anything else: a second copy (with arguments or without) brings the running copy's
  // window to the front and ends here, with no window and no message.
  const platform::TSingleInstance instance("Velora");
  if (instance.State() == platform::TInstanceLock::kHeldElsewhere) {
    QCoreApplication bus(argc, argv);
    RaiseRunningCopy();
    return 0;
  }

  // A recording that meets the file size limit is stopped and reported, not the program ended.
  platform::IgnoreFileSizeSignal();
  PrepareMessageLoop();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Velora");
  // The desktop matches the windows to the installed entry, its name and icon, by this name.
  QApplication::setDesktopFileName(VELORA_APP_ID);
  // The windows' font: a free sans with the metrics of the classic 8-point dialog font.
  QApplication::setFont(QFont("Liberation Sans", 8));
  // The program ends when the main window closes, not when the last shown window does: with
  // the main window hidden in the notification area, closing the About box must not end it.
  QApplication::setQuitOnLastWindowClosed(false);

  CreateProgramWindows();
  Form1->show();
  const int status = QApplication::exec();

  // The main window's close has stopped the engine; its destructor joins the streaming thread
  // and releases the drives.
  DestroyProgramWindows();
  return status;
}
