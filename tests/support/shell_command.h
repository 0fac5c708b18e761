// Running other programs from a test: whether one is installed, quoting for the shell, and
// what a command prints.
#pragma once

#include <string>

// True when `program` is an executable in a folder of $PATH.
bool OnPath(const std::string& program);
// `text` in single quotes for /bin/sh.
std::string Quote(const std::string& text);
// What the shell command prints on standard output (empty when it cannot be started).
std::string Output(const std::string& command);
