// TPlayerEngine: what start-up brings up and shutdown takes down of the player's engine, in
// one place and one order. The main window, velora-engine, the benchmarks and the tests all
// run it:
//   FindDrives  the player's state at its start-up values, the drive list;
//   Start       the drive ActiveDrive names selected, the wave output opened (unless the
//               blocks are only recorded), the streaming thread started;
//   Stop        drive commands that hang given up, the stop command (the halt handshake, the
//               recording finished), the wave output closed and the blocks it handed back
//               freed;
//   destructor  Stop when it has not run, the streaming thread joined, the drives released.
// User-interface thread. Between Stop and the destructor the streaming thread still takes
// commands, so a status tick that comes late finds it there.
#pragma once

#include <memory>

class VOBU;

// Where the played blocks may go: to the sound device (or a recording), or only ever to a
// recording.
enum class TEngineSound { kDevice, kRecordingOnly };

class TPlayerEngine {
 public:
  TPlayerEngine();
  ~TPlayerEngine();
  TPlayerEngine(const TPlayerEngine&) = delete;
  TPlayerEngine& operator=(const TPlayerEngine&) = delete;

  // May show the drive list's messages; DriveCount says what was found.
  void FindDrives();
  // After FindDrives. False when the sound device was asked for and would not open ("Open
  // wave device fail!" has been said); the engine runs all the same.
  bool Start(TEngineSound Sound);
  // Once; later calls do nothing.
  void Stop();

 private:
  bool drivesFound_ = false;
  bool stopped_ = false;
  std::unique_ptr<VOBU> stream_;
};
