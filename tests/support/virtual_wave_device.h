// The virtual wave device for tests: while the object lives, waveOutOpen opens the device that
// plays by the clock, Speed times faster than real time, and writes what it plays to a file.
#pragma once

#include <functional>
#include <string>

#include "tests/support/temp_dir.h"

class TVirtualWaveDevice {
 public:
  explicit TVirtualWaveDevice(const std::string& Speed);

  // Every byte played so far by the devices opened meanwhile; complete once they are closed.
  std::string Captured() const;

 private:
  TempDir dir_;
  ScopedEnv device_;
  ScopedEnv speed_;
  ScopedEnv capture_;
};

// Handles the user-interface thread's messages, waiting for them, until Done() holds.
void HandleMessagesUntil(const std::function<bool()>& Done);
