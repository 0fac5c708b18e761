// One open wave-out device: the headers written to it and the worker thread that plays them.
//
// Who does what: callers (the streaming thread writes, the user-interface thread resets and
// closes) change the queue and the headers' flags under the mutex only. The worker alone talks
// to the sink; a reset or close only interrupts what it plays. It copies the next chunk of the
// oldest unfinished header, volume applied, into its own buffer under the mutex and plays it with
// the mutex released, so once a header has been handed back (by the worker when it has been heard,
// or by Reset at once) nothing of the layer reads it again and its owner may free it. Handing back
// sets WHDR_DONE, clears WHDR_INQUEUE and posts MM_WOM_DONE to the user-interface thread, under the
// mutex, so the messages come in the order the headers were written.
//
// A sink that fails (the sound server went away, a USB card was unplugged) is closed; the
// device keeps the headers it has not heard, so the caller waits where the sound stopped, tells
// the user once and opens a new sink every half second while it has something to play. The new
// sink starts with the first byte the old one may not have played. The trouble is over (and
// told as over) once a new sink has played two seconds; a failure before that is the same
// trouble, not told again. A reset hands everything
// back as ever, so the player can stop or jump meanwhile. When everything given has been heard,
// the sink is told to rest.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/cd_audio.h"
#include "platform/waveout/volume.h"
#include "platform/waveout/wave_queue.h"
#include "platform/waveout/wave_sink.h"
#include "platform/waveout/waveout.h"

namespace waveout {

class TWaveDevice {
 public:
  // Opens a new sink in place of one that failed, or says why not.
  using TOpener = std::function<MMRESULT(std::unique_ptr<TWaveSink>& Sink, std::string& Why)>;

  TWaveDevice(HWAVEOUT Handle, std::unique_ptr<TWaveSink> Sink, TOpener Opener,
              WAVEOUTPROC Callback, DWORD_PTR Instance);
  ~TWaveDevice();
  TWaveDevice(const TWaveDevice&) = delete;
  TWaveDevice& operator=(const TWaveDevice&) = delete;

  MMRESULT Prepare(WAVEHDR* Header);
  MMRESULT Unprepare(WAVEHDR* Header);
  MMRESULT Write(WAVEHDR* Header);
  void Reset();
  // Pause goes quiet at once and keeps every header; what the sink had not played yet is
  // played first after Restart, so nothing is lost or heard twice. Written headers wait.
  void Pause();
  void Restart();
  // WAVERR_STILLPLAYING while headers are queued; otherwise ends the worker, after which the
  // device takes nothing more.
  MMRESULT Close();
  void SetVolume(DWORD Volume);
  DWORD Volume();
  // Whether the sink has failed and the device holds what it was given until a new one opens.
  bool Holding();

  // The chunk the worker plays at a time: about 23 ms, so a reset or close is heard at once.
  static constexpr uint32_t kChunkBytes = 4096;
  // How much a new sink plays before its sound counts as back: two seconds.
  static constexpr uint64_t kSettledBytes = 2 * uint64_t{kBytesPerSecond};
  // How often a new sink is tried while one is missing.
  static constexpr std::chrono::milliseconds kRetryInterval{500};

 private:
  void Run();
  void Lose(uint32_t Unheard, std::unique_lock<std::mutex>& Lock);
  void Reopen(std::unique_lock<std::mutex>& Lock);
  void Hold(std::unique_lock<std::mutex>& Lock);
  void HandBack(WAVEHDR* Header);
  void Stop();
  void JoinWorker();

  const HWAVEOUT handle_;
  const WAVEOUTPROC callback_;
  const DWORD_PTR instance_;
  const TOpener opener_;
  // The worker's, none while it has failed; others only interrupt it, under the lock.
  std::unique_ptr<TWaveSink> sink_;

  std::mutex mutex_;
  std::condition_variable wake_;
  TWaveQueue queue_;
  const TWaveQueue::THandBack handBack_;
  DWORD volume_ = kFullVolume;
  uint64_t resets_ = 0;
  bool paused_ = false;
  bool closed_ = false;
  bool resting_ = false;                         // the sink has been told to rest
  bool troubled_ = false;                        // the user has been told that the sound stopped
  uint64_t playedSinceBack_ = 0;                 // bytes played by the sink opened since
  std::chrono::steady_clock::time_point retry_;  // when to try a new sink next
  std::thread worker_;
};

}  // namespace waveout
