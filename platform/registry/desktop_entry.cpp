#include "platform/registry/desktop_entry.h"

#include <string_view>

namespace platform::reg {

namespace {

constexpr std::string_view kGroup = "[Desktop Entry]";
constexpr std::string_view kCommandKey = "X-Velora-Command";
// Characters that make an Exec argument need quotes.
constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`";

// One Exec argument: quoted when it holds a reserved character, with '"', '`', '$' and '\'
// escaped inside the quotes; '%' doubled everywhere, as field codes are expanded after unquoting.
std::string ExecArgument(const std::string& arg) {
  const bool quoted = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
  std::string out = quoted ? "\"" : "";
  for (const char c : arg) {
    if (c == '%') {
      out += "%%";
    } else if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) {
      out += {'\\', c};
    } else {
      out += c;
    }
  }
  return quoted ? out + '"' : out;
}

// The string-level escaping of every desktop-entry value.
std::string EscapeValue(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    const bool edge = i == 0 || i + 1 == value.size();
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == ' ' && edge) {
      out += "\\s";  // blanks at either end would be trimmed by readers
    } else {
      out += c;
    }
  }
  return out;
}

// The character the escape \c stands for, or '\0' when it is no escape.
char Unescaped(char c) {
  switch (c) {
    case 's': return ' ';
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case '\\': return '\\';
    default: return '\0';
  }
}

std::string UnescapeValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char meaning = value[i] == '\\' && i + 1 < value.size() ? Unescaped(value[i + 1]) : '\0';
    if (meaning != '\0') {
      out += meaning;
      ++i;
    } else {
      out += value[i];
    }
  }
  return out;
}

// The value of `line` when it is `key=value` (blanks around '=' allowed).
std::optional<std::string_view> ValueOf(std::string_view line, std::string_view key) {
  if (line.substr(0, key.size()) != key) return {};
  const auto equals = line.find_first_not_of(' ', key.size());
  if (equals == std::string_view::npos || line[equals] != '=') return {};
  const auto start = line.find_first_not_of(' ', equals + 1);
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

// Launchers look the program up before they turn "%%" back into '%' (GLib and KIO do), so they
// would refuse a program whose path holds a '%'. Such a program is started through the shell,
// whose own path has none.
std::vector<std::string> LaunchedArgv(const std::vector<std::string>& argv) {
  if (argv[0].find('%') == std::string::npos) return argv;
  std::vector<std::string> wrapped{"/bin/sh", "-c", "exec \"$0\" \"$@\""};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return wrapped;
}

}  // namespace

std::string FormatAutostartEntry(const std::vector<std::string>& argv, const std::string& command) {
  std::string exec;
  for (const auto& arg : LaunchedArgv(argv))
    exec += (exec.empty() ? "" : " ") + ExecArgument(arg);
  return std::string(kGroup) +
         "\nType=Application\nName=Velora\nIcon=velora\nExec=" + EscapeValue(exec) + "\n" +
         std::string(kCommandKey) + "=" + EscapeValue(command) + "\n";
}

std::optional<std::string> CommandOfEntry(const std::string& entry) {
  const std::string_view text(entry);
  bool inGroup = false;
  for (std::size_t start = 0; start < text.size();) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const auto line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line[0] == '[') inGroup = line == kGroup;
    const auto value = inGroup ? ValueOf(line, kCommandKey) : std::nullopt;
    if (value) return UnescapeValue(*value);
  }
  return std::nullopt;
}

}  // namespace platform::reg
