// A stand-in for the streaming thread: takes every command from the mailbox, notes it with
// its arguments and empties the slot, as the real thread does between two blocks.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FakeStreamThread {
 public:
  FakeStreamThread();
  ~FakeStreamThread();
  FakeStreamThread(const FakeStreamThread&) = delete;
  FakeStreamThread& operator=(const FakeStreamThread&) = delete;

  // The commands taken so far: "load <start> <length>", "skip <frames>" or "halt".
  std::vector<std::string> Taken() const;
  void ClearTaken();
  // While paused the slot is left as it is, like a thread busy with a long block.
  void SetPaused(bool paused) { paused_ = paused; }

 private:
  void Run();

  mutable std::mutex mutex_;
  std::vector<std::string> taken_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> paused_{false};
  std::thread thread_;
};
