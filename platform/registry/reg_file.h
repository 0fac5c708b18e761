// The text form of one registry root, meant to be read and edited by people:
//
//   ; comment
//   [velora\Option]
//   "actioncdrom" = sz:"0"
//   "note" = expand_sz:"%HOME%\\music"
//   "count" = dword:20
//   "blob" = binary:00ff10
//
// A [key] line names a key by its path from the root ("[]" is the root itself) and creates
// it; the value lines after it belong to that key. In key paths '%' and control characters are
// written %XX. Names and texts are in double quotes with the escapes \" \\ \n \r \t \xHH; all
// other bytes, UTF-8 or not, stand as they are. Blank lines and lines that begin with ';' or
// '#' are skipped.
#pragma once

#include <optional>
#include <string>

#include "platform/registry/key_tree.h"

namespace platform::reg {

struct TRegFileError {
  int Line = 0;
  std::string Reason;
};

// `title` becomes the comment line at the top.
std::string FormatRegFile(const TRegKeyNode& root, const std::string& title);

// Adds the file's keys and values to `root`; the first fault found, if any.
std::optional<TRegFileError> ParseRegFile(const std::string& text, TRegKeyNode& root);

}  // namespace platform::reg
