/*
 * Moves whole files through standard streams in binary mode.
 */
#include "tests/support/file_text.h"

#include <fstream>
#include <iterator>

std::string ReadFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFileText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Flushed first, so that an error in writing buffered bytes still shows in the result.
  return static_cast<bool>(out.flush());
}
