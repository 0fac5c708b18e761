/*
 * Maps the values of one registry key onto desktop entry files, one file per value. Two tests
 * recognise that key and its parents. Reading, writing and deleting each derive the file from the
 * value name through AutostartEntryPath, so they agree on it, and no state is kept between calls.
 */
#include "platform/registry/autostart.h"

#include <unistd.h>

#include <array>

#include "platform/file_io.h"
#include "platform/registry/command_line.h"
#include "platform/registry/config_home.h"
#include "platform/registry/desktop_entry.h"

namespace platform::reg {

namespace {

constexpr std::array<const char*, 5> kRunKeyPath{"Software", "Microsoft", "Windows",
                                                 "CurrentVersion", "Run"};
constexpr std::string_view kPrefix = "velora-";
// A desktop entry of ours is a few lines; a larger file is not one.
constexpr std::size_t kLargestEntry = 64 << 10;

// Whether `path` is the first `length` names of the Run key's path.
bool MatchesRunKeyPath(const TKeyPath& path, std::size_t length) {
  if (path.size() != length) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (!SameName(path[i], kRunKeyPath[i])) return false;
  }
  return true;
}

// '/' becomes '_', so a value name cannot lead out of the autostart folder. A non-ASCII character
// gives one '_' for each of its UTF-8 bytes.
char FileNameChar(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
  if (kept) return c;
  return c == ' ' ? '-' : '_';
}

}  // namespace

bool IsAutostartKey(TRegRoot root, const TKeyPath& path) {
  return root == HKEY_LOCAL_MACHINE && MatchesRunKeyPath(path, kRunKeyPath.size());
}

bool IsOnAutostartPath(TRegRoot root, const TKeyPath& path) {
  // The size test must come first: it keeps MatchesRunKeyPath within the names of kRunKeyPath. An
  // empty path, the root itself, matches too.
  return root == HKEY_LOCAL_MACHINE && path.size() <= kRunKeyPath.size() &&
         MatchesRunKeyPath(path, path.size());
}

std::string AutostartEntryPath(const std::string& name) {
  std::string fileName;
  for (const char c : name)
    fileName += FileNameChar(c);
  // "My App" becomes "velora-my-app", while "velora-x" keeps its single prefix.
  if (fileName.compare(0, kPrefix.size(), kPrefix) != 0) fileName.insert(0, kPrefix);
  return ConfigHome() + "/autostart/" + fileName + ".desktop";
}

std::optional<std::string> ReadAutostartValue(const std::string& name) {
  std::string entry;
  if (ReadWholeFile(AutostartEntryPath(name), entry, kLargestEntry) != 0) return std::nullopt;
  // Returns the command line stored beside Exec, so nothing has to be rebuilt from the Exec
  // quoting.
  return CommandOfEntry(entry);
}

bool WriteAutostartValue(const std::string& name, const std::string& command) {
  const auto argv = SplitWindowsCommandLine(command);
  // FormatAutostartEntry needs a non-empty argv[0]; a blank command yields no arguments at all.
  if (argv.empty() || argv[0].empty()) return false;
  return WriteFileAtomically(AutostartEntryPath(name), FormatAutostartEntry(argv, command));
}

bool DeleteAutostartValue(const std::string& name) {
  return unlink(AutostartEntryPath(name).c_str()) == 0;
}

}  // namespace platform::reg
