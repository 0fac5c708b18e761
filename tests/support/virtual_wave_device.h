// The virtual wave device for tests: while the object lives, waveOutOpen opens the device that
// plays by Clock, Speed times faster than real time, and writes what it plays to a file.
// Clock stands still until the test steps it, so nothing is heard before the test says so.
#pragma once

#include <memory>
#include <string>

#include "tests/support/stepped_clock.h"
#include "tests/support/temp_dir.h"

class TVirtualWaveDevice {
 public:
  explicit TVirtualWaveDevice(const std::string& Speed = "1");
  // The devices opened meanwhile keep playing by Clock.
  ~TVirtualWaveDevice();
  TVirtualWaveDevice(const TVirtualWaveDevice&) = delete;
  TVirtualWaveDevice& operator=(const TVirtualWaveDevice&) = delete;

  // Every byte played so far by the devices opened meanwhile; complete once they are closed.
  std::string Captured() const;

  TSteppedClock& Clock() { return *clock_; }

 private:
  TempDir dir_;
  ScopedEnv device_;
  ScopedEnv speed_;
  ScopedEnv capture_;
  std::shared_ptr<TSteppedClock> clock_;
};
