// A file size limit for the test process, to make writes fail as on a full disk; it binds root
// too, where permissions would not.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

// While it lives, no file can grow beyond `bytes`: a write past the limit fails with EFBIG
// (the SIGXFSZ that would end the process is ignored).
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(std::size_t bytes);
  ~ScopedFileSizeLimit();
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit old_{};
  struct sigaction oldAction_ {};
};
