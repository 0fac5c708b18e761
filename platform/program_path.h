// Where the running program lives.
#pragma once

#include <string>

// Full path of the running program file, as the kernel reports it (/proc/self/exe).
std::string ProgramFilePath();

// The folder of ProgramFilePath(), ending with '/'.
std::string ProgramFolderOf(const std::string& programPath);
