/*
 * Saves the signal action and the limit, lowers the limit, and puts both back on destruction.
 */
#include "tests/support/file_size_limit.h"

#include <stdexcept>

ScopedFileSizeLimit::ScopedFileSizeLimit(std::size_t bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &oldAction_);
  getrlimit(RLIMIT_FSIZE, &old_);
  rlimit limited = old_;
  // The hard limit stays, so the destructor can raise this one again.
  limited.rlim_cur = bytes;
  if (setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("setrlimit failed");
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &old_);
  sigaction(SIGXFSZ, &oldAction_, nullptr);
}
