#include "windows/rip/rip_thread.h"

#include <QMetaObject>
#include <utility>

namespace {

constexpr int kSteps = 1000;

// Whether a report tells the window something new: another track, or another step of the disc.
bool Changed(const TRipProgress& Progress, TRipProgress& Told) {
  const auto step = [](const TRipProgress& p) { return static_cast<int>(p.DiscDone * kSteps); };
  if (Progress.Track == Told.Track && step(Progress) == step(Told)) return false;
  Told = Progress;
  return true;
}

}  // namespace

TRipThread::TRipThread(TRipOptions Options, QObject* Receiver, TProgressProc Progress,
                       TDoneProc Done)
    : session_(std::move(Options),
               [Receiver, Progress, told = TRipProgress{}](const TRipProgress& Now) mutable {
                 if (!Changed(Now, told)) return;
                 QMetaObject::invokeMethod(
                     Receiver, [Progress, Now] { Progress(Now); }, Qt::QueuedConnection);
               }) {
  thread_ = std::jthread([this, Receiver, Done = std::move(Done)] {
    TRipResult result = session_.Run();
    QMetaObject::invokeMethod(
        Receiver, [Done, result = std::move(result)] { Done(result); }, Qt::QueuedConnection);
  });
}

TRipThread::~TRipThread() {
  session_.Cancel();
  if (thread_.joinable()) thread_.join();
}
