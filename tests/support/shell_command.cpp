/*
 * Asks the system through PATH, access and popen; Output hands its command to the shell as it
 * stands, so arguments need Quote first.
 */
#include "tests/support/shell_command.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

bool OnPath(const std::string& program) {
  // An unset PATH reads as an empty one, since a string cannot be built from null.
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  std::string folder;
  while (std::getline(path, folder, ':')) {
    if (access((folder + "/" + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  // No apostrophe can stand within single quotes, so each one closes the quote, adds an escaped
  // apostrophe and opens it again.
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Output(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return text;
  char chunk[4096];
  while (std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe))
    text.append(chunk, got);
  pclose(pipe);
  return text;
}
