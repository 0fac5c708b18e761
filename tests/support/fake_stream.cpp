/*
 * Polls the one-slot StreamMailbox from a thread of its own, about once a millisecond, and turns
 * each command into text. The mutex guards only that list; stopping and pausing go through atomic
 * flags.
 */
#include "tests/support/fake_stream.h"

#include <chrono>

#include "audio/stream_state.h"
#include "platform/message_loop.h"

// thread_ is declared last, so the mutex, list and flags exist before Run uses them.
FakeStreamThread::FakeStreamThread() : thread_([this] { Run(); }) {}

FakeStreamThread::~FakeStreamThread() {
  stop_ = true;
  thread_.join();
}

std::vector<std::string> FakeStreamThread::Taken() const {
  std::lock_guard lock(mutex_);
  return taken_;
}

void FakeStreamThread::ClearTaken() {
  std::lock_guard lock(mutex_);
  taken_.clear();
}

void FakeStreamThread::Run() {
  while (!stop_) {
    const TStreamCommand command = StreamMailbox.load(std::memory_order_acquire);
    if (command != scNone && !paused_) {
      std::string text = "halt";
      if (command == scLoadRange) {
        text = "load " + std::to_string(RangeStart) + " " + std::to_string(RangeLength);
      } else if (command == scSkip) {
        text = "skip " + std::to_string(SkipFrames);
      }
      {
        // Noted before the slot is emptied, so whoever then sees scNone already finds the command
        // in Taken().
        std::lock_guard lock(mutex_);
        taken_.push_back(text);
      }
      StreamMailbox.store(scNone, std::memory_order_release);
      WakeMessageLoop();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
