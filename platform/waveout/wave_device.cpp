#include "platform/waveout/wave_device.h"

#include <chrono>
#include <utility>
#include <vector>

#include "platform/cd_audio.h"
#include "platform/message_loop.h"
#include "platform/waveout/clock_sink.h"

namespace waveout {
namespace {

// How long until Bytes more have been heard, and a little more so the wait does not end
// just before.
std::chrono::microseconds PlayingTime(uint64_t Bytes) {
  return std::chrono::microseconds(Bytes * 1000000 / uint64_t{kBytesPerSecond} + 1000);
}

}  // namespace

TWaveDevice::TWaveDevice(HWAVEOUT Handle, std::unique_ptr<TWaveSink> Sink, WAVEOUTPROC Callback,
                         DWORD_PTR Instance)
    : handle_(Handle),
      callback_(Callback),
      instance_(Instance),
      sink_(std::move(Sink)),
      handBack_([this](WAVEHDR* header) { HandBack(header); }),
      worker_([this] { Run(); }) {}

TWaveDevice::~TWaveDevice() {
  Stop();
}

MMRESULT TWaveDevice::Prepare(WAVEHDR* Header) {
  std::lock_guard lock(mutex_);
  if (Header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  Header->dwFlags |= WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT TWaveDevice::Unprepare(WAVEHDR* Header) {
  std::lock_guard lock(mutex_);
  if (Header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  Header->dwFlags &= ~WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT TWaveDevice::Write(WAVEHDR* Header) {
  std::lock_guard lock(mutex_);
  if (closed_) return MMSYSERR_INVALHANDLE;
  if (!(Header->dwFlags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (Header->dwFlags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  Header->dwFlags = (Header->dwFlags & ~WHDR_DONE) | WHDR_INQUEUE;
  queue_.Append(Header);
  wake_.notify_one();
  return MMSYSERR_NOERROR;
}

// Under the lock, so the worker sees the reset (and drops, which ends the interruption) before
// it plays anything more.
void TWaveDevice::Reset() {
  std::lock_guard lock(mutex_);
  queue_.HandBackAll(handBack_);
  ++resets_;
  sink_->Interrupt();
  wake_.notify_one();
}

// The chunk under way is cut short; the worker drops what the sink still holds and takes it
// again after Restart.
void TWaveDevice::Pause() {
  std::lock_guard lock(mutex_);
  if (paused_) return;
  paused_ = true;
  sink_->Interrupt();
  wake_.notify_one();
}

void TWaveDevice::Restart() {
  std::lock_guard lock(mutex_);
  paused_ = false;
  wake_.notify_one();
}

MMRESULT TWaveDevice::Close() {
  {
    std::lock_guard lock(mutex_);
    if (closed_) return MMSYSERR_INVALHANDLE;
    if (!queue_.Empty()) return WAVERR_STILLPLAYING;
    closed_ = true;
  }
  JoinWorker();
  return MMSYSERR_NOERROR;
}

void TWaveDevice::SetVolume(DWORD Volume) {
  std::lock_guard lock(mutex_);
  volume_ = Volume;
}

DWORD TWaveDevice::Volume() {
  std::lock_guard lock(mutex_);
  return volume_;
}

void TWaveDevice::Stop() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    sink_->Interrupt();
  }
  JoinWorker();
}

void TWaveDevice::JoinWorker() {
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

// Each pass plays one chunk, or, with everything taken, waits for the sink to play out what it
// holds; then hands back what has been heard. A reset seen at the top of a pass drops what
// the sink still holds; one that comes during a pass makes its accounting void.
void TWaveDevice::Run() {
  std::vector<uint8_t> chunk(kChunkBytes);
  std::unique_lock lock(mutex_);
  uint64_t resets = resets_;
  while (!closed_) {
    if (resets != resets_) {
      resets = resets_;
      lock.unlock();
      sink_->Drop();
      lock.lock();
      continue;
    }
    if (paused_) {
      Hold(lock);
      continue;
    }
    uint32_t length = queue_.Take(chunk.data(), kChunkBytes, volume_);
    if (length == 0 && !queue_.HasTaken()) {
      wake_.wait(lock);
      continue;
    }
    lock.unlock();
    if (length > 0) Play(chunk.data(), length);
    uint32_t unplayed = sink_->Unplayed();
    lock.lock();
    if (resets != resets_) continue;
    queue_.HandBackHeard(unplayed, handBack_);
    if (length == 0) wake_.wait_for(lock, PlayingTime(queue_.BytesToNextHeard(unplayed)));
  }
}

// Until Restart (or a reset, which drops everything anyway): the sound the sink has not played
// yet is dropped, so the device is quiet at once, and put back in the queue to be played first.
// An interrupted chunk of a sink that counts it heard (the virtual device's) goes on after it.
void TWaveDevice::Hold(std::unique_lock<std::mutex>& Lock) {
  const uint64_t resets = resets_;
  Lock.unlock();
  const uint32_t unplayed = sink_->Unplayed();
  sink_->Drop();
  Lock.lock();
  if (resets == resets_) queue_.Rewind(unplayed);
  wake_.wait(Lock, [this, resets] { return !paused_ || closed_ || resets != resets_; });
}

// A sink that fails for good is replaced by the silent clock, so buffers still come back at
// the pace of real time and the player neither hangs nor races.
void TWaveDevice::Play(const uint8_t* Data, uint32_t Length) {
  if (sink_->Play(Data, Length)) return;
  {
    std::lock_guard lock(mutex_);
    sink_ = MakeSilentSink();
  }
  sink_->Play(Data, Length);
}

void TWaveDevice::HandBack(WAVEHDR* Header) {
  Header->dwFlags = (Header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  if (callback_ == nullptr) return;
  PostToMessageLoop([callback = callback_, handle = handle_, instance = instance_, Header] {
    callback(handle, MM_WOM_DONE, instance, reinterpret_cast<DWORD_PTR>(Header), 0);
  });
}

}  // namespace waveout
