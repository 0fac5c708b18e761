// Small files read whole, and replaced so that a reader, or the next start after a crash, sees
// either the whole old file or the whole new one.
#pragma once

#include <string>

namespace platform::reg {

// Reads the whole file into `text`; 0, or the errno of the failure.
int ReadWholeFile(const std::string& path, std::string& text);

// The temporary file WriteFileAtomically writes first: `path` + ".tmp".
std::string TemporaryPathFor(const std::string& path);

// Creates the missing folders of `path` (mode 0700), writes `contents` into the temporary
// file, flushes it to disk, renames it over `path` and flushes the folder. On any failure
// the temporary file is removed, `path` is left as it was and the result is false.
bool WriteFileAtomically(const std::string& path, const std::string& contents);

}  // namespace platform::reg
