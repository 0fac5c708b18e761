// The failures of drive commands that the player goes on without (a disc that does not load,
// a block that cannot be read, a tray that does not move) leave a line in the log at info
// level: what failed, the drive's address, FLastError and the sense key with its additional
// sense code and qualifier; the sense bytes themselves follow at debug level. A command the
// player repeats while it fails (the disc poll, a block's retries) is told once: the same
// failure again is not logged until the command has gone well.
#pragma once

#include <cstdint>

#include "cdrom/aspi_device.h"

class TDriveFailureLog {
 public:
  // What names the task in the log ("disc load").
  explicit TDriveFailureLog(const char* What) : what_(What) {}

  // Notes the outcome of the command just sent through Device: Ok, or a failure whose reason
  // Device holds.
  void Note(const TASPIDevice& Device, bool Ok);

 private:
  const char* what_;
  bool failing_ = false;
  TASPIError error_ = Err_None;
  uint8_t sense_[3] = {};  // sense key, additional sense code and qualifier
};
