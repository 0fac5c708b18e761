/*
 * Converts the settings to and from "key=value" text and keeps that text in a file. The two name
 * tables serve both directions, so what FormatSettings writes, ParseSettings reads back. Loading
 * falls back to the defaults on failure, while saving reports it and replaces the file only once
 * the new contents are complete.
 */
#include "plugins/vis_velora/vis_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

namespace vis_velora {

namespace {

// These spellings are the file format: after a change, files with the old spelling read as the
// default. The first entry is also what NameOf falls back to.
constexpr std::array<std::pair<View, std::string_view>, 3> kViewNames = {{
    {View::ScopeAndSpectrum, "scope+spectrum"},
    {View::Scope, "scope"},
    {View::Spectrum, "spectrum"},
}};
constexpr std::array<std::pair<Colours, std::string_view>, 3> kColourNames = {{
    {Colours::Classic, "classic"},
    {Colours::Ice, "ice"},
    {Colours::Ember, "ember"},
}};

template <typename Enum, std::size_t N>
std::optional<Enum> Named(const std::array<std::pair<Enum, std::string_view>, N>& Names,
                          std::string_view Name) {
  // The match is exact, case included: "Ice" is not found.
  for (const auto& [value, name] : Names) {
    if (name == Name) return value;
  }
  return std::nullopt;
}

template <typename Enum, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Enum, std::string_view>, N>& Names, Enum Value) {
  for (const auto& [value, name] : Names) {
    if (value == Value) return name;
  }
  return Names[0].second;
}

// Stripping '\r' lets files with CRLF line ends parse. Text of blanks alone gives an empty view;
// otherwise the result points into Text's storage.
std::string_view Trimmed(std::string_view Text) {
  const auto first = Text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = Text.find_last_not_of(" \t\r");
  return Text.substr(first, last - first + 1);
}

bool WriteAll(int Fd, const std::string& Bytes) {
  std::size_t done = 0;
  while (done < Bytes.size()) {
    // write may take only part of the bytes, so the loop goes on from done; a call interrupted by
    // a signal is repeated.
    const ssize_t n = write(Fd, Bytes.data() + done, Bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Settings ParseSettings(std::string_view Text) {
  Settings settings;
  while (!Text.empty()) {
    const auto end = Text.find('\n');
    const std::string_view line = Text.substr(0, end);
    // The last line may lack its newline. npos + 1 wraps to 0, so without this case the same text
    // would be parsed forever.
    Text = end == std::string_view::npos ? std::string_view() : Text.substr(end + 1);
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = Trimmed(line.substr(0, equals));
    const std::string_view value = Trimmed(line.substr(equals + 1));
    if (key == "view") {
      // The last line for a key wins, even with an unknown value: "view=scope" followed by
      // "view=x" gives the default view.
      settings.view = Named(kViewNames, value).value_or(Settings{}.view);
    } else if (key == "colours") {
      settings.colours = Named(kColourNames, value).value_or(Settings{}.colours);
    }
  }
  return settings;
}

std::string FormatSettings(const Settings& Value) {
  std::string text = "view=";
  text += NameOf(kViewNames, Value.view);
  text += "\ncolours=";
  text += NameOf(kColourNames, Value.colours);
  text += '\n';
  return text;
}

std::string SettingsPath() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // The base directory rules ignore a relative XDG_CONFIG_HOME.
  if (configHome != nullptr && configHome[0] == '/') {
    folder = configHome;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    folder = std::string(home) + "/.config";
  } else {
    // With an empty path SaveSettings returns false and LoadSettings gives the defaults.
    return {};
  }
  return folder + "/velora/vis_velora.conf";
}

Settings LoadSettings(const std::string& Path) {
  std::ifstream file(Path, std::ios::binary);
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return ParseSettings(text.str());
}

bool SaveSettings(const std::string& Path, const Settings& Value) {
  if (Path.empty()) return false;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(Path).parent_path();
  // Its return value is false for a folder that already exists, so only error tells a failure.
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  std::string temp = Path + ".XXXXXX";
  // mkstemp replaces the six X's in temp itself, so temp then holds the real name. Being in the
  // target's folder keeps the rename within one file system.
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // Synced before the rename, so that a crash can't leave the final name on contents that never
  // reached the disk.
  const bool written = WriteAll(fd, FormatSettings(Value)) && fsync(fd) == 0;
  // close comes first in the condition so that the descriptor is released on every path. The
  // rename is reached only if writing, syncing and closing all succeeded; otherwise the temporary
  // file is removed.
  if (close(fd) != 0 || !written || rename(temp.c_str(), Path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace vis_velora
