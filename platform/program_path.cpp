/*
 * Finds the program file through the kernel's link and cuts a path down to its folder.
 */
#include "platform/program_path.h"

#include <filesystem>
#include <system_error>

std::string ProgramFilePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string ProgramFolderOf(const std::string& programPath) {
  const auto slash = programPath.rfind('/');
  // Without a slash, as in the empty path a failed lookup gives, the result is "./".
  return slash == std::string::npos ? std::string("./") : programPath.substr(0, slash + 1);
}
