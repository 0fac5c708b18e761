// HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Run as the desktop's autostart
// folder. Each value of the key is one desktop entry in $XDG_CONFIG_HOME/autostart/, and the
// value's data is the Windows command line the entry starts. The entry's file name is the value
// name in lower case, blanks as dashes, other characters outside [a-z0-9._-] as '_', and
// "velora-" in front unless it begins so already: "Velora autorun" is velora-autorun.desktop.
// The prefix keeps a value from ever replacing another program's entry.
#pragma once

#include <optional>
#include <string>

#include "platform/registry/key_tree.h"
#include "platform/registry/registry.h"

namespace platform::reg {

// The Run key itself.
bool IsAutostartKey(TRegRoot root, const TKeyPath& path);
// The Run key or one of the keys above it, which always exist.
bool IsOnAutostartPath(TRegRoot root, const TKeyPath& path);

std::string AutostartEntryPath(const std::string& name);

std::optional<std::string> ReadAutostartValue(const std::string& name);
// Writes the entry atomically; false when the command names no program or the entry could
// not be written.
bool WriteAutostartValue(const std::string& name, const std::string& command);
// True when the entry was there and is gone.
bool DeleteAutostartValue(const std::string& name);

}  // namespace platform::reg
