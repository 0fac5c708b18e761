#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

std::string EnvOr(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : fallback;
}

// A folder that nobody but this user can put a file (or a symbolic link) into.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & 077) == 0;
}

// $XDG_RUNTIME_DIR when it is this user's private folder, else empty.
std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  return runtime != nullptr && *runtime != '\0' && IsPrivateFolder(runtime) ? runtime
                                                                            : std::string();
}

// "velora-<uid>" in $TMPDIR (or /tmp), made private when missing; empty when it is not ours.
std::string FallbackFolder() {
  const std::string folder =
      EnvOr("TMPDIR", "/tmp") + "/velora-" + std::to_string(static_cast<unsigned>(geteuid()));
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolder(folder) ? folder : std::string();
}

enum class TTaken { kTaken, kHeld, kNoFile };

// Takes an flock of the given kind on "<folder>/<name>" without waiting; the file stays open
// in fds while the program runs.
TTaken Lock(const std::string& folder, const std::string& name, int kind, std::vector<int>& fds) {
  if (folder.empty()) return TTaken::kNoFile;
  const std::string path = folder + "/" + name;
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return TTaken::kNoFile;
  fds.push_back(fd);
  int result;
  do {
    result = flock(fd, kind | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return TTaken::kTaken;
  return errno == EWOULDBLOCK ? TTaken::kHeld : TTaken::kNoFile;
}

}  // namespace

TSingleInstance::TSingleInstance(const std::string& Name) {
  const std::string runtime = RuntimeFolder();
  // With a runtime folder the copy shares the fallback's lock with other such copies, which
  // keeps out a copy that has to take the fallback alone; without one it takes it alone.
  const TTaken own = Lock(runtime, Name, LOCK_EX, fds_);
  if (own == TTaken::kHeld) {
    state_ = TInstanceLock::kHeldElsewhere;
    return;
  }
  const TTaken fallback =
      Lock(FallbackFolder(), Name, own == TTaken::kTaken ? LOCK_SH : LOCK_EX, fds_);
  if (fallback == TTaken::kHeld) {
    state_ = TInstanceLock::kHeldElsewhere;
  } else if (own == TTaken::kTaken || fallback == TTaken::kTaken) {
    state_ = TInstanceLock::kAcquired;
  }
}

TSingleInstance::~TSingleInstance() {
  for (const int fd : fds_)
    close(fd);
}

}  // namespace platform
