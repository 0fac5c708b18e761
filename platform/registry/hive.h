// One registry root and the file that holds it: $XDG_CONFIG_HOME/velora/user.reg for
// HKEY_CURRENT_USER, machine.reg for HKEY_LOCAL_MACHINE.
#pragma once

#include <string>

#include "platform/registry/key_tree.h"
#include "platform/registry/registry.h"

namespace platform::reg {

struct THive {
  TRegRoot Root = HKEY_CURRENT_USER;
  std::string Path;
  TRegKeyNode Keys;
  // False when a file is there that could not be read, or was broken and could not be moved
  // aside: saving over it would destroy what it holds.
  bool Writable = true;
};

std::string HiveFilePath(TRegRoot root);

// Reads the root's file. A missing file gives an empty root. A broken file is renamed to
// "<file>.broken-<time>" and gives an empty root; a note on standard error names the file, the
// line, the fault and the new name. A file that cannot be read (a FIFO, device or folder, one
// larger than 1 MiB, one without read permission) is left as it is and gives an empty root
// that is never saved; a note on standard error says so, once per file and reason.
THive LoadHive(TRegRoot root);

// Writes the root back to its file atomically; false when it could not.
bool SaveHive(const THive& hive);

}  // namespace platform::reg
