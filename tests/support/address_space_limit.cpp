/*
 * Caps the process's soft address-space limit relative to what it has mapped at construction, and
 * puts the saved limits back on destruction.
 */
#include "tests/support/address_space_limit.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace {

// The process's mapped bytes now: the first field of /proc/self/statm, in pages.
std::size_t MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  if (!(statm >> pages)) throw std::runtime_error("cannot read /proc/self/statm");
  return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

ScopedAddressSpaceLimit::ScopedAddressSpaceLimit(std::size_t growth) {
  getrlimit(RLIMIT_AS, &old_);
  rlimit limited = old_;
  const rlim_t wanted = MappedBytes() + growth;
  // A finite soft limit at or below the wanted value stays as it is, so the cap only ever
  // tightens.
  if (limited.rlim_cur == RLIM_INFINITY || wanted < limited.rlim_cur) limited.rlim_cur = wanted;
  if (setrlimit(RLIMIT_AS, &limited) != 0) throw std::runtime_error("setrlimit failed");
}

ScopedAddressSpaceLimit::~ScopedAddressSpaceLimit() {
  setrlimit(RLIMIT_AS, &old_);
}
