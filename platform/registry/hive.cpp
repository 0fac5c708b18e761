/*
 * Loads one registry root from its text file into a key tree and writes the tree back whole.
 * LoadHive returns a tree in every case, empty when the file is missing, unreadable or broken, and
 * records in Writable whether the file may be replaced. SaveHive obeys that flag, so a caller must
 * save the same THive it loaded and not a fresh one.
 */
#include "platform/registry/hive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

#include "platform/file_io.h"
#include "platform/log.h"
#include "platform/registry/config_home.h"
#include "platform/registry/reg_file.h"

namespace platform::reg {

namespace {

// The settings take a few hundred bytes; anything past this is not a settings file.
constexpr std::size_t kLargestHive = 1 << 20;

const char* RootName(TRegRoot root) {
  return root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &local);
  return stamp;
}

// On failure errno tells the caller why; MoveAside relies on EEXIST to mean that only the name was
// taken.
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // EINVAL is the answer of a file system that does not support RENAME_NOREPLACE; other errors are
  // final.
  if (errno != EINVAL) return false;
  // The file system cannot refuse to replace by itself; only one player runs, so look first.
  if (access(to.c_str(), F_OK) == 0) {
    // The successful access call sets no error, so EEXIST is put here by hand to make MoveAside
    // try its next name.
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// Renames the broken file to a name not yet taken; the new name, or nothing.
std::optional<std::string> MoveAside(const std::string& path) {
  const std::string base = path + ".broken-" + TimeStamp();
  // The stamp counts whole seconds, so two moves within one second collide; the names tried are
  // base, base-2 and so on up to base-99.
  for (int attempt = 1; attempt < 100; ++attempt) {
    const std::string target = attempt == 1 ? base : base + "-" + std::to_string(attempt);
    if (RenameWithoutReplacing(path, target)) return target;
    if (errno != EEXIST) return std::nullopt;
  }
  return std::nullopt;
}

// Every registry access loads the file anew; the note is worth reading once, not at each.
void NoteUnreadable(const std::string& path, int error) {
  static std::mutex mutex;
  static std::set<std::pair<std::string, int>> noted;
  std::lock_guard lock(mutex);
  // The same path with a different errno is a new pair and is logged again.
  if (!noted.emplace(path, error).second) return;
  platform::Log(platform::LogLevel::warning,
                "velora: cannot read %s (%s); the file is left as it is, the defaults are used and "
                "no setting is saved",
                path.c_str(), ReadErrorText(error, kLargestHive).c_str());
}

void SetBrokenFileAside(THive& hive, const TRegFileError& fault) {
  const auto movedTo = MoveAside(hive.Path);
  if (movedTo) {
    platform::Log(platform::LogLevel::warning,
                  "velora: %s, line %d: %s; moved the file to %s and using the defaults",
                  hive.Path.c_str(), fault.Line, fault.Reason.c_str(), movedTo->c_str());
    // Writable stays true here: the old path is now free, so the next save creates a new file
    // there.
    return;
  }
  platform::Log(platform::LogLevel::warning,
                "velora: %s, line %d: %s; could not move the file aside (%s), so it is left as it "
                "is, the defaults are used and nothing is saved",
                hive.Path.c_str(), fault.Line, fault.Reason.c_str(), std::strerror(errno));
  hive.Writable = false;
}

}  // namespace

std::string HiveFilePath(TRegRoot root) {
  return ConfigHome() + (root == HKEY_CURRENT_USER ? "/velora/user.reg" : "/velora/machine.reg");
}

THive LoadHive(TRegRoot root) {
  THive hive{root, HiveFilePath(root), {}, true};
  std::string text;
  const int error = ReadWholeFile(hive.Path, text, kLargestHive);
  // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist either.
  if (error == ENOENT || error == ENOTDIR) return hive;
  if (error != 0) {
    NoteUnreadable(hive.Path, error);
    hive.Writable = false;
    return hive;
  }
  const auto fault = ParseRegFile(text, hive.Keys);
  if (fault) {
    // The parser adds to the tree it is given, so keys read before the fault are dropped here.
    hive.Keys = TRegKeyNode{};
    SetBrokenFileAside(hive, *fault);
  }
  return hive;
}

bool SaveHive(const THive& hive) {
  if (!hive.Writable) return false;
  const std::string title = std::string("Velora registry: ") + RootName(hive.Root);
  return WriteFileAtomically(hive.Path, FormatRegFile(hive.Keys, title));
}

}  // namespace platform::reg
