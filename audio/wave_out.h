// TACMWaveOut, the player's wave output. It copies each block the streaming thread plays,
// queues the copy on the wave-out device, at most 5 at a time, which holds the streaming
// thread to real time, and frees it when the device hands it back. Each handed-back block
// moves the visualization feed on to the block the device is playing now.
//
// Threads: Write runs on the streaming thread; Open, Close and MMWomDone on the
// user-interface thread. Blocks come back only through the user-interface thread's message
// loop, so it must keep running while the streaming thread may wait inside Write.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "platform/waveout/waveout.h"

// One block on the device: its data copy and its length in bytes.
struct TQueuedBlock {
  const uint8_t* Data;
  uint32_t Length;
};

// The blocks in the order they were written, oldest first; the newest entry stays listed
// (its data freed and never read again) after the device has handed it back. Both threads
// change it, each change under the lock.
class TQueuedBlocks {
 public:
  void Clear();
  // With at most 5 blocks on the device the list never holds more than 6; were it full, the
  // oldest entry would give way.
  void Append(TQueuedBlock Block);
  // Takes back the entry Append just added (a block the device refused).
  void DropNewest();
  // With two or more entries: drops the oldest and returns the new oldest. Otherwise nothing.
  std::optional<TQueuedBlock> DropOldest();

  static constexpr std::size_t kCapacity = 10;

 private:
  std::mutex mutex_;
  std::array<TQueuedBlock, kCapacity> entries_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

// The open device; none before Open and after Close.
extern std::atomic<waveout::HWAVEOUT> WaveOutHandle;
// Blocks submitted to the device (or being submitted) and not yet handed back.
extern std::atomic<int32_t> PendingBuffers;
// Bytes of sound the device has taken since the program started; it only grows.
extern std::atomic<int64_t> SubmittedBytes;
extern TQueuedBlocks QueuedBlocks;
// Set by Close: headers handed back from then on are not unprepared. User-interface thread.
extern bool Closing;

class TACMWaveOut {
 public:
  // Opens the device with a copy of Format; "Open wave device fail!" when it cannot, with the
  // device tried, the error and what to check under it.
  void Open(const waveout::WAVEFORMATEX* Format);
  // Plays a block; waits while more than 5 blocks are on the device. Without an open device
  // (or once it closes during the wait) the block is discarded; so is it, with every block
  // the device holds, when the device has lost its output and a command waits for the
  // streaming thread.
  void Write(const void* Data, uint32_t Length);
  // A header handed back by the device.
  void MMWomDone(waveout::WAVEHDR* Header);
  // Hands every queued block back (each freed by its MMWomDone) and closes the device.
  void Close();
  // The device goes quiet at once and keeps its blocks; Write queues a block without waiting
  // for room until Restart or Reset, so the streaming thread never waits on a device that does
  // not play. User-interface thread.
  void Pause();
  // Plays on from the sample where the pause took effect. User-interface thread.
  void Restart();
  // Drops every block still queued (each freed by its MMWomDone) and plays again what comes
  // next, paused or not. Any thread.
  void Reset();
};

extern TACMWaveOut ACMWaveOut1;

// The start-up step: opens ACMWaveOut1 with the PCM format.
void OpenWaveOutput();
// Whether the device is open; when it is not, OpenWaveOutput tries once more (and says "Open
// wave device fail!" and why when it cannot). User-interface thread.
bool WaveOutputReady();
