// The one-copy rule: a copy of the player holds an exclusive lock on a file named after the
// program in the user's private folders for as long as it runs. The kernel drops the lock when
// the process ends, however it ends, so a crash never keeps the next start out.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class TInstanceLock {
  kAcquired,       // this copy is the only one
  kHeldElsewhere,  // another copy runs
  kUnavailable,    // no lock file could be made; the caller runs without the rule
};

class TSingleInstance {
 public:
  // Locks "<folder>/<Name>" in two folders: $XDG_RUNTIME_DIR when it is a folder of this
  // user's that only this user can enter (not a symbolic link), and a fallback folder
  // "velora-<uid>" of mode 0700 in $TMPDIR (or /tmp), used only when it is ours and private.
  // The runtime folder's lock is exclusive. The fallback's is shared while the runtime folder
  // is locked, and exclusive without one: a copy started where the runtime folder is gone (a
  // session that outlived its login) meets every other copy there, also after Qt has made the
  // missing folder afresh, while copies with runtime folders of their own (tests) run apart.
  explicit TSingleInstance(const std::string& Name);
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  TInstanceLock State() const { return state_; }

 private:
  std::vector<int> fds_;
  TInstanceLock state_ = TInstanceLock::kUnavailable;
};

}  // namespace platform
