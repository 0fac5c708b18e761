/*
 * Reads a single folder with readdir and keeps the names that fnmatch accepts, so subfolders are
 * not searched.
 */
#include "platform/find_files.h"

#include <dirent.h>
#include <fnmatch.h>

#include <cstring>

namespace platform {

std::vector<std::string> FindFiles(const std::string& Folder, const char* Pattern) {
  std::vector<std::string> names;
  DIR* dir = opendir(Folder.empty() ? "." : Folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    // FNM_PERIOD lets a leading dot match only a literal dot: "*" skips ".hidden", ".*" finds it.
    if (fnmatch(Pattern, entry->d_name, FNM_PERIOD) == 0) names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

}  // namespace platform
