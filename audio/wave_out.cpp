// The wait in Write sleeps on a condition that MMWomDone and Close signal. Submitting a block
// and closing the device exclude each other, so a block is either on the device before the
// reset that hands it back, or sees the device closed and is discarded.
#include "audio/wave_out.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>

#include "audio/pcm_format.h"
#include "audio/stream_state.h"
#include "audio/vis_feed.h"
#include "platform/message_box.h"

using namespace waveout;

std::atomic<HWAVEOUT> WaveOutHandle{nullptr};
std::atomic<int32_t> PendingBuffers{0};
std::atomic<int64_t> SubmittedBytes{0};
TQueuedBlocks QueuedBlocks;
bool Closing = false;
TACMWaveOut ACMWaveOut1;

namespace {

constexpr int32_t kMaxPendingBuffers = 5;

std::mutex SubmitLock;
std::atomic<bool> Paused{false};
std::mutex RoomLock;
std::condition_variable Room;

void SignalRoom() {
  { std::lock_guard lock(RoomLock); }
  Room.notify_all();
}

// False when the block is not to be played: the device has lost its output and holds its
// blocks until the output is back, and a command waits for the streaming thread (a stop,
// another track) that must not wait that long. The device's hold is not signalled; the wait
// looks at it every 20 ms.
bool WaitForRoom() {
  std::unique_lock lock(RoomLock);
  for (;;) {
    HWAVEOUT handle = WaveOutHandle;
    if (PendingBuffers <= kMaxPendingBuffers || handle == nullptr || Paused) return true;
    if (StreamMailbox.load() != scNone && waveOutIsHolding(handle)) return false;
    Room.wait_for(lock, std::chrono::milliseconds(20));
  }
}

// The device's copy of the format, kept for the life of the program.
const WAVEFORMATEX* CopyFormat(const WAVEFORMATEX* Format) {
  static const std::unique_ptr<uint8_t[]> copy = std::make_unique<uint8_t[]>(FormatRecordSize());
  std::memcpy(copy.get(), Format,
              std::min(sizeof(WAVEFORMATEX) + Format->cbSize, FormatRecordSize()));
  return reinterpret_cast<const WAVEFORMATEX*>(copy.get());
}

// Queues a copy of the block on the device. A block the device refuses never comes back through
// MMWomDone, so it is taken off the list, freed and no longer counted here.
void Submit(HWAVEOUT Handle, const void* Data, uint32_t Length) {
  char* copy = new char[Length];
  std::memcpy(copy, Data, Length);
  QueuedBlocks.Append({reinterpret_cast<const uint8_t*>(copy), Length});
  auto* header = new WAVEHDR{copy, Length, Length, 0, 0, 0, nullptr, 0};
  if (waveOutPrepareHeader(Handle, header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR) {
    if (waveOutWrite(Handle, header, sizeof(WAVEHDR)) == MMSYSERR_NOERROR) {
      SubmittedBytes += Length;
      return;
    }
    waveOutUnprepareHeader(Handle, header, sizeof(WAVEHDR));
  }
  QueuedBlocks.DropNewest();
  delete[] copy;
  delete header;
  PendingBuffers -= 1;
  SignalRoom();
}

// The component's "window": the device's messages arrive here on the user-interface thread.
void WindowProc(HWAVEOUT, UINT Message, DWORD_PTR Instance, DWORD_PTR Param1, DWORD_PTR) {
  if (Message != MM_WOM_DONE) return;
  reinterpret_cast<TACMWaveOut*>(Instance)->MMWomDone(reinterpret_cast<WAVEHDR*>(Param1));
}

}  // namespace

void TQueuedBlocks::Clear() {
  std::lock_guard lock(mutex_);
  first_ = 0;
  count_ = 0;
}

void TQueuedBlocks::Append(TQueuedBlock Block) {
  std::lock_guard lock(mutex_);
  entries_[(first_ + count_) % kCapacity] = Block;
  if (count_ < kCapacity) {
    ++count_;
  } else {
    first_ = (first_ + 1) % kCapacity;
  }
}

void TQueuedBlocks::DropNewest() {
  std::lock_guard lock(mutex_);
  if (count_ > 0) --count_;
}

std::optional<TQueuedBlock> TQueuedBlocks::DropOldest() {
  std::lock_guard lock(mutex_);
  if (count_ < 2) return std::nullopt;
  first_ = (first_ + 1) % kCapacity;
  --count_;
  return entries_[first_];
}

void TACMWaveOut::Open(const WAVEFORMATEX* Format) {
  QueuedBlocks.Clear();
  PendingBuffers = 0;
  if (Format == nullptr || WaveOutHandle != nullptr) return;
  HWAVEOUT handle = nullptr;
  if (waveOutOpen(&handle, 0, CopyFormat(Format), &WindowProc, reinterpret_cast<DWORD_PTR>(this),
                  CALLBACK_WINDOW | WAVE_MAPPED) != MMSYSERR_NOERROR) {
    ShowMessage("Open wave device fail!\n\n" + waveOutOpenFailure());
    return;
  }
  WaveOutHandle = handle;
  Closing = false;
}

void TACMWaveOut::Write(const void* Data, uint32_t Length) {
  if (WaveOutHandle == nullptr) return;
  PendingBuffers += 1;
  const bool room = WaitForRoom();
  std::lock_guard submit(SubmitLock);
  HWAVEOUT handle = WaveOutHandle;
  if (handle == nullptr || !room) {
    PendingBuffers -= 1;
    // What the device holds is sound from before the command: it is not to be heard later.
    if (handle != nullptr) waveOutReset(handle);
    return;
  }
  Submit(handle, Data, Length);
}

void TACMWaveOut::MMWomDone(WAVEHDR* Header) {
  PendingBuffers -= 1;
  SignalRoom();
  if (std::optional<TQueuedBlock> playing = QueuedBlocks.DropOldest()) {
    FeedVisData(playing->Data, playing->Length);
  }
  if (!Closing &&
      waveOutUnprepareHeader(WaveOutHandle, Header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
    ShowMessage("WaveOutPrepareHeader error");
  }
  delete[] Header->lpData;
  delete Header;
}

void TACMWaveOut::Close() {
  std::lock_guard submit(SubmitLock);
  HWAVEOUT handle = WaveOutHandle;
  if (handle == nullptr) return;
  Closing = true;
  Paused = false;
  waveOutReset(handle);
  waveOutClose(handle);
  WaveOutHandle = nullptr;
  SignalRoom();
}

void TACMWaveOut::Pause() {
  std::lock_guard submit(SubmitLock);
  HWAVEOUT handle = WaveOutHandle;
  if (handle == nullptr) return;
  waveOutPause(handle);
  Paused = true;
  SignalRoom();
}

void TACMWaveOut::Restart() {
  std::lock_guard submit(SubmitLock);
  HWAVEOUT handle = WaveOutHandle;
  if (handle == nullptr) return;
  Paused = false;
  waveOutRestart(handle);
}

void TACMWaveOut::Reset() {
  std::lock_guard submit(SubmitLock);
  HWAVEOUT handle = WaveOutHandle;
  if (handle == nullptr) return;
  waveOutReset(handle);
  Paused = false;
  waveOutRestart(handle);
}

void OpenWaveOutput() {
  ACMWaveOut1.Open(GetPcmFormat());
}

bool WaveOutputReady() {
  if (WaveOutHandle == nullptr) OpenWaveOutput();
  return WaveOutHandle != nullptr;
}
