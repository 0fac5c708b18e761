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
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/waveout/volume.h"
#include "platform/waveout/wave_queue.h"
#include "platform/waveout/wave_sink.h"
#include "platform/waveout/waveout.h"

namespace waveout {

class TWaveDevice {
 public:
  TWaveDevice(HWAVEOUT Handle, std::unique_ptr<TWaveSink> Sink, WAVEOUTPROC Callback,
              DWORD_PTR Instance);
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

  // The chunk the worker plays at a time: about 23 ms, so a reset or close is heard at once.
  static constexpr uint32_t kChunkBytes = 4096;

 private:
  void Run();
  void Play(const uint8_t* Data, uint32_t Length);
  void Hold(std::unique_lock<std::mutex>& Lock);
  void HandBack(WAVEHDR* Header);
  void Stop();
  void JoinWorker();

  const HWAVEOUT handle_;
  const WAVEOUTPROC callback_;
  const DWORD_PTR instance_;
  std::unique_ptr<TWaveSink> sink_;  // the worker's; others only interrupt it, under the lock

  std::mutex mutex_;
  std::condition_variable wake_;
  TWaveQueue queue_;
  const TWaveQueue::THandBack handBack_;
  DWORD volume_ = kFullVolume;
  uint64_t resets_ = 0;
  bool paused_ = false;
  bool closed_ = false;
  std::thread worker_;
};

}  // namespace waveout
