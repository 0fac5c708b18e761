// The user's configuration and cache folders by the XDG base directory rules.
#pragma once

#include <string>

namespace platform::reg {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config (HOME from the password
// database when unset); without a trailing '/'.
std::string ConfigHome();

// $XDG_CACHE_HOME when it is an absolute path, else $HOME/.cache; without a trailing '/'.
std::string CacheHome();

}  // namespace platform::reg
