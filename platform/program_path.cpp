/*
 * Finds the running program through the kernel's link to it, and picks the command for a desktop
 * entry by comparing the first match on PATH with that program.
 */
#include "platform/program_path.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

std::string ProgramFilePath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::string ProgramCommand() {
  constexpr std::string_view kCommand = "velora";
  const std::string program = ProgramFilePath();
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    const std::size_t end = std::min(folders.find(':'), folders.size());
    // An empty item is the working folder, which a desktop's session does not share.
    if (end > 0) {
      const std::string candidate =
          std::string(folders.substr(0, end)) + "/" + std::string(kCommand);
      // The first hit decides: when it is another file, or the comparison fails, later folders are
      // not tried and the full path is returned.
      if (access(candidate.c_str(), X_OK) == 0) {
        std::error_code error;
        return std::filesystem::equivalent(candidate, program, error) ? std::string(kCommand)
                                                                      : program;
      }
    }
    // After the last item end equals the size, so the cap keeps remove_prefix within the view.
    folders.remove_prefix(std::min(end + 1, folders.size()));
  }
  return program;
}

std::string ProgramFolderOf(const std::string& programPath) {
  const auto slash = programPath.rfind('/');
  return slash == std::string::npos ? std::string("./") : programPath.substr(0, slash + 1);
}
