#include "platform/stop_signals.h"

#include <signal.h>

#include <atomic>

namespace platform {

namespace {

// Written inside a signal handler, so a lock-free atomic and nothing more.
std::atomic<int> CaughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void NoteSignal(int number) {
  int none = 0;
  CaughtSignal.compare_exchange_strong(none, number);
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    // A signal the caller ignores stays ignored: nohup, or a background job of a shell.
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    sigaction(number, &action, nullptr);
  }
  IgnoreFileSizeSignal();
}

void IgnoreFileSizeSignal() {
  signal(SIGXFSZ, SIG_IGN);
}

int StopSignal() {
  return CaughtSignal.load();
}

}  // namespace platform
