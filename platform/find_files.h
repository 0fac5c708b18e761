// Listing a folder by wildcard, as the plug-in scan does it.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The names (no folder) of the entries of Folder whose names match the shell wildcard
// Pattern, of every kind (files, folders, links), in the order the file system returns them;
// "." and ".." never. An unreadable or missing folder gives none.
std::vector<std::string> FindFiles(const std::string& Folder, const char* Pattern);

}  // namespace platform
