#include "platform/waveout/wave_device.h"

#include <cctype>
#include <chrono>
#include <utility>
#include <vector>

#include "platform/cd_audio.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/message_loop.h"

namespace waveout {
namespace {

// How long until Bytes more have been heard, and a little more so the wait does not end
// just before.
std::chrono::microseconds PlayingTime(uint64_t Bytes) {
  return std::chrono::microseconds(Bytes * 1000000 / uint64_t{kBytesPerSecond} + 1000);
}

// Said once when the sound stops, to the user without waiting for an answer (standard error
// without a window); taken back once it has played a while again.
void TellLost(std::string Failure) {
  if (Failure.empty()) Failure = "the sound device failed";
  Failure[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Failure[0])));
  std::string text = Failure +
                     ". Velora keeps its place and plays on by itself as soon as the sound is "
                     "back.";
  PostToMessageLoop([text] { ShowNotice(text); });
}

void TellBack() {
  platform::Log(platform::LogLevel::warning, "velora: the sound is back");
  PostToMessageLoop([] { ShowNotice(std::string()); });
}

}  // namespace

TWaveDevice::TWaveDevice(HWAVEOUT Handle, std::unique_ptr<TWaveSink> Sink, TOpener Opener,
                         WAVEOUTPROC Callback, DWORD_PTR Instance)
    : handle_(Handle),
      callback_(Callback),
      instance_(Instance),
      opener_(std::move(Opener)),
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
  if (sink_ != nullptr) sink_->Interrupt();
  wake_.notify_one();
}

// The chunk under way is cut short; the worker drops what the sink still holds and takes it
// again after Restart.
void TWaveDevice::Pause() {
  std::lock_guard lock(mutex_);
  if (paused_) return;
  paused_ = true;
  if (sink_ != nullptr) sink_->Interrupt();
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

bool TWaveDevice::Holding() {
  std::lock_guard lock(mutex_);
  return sink_ == nullptr;
}

void TWaveDevice::Stop() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    if (sink_ != nullptr) sink_->Interrupt();
  }
  JoinWorker();
}

void TWaveDevice::JoinWorker() {
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

// Each pass plays one chunk, or, with everything taken, waits for the sink to play out what it
// holds; then hands back what has been heard. A reset seen at the top of a pass drops what
// the sink still holds; one that comes during a pass makes its accounting void. Without a sink
// (it failed) a pass tries a new one, when it is time and there is something to play.
void TWaveDevice::Run() {
  std::vector<uint8_t> chunk(kChunkBytes);
  std::unique_lock lock(mutex_);
  uint64_t resets = resets_;
  while (!closed_) {
    if (resets != resets_) {
      resets = resets_;
      if (sink_ == nullptr) continue;
      lock.unlock();
      sink_->Drop();
      lock.lock();
      continue;
    }
    if (sink_ == nullptr) {
      if (queue_.Empty()) {
        wake_.wait(lock);
      } else if (std::chrono::steady_clock::now() < retry_) {
        wake_.wait_until(lock, retry_);
      } else {
        Reopen(lock);
      }
      continue;
    }
    if (paused_) {
      Hold(lock);
      continue;
    }
    uint32_t length = queue_.Take(chunk.data(), kChunkBytes, volume_);
    if (length == 0 && !queue_.HasTaken()) {
      if (!resting_) sink_->Rest();
      resting_ = true;
      wake_.wait(lock);
      continue;
    }
    resting_ = false;
    lock.unlock();
    // With nothing more to give, an empty Play asks whether the sink still plays at all.
    bool playing = sink_->Play(chunk.data(), length);
    uint32_t unplayed = sink_->Unplayed();
    lock.lock();
    if (!playing) {
      Lose(resets == resets_ ? unplayed : 0, lock);
      continue;
    }
    if (troubled_ && (playedSinceBack_ += length) >= kSettledBytes) {
      troubled_ = false;
      TellBack();
    }
    if (resets != resets_) continue;
    queue_.HandBackHeard(unplayed, handBack_);
    if (length == 0) wake_.wait_for(lock, PlayingTime(queue_.BytesToNextHeard(unplayed)));
  }
}

// Until Restart (or a reset, which drops everything anyway): the sound the sink has not played
// yet is dropped, so the device is quiet at once, and put back in the queue to be played first;
// the sink rests meanwhile. An interrupted chunk of a sink that counts it heard (the virtual
// device's) goes on after it.
void TWaveDevice::Hold(std::unique_lock<std::mutex>& Lock) {
  const uint64_t resets = resets_;
  const bool rested = resting_;
  resting_ = true;
  Lock.unlock();
  const uint32_t unplayed = sink_->Unplayed();
  sink_->Drop();
  if (!rested) sink_->Rest();
  Lock.lock();
  if (resets == resets_) queue_.Rewind(unplayed);
  wake_.wait(Lock, [this, resets] { return !paused_ || closed_ || resets != resets_; });
  resting_ = false;
}

// The sound the failed sink may not have played is taken again by the next one.
void TWaveDevice::Lose(uint32_t Unheard, std::unique_lock<std::mutex>& Lock) {
  queue_.Rewind(Unheard);
  std::unique_ptr<TWaveSink> failed = std::move(sink_);
  resting_ = false;
  retry_ = std::chrono::steady_clock::now() + kRetryInterval;
  playedSinceBack_ = 0;
  const bool tell = !troubled_;
  troubled_ = true;
  Lock.unlock();
  if (tell) TellLost(failed->Failure());
  failed.reset();
  Lock.lock();
}

void TWaveDevice::Reopen(std::unique_lock<std::mutex>& Lock) {
  Lock.unlock();
  std::unique_ptr<TWaveSink> sink;
  std::string why;
  bool opened = opener_(sink, why) == MMSYSERR_NOERROR;
  Lock.lock();
  if (opened) {
    sink_ = std::move(sink);
  } else {
    retry_ = std::chrono::steady_clock::now() + kRetryInterval;
  }
}

void TWaveDevice::HandBack(WAVEHDR* Header) {
  Header->dwFlags = (Header->dwFlags & ~WHDR_INQUEUE) | WHDR_DONE;
  if (callback_ == nullptr) return;
  PostToMessageLoop([callback = callback_, handle = handle_, instance = instance_, Header] {
    callback(handle, MM_WOM_DONE, instance, reinterpret_cast<DWORD_PTR>(Header), 0);
  });
}

}  // namespace waveout
