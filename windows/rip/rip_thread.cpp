/*
 * Wraps a blocking session run in a thread and turns its callbacks into work posted to the message
 * loop, thinning out the progress on the way.
 */
#include "windows/rip/rip_thread.h"

#include <utility>

#include "platform/message_loop.h"
#include "player/player_commands.h"

namespace {

constexpr int kSteps = 1000;

// Whether a report tells the window something new: another track, or another step of the disc.
bool Changed(const TRipProgress& Progress, TRipProgress& Told) {
  const auto step = [](const TRipProgress& p) { return static_cast<int>(p.DiscDone * kSteps); };
  // DiscDone 0.1234 and 0.1239 both truncate to step 123, so the second is dropped unless the
  // track differs.
  if (Progress.Track == Told.Track && step(Progress) == step(Told)) return false;
  Told = Progress;
  return true;
}

}  // namespace

TRipThread::TRipThread(TRipOptions Options, TProgressProc Progress, TDoneProc Done)
    : session_(std::move(Options), [alive = alive_, Progress = std::move(Progress),
                                    told = TRipProgress{}](const TRipProgress& Now) mutable {
        if (!Changed(Now, told)) return;
        PostToMessageLoop([alive, Progress, Now] {
          if (*alive) Progress(Now);
        });
      }) {
  DriveLentToRip = true;
  thread_ = std::jthread([this, alive = alive_, Done = std::move(Done)] {
    TRipResult result = session_.Run();
    PostToMessageLoop([alive, Done, result = std::move(result)] {
      if (*alive) Done(result);
    });
  });
}

TRipThread::~TRipThread() {
  *alive_ = false;
  // Cancelling first keeps the join from lasting the whole rip; the drive is released only after
  // the join, when the session no longer uses it.
  session_.Cancel();
  if (thread_.joinable()) thread_.join();
  DriveLentToRip = false;
}
