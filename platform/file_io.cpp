#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

std::string FolderOf(const std::string& path) {
  // "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/".
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeFolders(const std::string& folder) {
  // The search starts at 1 to skip the root slash: for "/a/b/c" the loop makes "/a" and "/a/b",
  // and the call after it "/a/b/c". mkdir results are ignored because it also fails for a folder
  // that exists; the final check decides.
  for (auto slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
  return IsFolder(folder);
}

// Creates a file of a name no other file in the folder has, `path` + "." + six random
// characters + ".tmp", and writes `contents` into it: writers of one path at the same time each
// have their own, and a leftover symbolic link or pipe is never followed (O_EXCL). The name
// made, or an empty text with nothing left behind.
std::string WriteTemporaryFile(const std::string& path, const std::string& contents) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char noise[6];
    if (getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise)) return {};
    std::string temporary = path + ".";
    for (const unsigned char c : noise)
      temporary += kLetters[c % (sizeof kLetters - 1)];
    temporary += ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return {};
    const bool written = WriteFullyAt(fd, contents.data(), contents.size(), 0) == contents.size();
    if (SyncAndClose(fd) && written) return temporary;
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return {};
  }
  errno = EEXIST;
  return {};
}

// A rename changes the folder's own data, so it is sure to survive a power loss only once the
// folder is flushed too.
bool SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  return SyncAndClose(fd);
}

}  // namespace

int OpenRegularFile(const std::string& path, int& error) {
  // A device is never opened: opening one can act on the hardware (a tape rewinds, a tray
  // moves).
  struct stat status {};
  // A failed stat falls through, so that open reports the errno.
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    error = EINVAL;
    return -1;
  }
  // O_NONBLOCK: a FIFO put in place after the stat would otherwise wait for ever for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  // Checks the descriptor itself, since the path may name another file by now.
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    error = EINVAL;
    return -1;
  }
  // Regular files never block; the flag is dropped so reads behave as usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  error = 0;
  return fd;
}

std::string FileErrorText(int error) {
  if (error == EINVAL) return "not a regular file";
  return std::strerror(error);
}

std::string ReadErrorText(int error, std::size_t limit) {
  if (error != EFBIG) return FileErrorText(error);
  if (limit % (1 << 20) == 0) return "larger than " + std::to_string(limit >> 20) + " MiB";
  return "larger than " + std::to_string(limit) + " bytes";
}

// Bytes are appended to text and its existing length counts against the limit, so it has to be
// empty on entry.
int ReadWholeFile(const std::string& path, std::string& text, std::size_t limit) {
  int error = 0;
  const int fd = OpenRegularFile(path, error);
  if (fd < 0) return error;
  struct stat status {};
  if (fstat(fd, &status) != 0)
    error = errno;
  else if (static_cast<uint64_t>(status.st_size) > limit)
    error = EFBIG;
  char buffer[4096];
  // The size is checked again while reading: the file may grow after fstat.
  while (error == 0) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) error = errno;
    if (count <= 0) break;
    if (text.size() + static_cast<std::size_t>(count) > limit)
      error = EFBIG;
    else
      text.append(buffer, static_cast<std::size_t>(count));
  }
  close(fd);
  if (error != 0) text.clear();
  return error;
}

uint64_t FileSize(int fd) {
  struct stat status {};
  return fstat(fd, &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

bool ReadFullyAt(int fd, void* out, std::size_t bytes, int64_t offset) {
  auto* next = static_cast<char*>(out);
  while (bytes > 0) {
    const ssize_t got = pread(fd, next, bytes, offset);
    if (got < 0 && errno == EINTR) continue;
    // Zero means the file ended first; out may then hold part of the data.
    if (got <= 0) return false;
    next += got;
    bytes -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

std::size_t WriteFullyAt(int fd, const void* data, std::size_t length, int64_t offset) {
  const char* next = static_cast<const char*>(data);
  std::size_t written = 0;
  while (written < length) {
    const ssize_t count =
        pwrite(fd, next + written, length - written, offset + static_cast<int64_t>(written));
    if (count < 0 && errno == EINTR) continue;
    // A zero count also ends the loop, which could otherwise spin without progress.
    if (count <= 0) break;
    written += static_cast<std::size_t>(count);
  }
  return written;
}

int CreateLockedFile(const std::string& path) {
  // No O_TRUNC here: the file is emptied only once the lock shows nobody else writes it.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  // LOCK_NB fails at once when the lock is held elsewhere. The lock lasts while the returned
  // descriptor stays open.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ftruncate(fd, 0) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  constexpr char kSuffix[] = ".part";
  std::string pattern = folder + "." + name + ".XXXXXX" + kSuffix;
  const int fd = mkostemps(pattern.data(), sizeof kSuffix - 1, O_CLOEXEC);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    unlink(pattern.c_str());
    errno = error;
    return -1;
  }
  temporary = pattern;
  return fd;
}

bool RenameDurably(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0 && SyncFolder(FolderOf(to));
}

bool SyncData(int fd) {
  return fdatasync(fd) == 0;
}

bool SyncAndClose(int fd) {
  const bool synced = fsync(fd) == 0;
  // close stands first, so it runs even when the flush failed.
  return close(fd) == 0 && synced;
}

void CloseFile(int fd) {
  close(fd);
}

bool IsSameFile(const std::string& a, const std::string& b) {
  struct stat first {
  }, second{};
  // stat follows symbolic links, so a link and its target count as the same file.
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
  const std::string folder = FolderOf(path);
  if (!MakeFolders(folder)) return false;
  const std::string temporary = WriteTemporaryFile(path, contents);
  if (temporary.empty()) return false;
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error = errno;
    unlink(temporary.c_str());
    errno = error;
    return false;
  }
  return SyncFolder(folder);
}

}  // namespace platform
