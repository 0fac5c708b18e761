#include "platform/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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

// The folder for the lock file, or empty when there is no private one.
std::string RuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime)
    return runtime;
  const std::string folder =
      EnvOr("TMPDIR", "/tmp") + "/velora-" + std::to_string(static_cast<unsigned>(geteuid()));
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  return IsPrivateFolder(folder) ? folder : std::string();
}

}  // namespace

TSingleInstance::TSingleInstance(const std::string& Name) {
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return;
  const std::string path = folder + "/" + Name;
  fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  int result;
  do {
    result = flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    state_ = TInstanceLock::kAcquired;
  } else if (errno == EWOULDBLOCK) {
    state_ = TInstanceLock::kHeldElsewhere;
  }
}

TSingleInstance::~TSingleInstance() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace platform
