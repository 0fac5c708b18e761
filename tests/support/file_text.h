// Whole files as strings, for tests that set up or inspect files.
#pragma once

#include <string>

// The file's bytes; empty when it cannot be read.
std::string ReadFileText(const std::string& path);
// Replaces the file's bytes; false when it cannot be written.
bool WriteFileText(const std::string& path, const std::string& text);
