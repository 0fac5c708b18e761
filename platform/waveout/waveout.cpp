// The winmm entry points over the open devices. A handle is a number given out once, so a
// handle kept after waveOutClose is refused rather than taken for a later device.
#include "platform/waveout/waveout.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "platform/cd_audio.h"
#include "platform/log.h"
#include "platform/waveout/device_choice.h"
#include "platform/waveout/wave_device.h"

namespace waveout {
namespace {

// Maps handles to open devices. Its lock covers only the map; each device guards its own state.
class TDeviceTable {
 public:
  HWAVEOUT Add(std::unique_ptr<TWaveSink> Sink, WAVEOUTPROC Callback, DWORD_PTR Instance) {
    std::lock_guard lock(mutex_);
    // Counted up before use, so the first handle is 1 and a null handle finds no device.
    auto handle = reinterpret_cast<HWAVEOUT>(++lastHandle_);
    devices_[handle] =
        std::make_shared<TWaveDevice>(handle, std::move(Sink), &OpenChosenSink, Callback, Instance);
    return handle;
  }

  // The device stays alive while the caller holds it, even if it is closed meanwhile.
  std::shared_ptr<TWaveDevice> Find(HWAVEOUT Handle) {
    std::lock_guard lock(mutex_);
    auto found = devices_.find(Handle);
    return found != devices_.end() ? found->second : nullptr;
  }

  // Drops only the table's share: a caller still inside a device keeps it alive until its call
  // returns.
  void Remove(HWAVEOUT Handle) {
    std::lock_guard lock(mutex_);
    devices_.erase(Handle);
  }

 private:
  std::mutex mutex_;
  uintptr_t lastHandle_ = 0;
  std::map<HWAVEOUT, std::shared_ptr<TWaveDevice>> devices_;
};

TDeviceTable& Devices() {
  static TDeviceTable table;
  return table;
}

// Guards LastFailure, which one thread may read while another fails to open a device.
std::mutex FailureLock;
std::string LastFailure;

void NoteOpenFailure(std::string Why) {
  std::lock_guard lock(FailureLock);
  LastFailure = std::move(Why);
}

// Samples reach the sink without conversion, so each field must match exactly, the derived byte
// rate and block size included. A null format counts as a mismatch.
bool IsCdAudio(const WAVEFORMATEX* Format) {
  return Format != nullptr && Format->wFormatTag == WAVE_FORMAT_PCM &&
         Format->nChannels == kChannels && Format->nSamplesPerSec == kSampleRate &&
         Format->nAvgBytesPerSec == kBytesPerSecond &&
         Format->nBlockAlign == kBytesPerSampleFrame && Format->wBitsPerSample == kBitsPerSample;
}

// Null data is accepted with a length of 0, since the queue takes such a header without copying
// anything from it.
bool IsHeader(const WAVEHDR* Header, UINT Size) {
  return Header != nullptr && Size >= sizeof(WAVEHDR) &&
         (Header->lpData != nullptr || Header->dwBufferLength == 0);
}

// Runs Operation on the device of a handle, if it is open.
template <typename TOperation>
MMRESULT WithDevice(HWAVEOUT Handle, TOperation Operation) {
  // Find has released the table's lock by the time Operation runs, so a Close that waits for its
  // worker does not hold up calls on other devices.
  std::shared_ptr<TWaveDevice> device = Devices().Find(Handle);
  return device != nullptr ? Operation(*device) : MMSYSERR_INVALHANDLE;
}

// Runs Operation on the device of a handle and a valid header.
template <typename TOperation>
MMRESULT WithHeader(HWAVEOUT Handle, WAVEHDR* Header, UINT Size, TOperation Operation) {
  // The handle is looked up first: a bad handle with a bad header gives MMSYSERR_INVALHANDLE.
  return WithDevice(Handle, [&](TWaveDevice& device) {
    return IsHeader(Header, Size) ? Operation(device, Header) : MMSYSERR_INVALPARAM;
  });
}

}  // namespace

// Checks the arguments before any sink is opened, and writes *phwo only on success. Both device 0
// and WAVE_MAPPER lead to the same chosen sink.
MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx,
                     WAVEOUTPROC dwCallback, DWORD_PTR dwInstance, DWORD /*fdwOpen*/) {
  if (phwo == nullptr) return MMSYSERR_INVALPARAM;
  if (uDeviceID != 0 && uDeviceID != WAVE_MAPPER) return MMSYSERR_BADDEVICEID;
  if (!IsCdAudio(pwfx)) return WAVERR_BADFORMAT;
  std::unique_ptr<TWaveSink> sink;
  std::string why;
  MMRESULT result = OpenChosenSink(sink, why);
  if (result != MMSYSERR_NOERROR) {
    // Logged first, because the next line moves the text away.
    platform::Log(platform::LogLevel::warning, "velora: %s", why.c_str());
    NoteOpenFailure(std::move(why));
    return result;
  }
  *phwo = Devices().Add(std::move(sink), dwCallback, dwInstance);
  return MMSYSERR_NOERROR;
}

// Returns a copy made under the lock. A later successful open does not clear the text, so it means
// something only right after a failed one.
std::string waveOutOpenFailure() {
  std::lock_guard lock(FailureLock);
  return LastFailure;
}

// An unknown or closed handle gives false, the same as a device whose sink works.
bool waveOutIsHolding(HWAVEOUT hwo) {
  std::shared_ptr<TWaveDevice> device = Devices().Find(hwo);
  return device != nullptr && device->Holding();
}

MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh) {
  return WithHeader(hwo, pwh, cbwh,
                    [](TWaveDevice& device, WAVEHDR* header) { return device.Prepare(header); });
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh) {
  return WithHeader(hwo, pwh, cbwh,
                    [](TWaveDevice& device, WAVEHDR* header) { return device.Unprepare(header); });
}

// The header must have been prepared, and must stay allocated with its data until it is handed
// back, because the worker reads from it until then.
MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh) {
  return WithHeader(hwo, pwh, cbwh,
                    [](TWaveDevice& device, WAVEHDR* header) { return device.Write(header); });
}

// Hands back every queued header before it returns, though the MM_WOM_DONE callbacks are posted
// and come later. Calling it first lets waveOutClose succeed while sound is still queued.
MMRESULT waveOutReset(HWAVEOUT hwo) {
  return WithDevice(hwo, [](TWaveDevice& device) {
    device.Reset();
    return MMSYSERR_NOERROR;
  });
}

MMRESULT waveOutPause(HWAVEOUT hwo) {
  return WithDevice(hwo, [](TWaveDevice& device) {
    device.Pause();
    return MMSYSERR_NOERROR;
  });
}

MMRESULT waveOutRestart(HWAVEOUT hwo) {
  return WithDevice(hwo, [](TWaveDevice& device) {
    device.Restart();
    return MMSYSERR_NOERROR;
  });
}

// The handle is removed only after a successful close. With WAVERR_STILLPLAYING the device stays
// in the table, so the caller can reset it and close again.
MMRESULT waveOutClose(HWAVEOUT hwo) {
  MMRESULT result = WithDevice(hwo, [](TWaveDevice& device) { return device.Close(); });
  if (result == MMSYSERR_NOERROR) Devices().Remove(hwo);
  return result;
}

// Applied as samples are copied out of the queue, so sound already given to the sink keeps its old
// volume. 0x0000FFFF plays the left channel in full and silences the right.
MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume) {
  return WithDevice(hwo, [dwVolume](TWaveDevice& device) {
    device.SetVolume(dwVolume);
    return MMSYSERR_NOERROR;
  });
}

MMRESULT waveOutGetVolume(HWAVEOUT hwo, DWORD* pdwVolume) {
  return WithDevice(hwo, [pdwVolume](TWaveDevice& device) {
    // Tested inside the operation, so a bad handle is reported before a null pointer.
    if (pdwVolume == nullptr) return MMSYSERR_INVALPARAM;
    *pdwVolume = device.Volume();
    return MMSYSERR_NOERROR;
  });
}

}  // namespace waveout
