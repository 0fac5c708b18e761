// The desktop entry (the freedesktop.org desktop entry format) that starts one command at
// log-in.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::reg {

// An entry named "Velora" with the program's icon (the icon theme's "velora", as the installed
// desktop entry has it) whose Exec starts exactly `argv` (argv[0] not empty); `command`, the
// command line it came from, is kept beside it as X-Velora-Command.
std::string FormatAutostartEntry(const std::vector<std::string>& argv, const std::string& command);

// The X-Velora-Command of an entry's [Desktop Entry] group, or nothing.
std::optional<std::string> CommandOfEntry(const std::string& entry);

}  // namespace platform::reg
