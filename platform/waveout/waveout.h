// The winmm wave-out interface on Linux: the operations and records the player's wave output
// uses, with winmm's names, values and rules. Pointer fields have native width, so WAVEHDR is
// larger on a 64-bit build than on 32-bit Windows.
//
// Behind a handle sits one device (wave_device.h) with its own worker thread, playing through
// the desktop's sound server, ALSA or the virtual device, as device_choice.h picks it from the
// environment when the device is opened (and again when its output fails and is retried). The
// "callback window" is a procedure that the layer calls on the user-interface thread, from its
// message loop, never on the worker thread: MM_WOM_DONE with the handed-back header as dwParam1,
// once per written header, in the order written, even when the device has been reset and closed
// before the message loop gets to it.
#pragma once

#include <cstdint>
#include <string>

namespace waveout {

using UINT = uint32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using DWORD_PTR = uintptr_t;
using MMRESULT = UINT;

struct HWAVEOUT__;
using HWAVEOUT = HWAVEOUT__*;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_ALLOCATED = 4;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_NODRIVER = 6;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT WAVERR_BADFORMAT = 32;
inline constexpr MMRESULT WAVERR_STILLPLAYING = 33;
inline constexpr MMRESULT WAVERR_UNPREPARED = 34;

// Device numbers: 0 is the one device; the wave mapper leads to it as well.
inline constexpr UINT WAVE_MAPPER = 0xFFFFFFFF;

// waveOutOpen flags. The procedure is always called from the user-interface thread's message
// loop, as winmm calls a callback window; these flags say so and change nothing.
inline constexpr DWORD CALLBACK_WINDOW = 0x00010000;
inline constexpr DWORD WAVE_MAPPED = 0x0004;

inline constexpr UINT MM_WOM_DONE = 0x3BD;

inline constexpr WORD WAVE_FORMAT_PCM = 1;

// WAVEHDR.dwFlags.
inline constexpr DWORD WHDR_DONE = 0x01;
inline constexpr DWORD WHDR_PREPARED = 0x02;
inline constexpr DWORD WHDR_INQUEUE = 0x10;

#pragma pack(push, 1)
struct WAVEFORMATEX {
  WORD wFormatTag;
  WORD nChannels;
  DWORD nSamplesPerSec;
  DWORD nAvgBytesPerSec;
  WORD nBlockAlign;
  WORD wBitsPerSample;
  WORD cbSize;
};
#pragma pack(pop)

struct WAVEHDR {
  char* lpData;
  DWORD dwBufferLength;
  DWORD dwBytesRecorded;
  DWORD_PTR dwUser;
  DWORD dwFlags;
  DWORD dwLoops;
  WAVEHDR* lpNext;
  DWORD_PTR reserved;
};

// The "callback window": uMsg is MM_WOM_DONE, dwParam1 the WAVEHDR*, dwParam2 0.
using WAVEOUTPROC = void (*)(HWAVEOUT hwo, UINT uMsg, DWORD_PTR dwInstance, DWORD_PTR dwParam1,
                             DWORD_PTR dwParam2);

// Opens the device for 44100 Hz 16-bit stereo PCM, the one format it plays. A null
// dwCallback opens a device that sends no messages.
MMRESULT waveOutOpen(HWAVEOUT* phwo, UINT uDeviceID, const WAVEFORMATEX* pwfx,
                     WAVEOUTPROC dwCallback, DWORD_PTR dwInstance, DWORD fdwOpen);
// Why the last waveOutOpen that failed could not open a device, for the user: the device
// tried, the error, and what to check. Empty before any failure.
std::string waveOutOpenFailure();
MMRESULT waveOutPrepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
MMRESULT waveOutUnprepareHeader(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
MMRESULT waveOutWrite(HWAVEOUT hwo, WAVEHDR* pwh, UINT cbwh);
// Stops at once and hands every queued header back, done, in order.
MMRESULT waveOutReset(HWAVEOUT hwo);
// Pauses at once, keeping every header; written headers wait. Restart plays on from the sample
// where the pause took effect. A reset leaves a paused device paused.
MMRESULT waveOutPause(HWAVEOUT hwo);
MMRESULT waveOutRestart(HWAVEOUT hwo);
// WAVERR_STILLPLAYING while headers are queued; otherwise stops the device's thread.
MMRESULT waveOutClose(HWAVEOUT hwo);
// Left channel in the low word, right in the high word; 0xFFFF is full (unchanged) volume.
// Applied to the samples this device plays, so other programs keep their volume.
MMRESULT waveOutSetVolume(HWAVEOUT hwo, DWORD dwVolume);
MMRESULT waveOutGetVolume(HWAVEOUT hwo, DWORD* pdwVolume);
// Whether the device has lost its output (the sound server went away, the card failed) and
// holds every written header, unplayed, until a new output opens; a reset still hands them
// back at once. False for a handle that is not open.
bool waveOutIsHolding(HWAVEOUT hwo);

}  // namespace waveout
