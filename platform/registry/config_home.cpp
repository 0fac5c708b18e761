/*
 * Works out the two base folders from the environment on each call, creating nothing, and falls
 * back to a folder under the user's home.
 */
#include "platform/registry/config_home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform::reg {

namespace {

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset.
  if (home != nullptr && home[0] != '\0') return home;
  const passwd* entry = getpwuid(getuid());
  // The returned string is a copy, since a later getpwuid call may overwrite the record.
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

}  // namespace

std::string ConfigHome() {
  // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored.
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  if (configHome != nullptr && configHome[0] == '/') return configHome;
  return HomeFolder() + "/.config";
}

std::string CacheHome() {
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  if (cacheHome != nullptr && cacheHome[0] == '/') return cacheHome;
  return HomeFolder() + "/.cache";
}

}  // namespace platform::reg
