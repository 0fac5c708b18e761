#include "platform/registry/command_line.h"

#include <cstddef>

namespace platform {

std::string QuoteWindowsArgument(const std::string& text) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : text) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count double only in front of a quote.
    const std::size_t copies = c == '"' ? 2 * backslashes + 1 : backslashes;
    quoted.append(copies, '\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(2 * backslashes, '\\');
  return quoted + '"';
}

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Reads the backslashes at `pos` and what they mean, advancing `pos` past them and past a
// quote they escape.
void ReadBackslashes(const std::string& line, std::size_t& pos, std::string& arg) {
  std::size_t count = 0;
  while (pos < line.size() && line[pos] == '\\') {
    ++count;
    ++pos;
  }
  const bool beforeQuote = pos < line.size() && line[pos] == '"';
  arg.append(beforeQuote ? count / 2 : count, '\\');
  if (beforeQuote && count % 2 == 1) {
    arg += '"';
    ++pos;
  }
}

// Reads one argument starting at a non-blank `pos`.
std::string ReadArgument(const std::string& line, std::size_t& pos) {
  std::string arg;
  bool quoted = false;
  while (pos < line.size() && (quoted || !IsBlank(line[pos]))) {
    const char c = line[pos];
    if (c == '\\') {
      ReadBackslashes(line, pos, arg);
    } else if (c == '"' && quoted && pos + 1 < line.size() && line[pos + 1] == '"') {
      arg += '"';
      pos += 2;
    } else if (c == '"') {
      quoted = !quoted;
      ++pos;
    } else {
      arg += c;
      ++pos;
    }
  }
  return arg;
}

}  // namespace

std::vector<std::string> SplitWindowsCommandLine(const std::string& commandLine) {
  std::vector<std::string> args;
  std::size_t pos = 0;
  while (true) {
    while (pos < commandLine.size() && IsBlank(commandLine[pos]))
      ++pos;
    if (pos == commandLine.size()) return args;
    args.push_back(ReadArgument(commandLine, pos));
  }
}

}  // namespace platform
