// The user's configuration folder by the XDG base directory rules.
#pragma once

#include <string>

namespace platform::reg {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (HOME from the password
// database when unset); without a trailing '/'.
std::string ConfigHome();

}  // namespace platform::reg
