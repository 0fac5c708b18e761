// The visualization runner: the thread a running module lives in. It fills in the host's part
// of the module record, initialises the module, pumps the thread's own message queue (the
// module's window), has the module draw every 50 ms while the player plays, and stops it on
// the stop request. Its end is reported on the user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "platform/dynamic_library.h"
#include "sdk/velora_vis.h"

class vis {
 public:
  // Starts the thread at once. OnTerminate runs on the user-interface thread after Execute
  // has returned, with this runner.
  vis(winampVisModule* Module, platform::HMODULE Library, uintptr_t ParentWindow,
      std::function<void(vis*)> OnTerminate);
  // Joins the thread.
  ~vis();
  vis(const vis&) = delete;
  vis& operator=(const vis&) = delete;

  platform::HMODULE Library() const { return library_; }
  // Execute has returned.
  bool Ended() const { return ended_; }
  // The passes the running module's loop has made, each of which looked at the player state
  // (and rendered while the player played): who must know that the runner has seen a state
  // waits for this to grow.
  uint64_t Passes() const { return passes_; }
  // The module's Init has not returned yet.
  bool Initialising() const { return initialising_; }
  // The stop request for this run; one that comes while Init runs is kept, so the module is
  // stopped as soon as Init has succeeded.
  void Stop();
  // The program is ending: stop the module as Stop does, and forget the end handler, which
  // would come too late.
  void Abandon();
  // Lets the thread go on by itself; for a module that does not come back from a call.
  void Detach();

 private:
  void Execute();

  winampVisModule* const module_;
  const platform::HMODULE library_;
  const uintptr_t parentWindow_;
  std::function<void(vis*)> onTerminate_;
  std::atomic<bool> initialising_{true};
  std::atomic<bool> stopped_{false};
  std::atomic<bool> abandoned_{false};
  std::atomic<bool> ended_{false};
  std::atomic<uint64_t> passes_{0};
  std::thread thread_;
};
