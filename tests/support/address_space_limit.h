// An address-space limit for the test process, so that a read without end fails with bad_alloc
// instead of taking the machine's memory.
#pragma once

#include <sys/resource.h>

#include <cstddef>

// While it lives, the process can map at most `growth` bytes more than it has mapped now.
class ScopedAddressSpaceLimit {
 public:
  explicit ScopedAddressSpaceLimit(std::size_t growth);
  ~ScopedAddressSpaceLimit();
  ScopedAddressSpaceLimit(const ScopedAddressSpaceLimit&) = delete;
  ScopedAddressSpaceLimit& operator=(const ScopedAddressSpaceLimit&) = delete;

 private:
  rlimit old_{};
};
