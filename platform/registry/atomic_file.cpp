/*
 * Replaces a file by making its folders, writing and flushing a temporary file beside it, and
 * renaming that over the target. The flush must come before the rename, or a crash could leave the
 * final name on incomplete data. Flushing the folder last makes the rename itself durable. Reading
 * is a plain loop that reports errno instead of a bool.
 */
#include "platform/registry/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform::reg {

namespace {

std::string FolderOf(const std::string& path) {
  // "/a" gives "/", "/x/a" gives "/x", and a bare "a" gives ".".
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeFolders(const std::string& folder) {
  // Starts at 1 to skip the root slash. The mkdir results are ignored because an existing folder
  // fails with EEXIST; IsFolder settles the outcome.
  for (auto slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  mkdir(folder.c_str(), 0700);
  return IsFolder(folder);
}

bool WriteAll(int fd, const std::string& contents) {
  std::size_t done = 0;
  while (done < contents.size()) {
    // write may take only a part: after 4 of 10 bytes, the next call goes on at offset 4.
    const ssize_t written = write(fd, contents.data() + done, contents.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

bool WriteAndSync(const std::string& path, const std::string& contents) {
  // O_EXCL after removing a stale file: a leftover symbolic link or pipe is never followed.
  unlink(path.c_str());
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, contents) && fsync(fd) == 0;
  // close stands first in the condition so that the descriptor is released even after a failed
  // write.
  return close(fd) == 0 && written;
}

bool SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  return close(fd) == 0 && synced;
}

}  // namespace

int ReadWholeFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buffer[4096];
  while (true) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // Taken before close, which may change errno.
      const int error = count < 0 ? errno : 0;
      close(fd);
      return error;
    }
    // Appends, so whatever text held before the call stays in front.
    text.append(buffer, static_cast<std::size_t>(count));
  }
}

std::string TemporaryPathFor(const std::string& path) {
  return path + ".tmp";
}

bool WriteFileAtomically(const std::string& path, const std::string& contents) {
  const std::string folder = FolderOf(path);
  if (!MakeFolders(folder)) return false;
  const std::string temporary = TemporaryPathFor(path);
  if (!WriteAndSync(temporary, contents) || std::rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return SyncFolder(folder);
}

}  // namespace platform::reg
