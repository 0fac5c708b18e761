// A rip of the loaded disc on a thread of its own, for a window: the session (rip_session.h)
// runs there, and what it tells (its progress, then its result) comes to the window on the
// user-interface thread, posted to its message loop, so the window stays responsive and never
// shares the session's state.
//
// Threads: the user-interface thread makes, cancels and destroys the object; the rip thread
// runs the session, which alone uses the drive meanwhile (DriveLentToRip, from the making to
// the end of the destruction, keeps the player's commands off it). Each report is a copy carried by
// posted work (PostToMessageLoop, whose queue is locked). The work runs on the user-interface
// thread and calls the window only while the object lives: `alive_` is read and cleared there
// alone, so a report still queued when the object is destroyed is dropped.
#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "player/rip_session.h"

class TRipThread {
 public:
  using TProgressProc = std::function<void(const TRipProgress&)>;
  using TDoneProc = std::function<void(const TRipResult&)>;

  // Starts the rip. Progress is called as the rip goes on (once for each thousandth of the
  // disc at most), Done once at the end, after every Progress; both on the user-interface
  // thread.
  TRipThread(TRipOptions Options, TProgressProc Progress, TDoneProc Done);
  // Cancels the rip if it still runs, and waits for its thread.
  ~TRipThread();
  TRipThread(const TRipThread&) = delete;
  TRipThread& operator=(const TRipThread&) = delete;

  // The rip stops before its next block; Done still comes, with the result kCancelled.
  void Cancel() { session_.Cancel(); }

 private:
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  TRipSession session_;
  std::jthread thread_;
};
