// The one-copy rule: a copy of the player holds an exclusive lock on a file named after the
// program in the user's runtime folder for as long as it runs. The kernel drops the lock when
// the process ends, however it ends, so a crash never keeps the next start out.
#pragma once

#include <string>

namespace platform {

enum class TInstanceLock {
  kAcquired,       // this copy is the only one
  kHeldElsewhere,  // another copy runs
  kUnavailable,    // no lock file could be made; the caller runs without the rule
};

class TSingleInstance {
 public:
  // Locks "<runtime folder>/<Name>". The runtime folder is $XDG_RUNTIME_DIR, or else a folder
  // "velora-<uid>" of mode 0700 in $TMPDIR (or /tmp), used only when it is ours and private.
  explicit TSingleInstance(const std::string& Name);
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  TInstanceLock State() const { return state_; }

 private:
  int fd_ = -1;
  TInstanceLock state_ = TInstanceLock::kUnavailable;
};

}  // namespace platform
