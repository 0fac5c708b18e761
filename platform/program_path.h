// Where the running program lives.
#pragma once

#include <string>

// Full path of the running program file, as the kernel reports it (/proc/self/exe).
std::string ProgramFilePath();

// How a desktop entry starts the program: the command name "velora" when the first "velora" on
// $PATH is this very program (as the package's bin/velora symlink is), which keeps working when
// an update moves the program's own folder; else ProgramFilePath().
std::string ProgramCommand();

// The folder of ProgramFilePath(), ending with '/'.
std::string ProgramFolderOf(const std::string& programPath);
