// The player's file operations on plain descriptors, in one place: outside files opened without
// blocking and accepted only when regular, whole reads with a size limit, writes that go on
// after partial writes and interruptions, the recorder's locked file, and small files replaced
// so that a reader, or the next start after a crash, sees either the whole old file or the
// whole new one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace platform {

// Opens `path` read-only, only when it is a regular file: a FIFO, device or folder is refused
// without waiting and a device is not even opened. Returns the descriptor, or -1 with `error`
// set: the errno of the failure, or EINVAL for a file that is not regular.
int OpenRegularFile(const std::string& path, int& error);

// What went wrong in OpenRegularFile, for a message: the errno's text, or "not a regular file".
std::string FileErrorText(int error);
// The same for an error of ReadWholeFile with that `limit`: EFBIG says "larger than 1 MiB".
std::string ReadErrorText(int error, std::size_t limit);

// Reads the whole regular file `path` into `text`; 0, or an errno: EINVAL for a file that is not
// regular, EFBIG for one larger than `limit` bytes (nothing is read then).
int ReadWholeFile(const std::string& path, std::string& text, std::size_t limit);

// The size of an open file in bytes; 0 when it cannot be told.
uint64_t FileSize(int fd);

// Reads exactly `bytes` at `offset`, going on after short reads and interruptions. False at an
// error or the end of the file.
bool ReadFullyAt(int fd, void* out, std::size_t bytes, int64_t offset);

// Writes all of `data` at `offset`, going on after partial writes and interruptions; the
// descriptor's own offset is left alone. Returns the bytes written: fewer than `length` after
// an error such as a full disk.
std::size_t WriteFullyAt(int fd, const void* data, std::size_t length, int64_t offset);

// Opens `path` for reading and writing, creating it when missing, locks it against every other
// such lock and empties it. The lock comes before the truncation, so a file another writer still
// holds is left whole. Returns the descriptor, or -1 (nothing left open) on any failure.
int CreateLockedFile(const std::string& path);

// Creates a new empty file beside `path` (same folder), hidden and unique to this call: "." and
// path's name, a random part, ".part"; locked as CreateLockedFile locks. Its path goes into
// `temporary`. Returns the descriptor, or -1 with errno set.
int CreateTemporaryBeside(const std::string& path, std::string& temporary);

// Renames `from` over `to` and flushes their folder, so the new name outlives a power cut.
// True when both worked.
bool RenameDurably(const std::string& from, const std::string& to);

// Flushes the file's data to the disk (not its times); true when it worked.
bool SyncData(int fd);

// Flushes the file to the disk and closes the descriptor. True when both worked.
bool SyncAndClose(int fd);

// Closes a descriptor whose data no longer matters.
void CloseFile(int fd);

// An open descriptor, closed when its holder goes (its data then no longer matters) unless
// SyncAndClose or Close came first. -1 holds nothing.
class TFileHandle {
 public:
  TFileHandle() = default;
  explicit TFileHandle(int fd) : fd_(fd) {}
  TFileHandle(TFileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  TFileHandle& operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  ~TFileHandle() { Close(); }

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // Flushes the file to the disk and closes it; true when both worked. Closed either way.
  bool SyncAndClose() { return IsOpen() && platform::SyncAndClose(std::exchange(fd_, -1)); }
  void Close() {
    if (IsOpen()) CloseFile(std::exchange(fd_, -1));
  }

 private:
  int fd_ = -1;
};

// True when the two paths name the same file (same device and inode); false when either
// does not exist.
bool IsSameFile(const std::string& a, const std::string& b);

// Creates the missing folders of `path` (mode 0700), writes `contents` into a temporary file
// of its folder with a name of its own (`path`.XXXXXX.tmp, so that writers of the same path
// at once never meet, nor remove each other's file), flushes it to disk, renames it over
// `path` and flushes the folder. On any failure only that temporary file is removed, `path`
// is left as it was, errno says why and the result is false.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

}  // namespace platform
