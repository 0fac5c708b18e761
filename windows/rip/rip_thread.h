// A rip of the loaded disc on a thread of its own, for a window: the session (rip_session.h)
// runs there, and what it tells (its progress, then its result) comes to the window on the
// user-interface thread as queued calls, so the window stays responsive and never shares the
// session's state.
//
// Threads: the user-interface thread makes, cancels and destroys the object; the rip thread
// runs the session, which alone uses the drive meanwhile. Nothing else is shared: each report
// is a copy carried by a queued call to Receiver, and Receiver outlives the object, whose
// destruction joins the thread (so no call is posted to a Receiver that is gone).
#pragma once

#include <QObject>
#include <functional>
#include <thread>

#include "player/rip_session.h"

class TRipThread {
 public:
  using TProgressProc = std::function<void(const TRipProgress&)>;
  using TDoneProc = std::function<void(const TRipResult&)>;

  // Starts the rip. Progress is called on Receiver's thread as the rip goes on (once for each
  // thousandth of the disc at most), Done once at the end, after every Progress.
  TRipThread(TRipOptions Options, QObject* Receiver, TProgressProc Progress, TDoneProc Done);
  // Cancels the rip if it still runs, and waits for its thread.
  ~TRipThread();
  TRipThread(const TRipThread&) = delete;
  TRipThread& operator=(const TRipThread&) = delete;

  // The rip stops before its next block; Done still comes, with the result kCancelled.
  void Cancel() { session_.Cancel(); }

 private:
  TRipSession session_;
  std::jthread thread_;
};
