// One wave-out device as a test drives it through the winmm calls: the buffers it writes and
// the MM_WOM_DONE messages that come back, taken on the test's (user-interface) thread.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/waveout/waveout.h"

// The one format the device plays: PCM, 44100 Hz, 16-bit, stereo.
waveout::WAVEFORMATEX CdAudioFormat();

// Length pseudo-random bytes, a different run for each Seed.
std::string Pattern(std::size_t Length, int Seed);

class TWaveOutSession {
 public:
  TWaveOutSession() = default;
  // Resets and closes the device if it is still open, and takes every message still due.
  ~TWaveOutSession();
  TWaveOutSession(const TWaveOutSession&) = delete;
  TWaveOutSession& operator=(const TWaveOutSession&) = delete;

  // Opens device 0 with the CD format and this session as the callback's instance data.
  waveout::MMRESULT Open();
  // Prepares and writes a buffer holding Data; its header.
  waveout::WAVEHDR* Play(std::string Data);
  // Handles messages until Count headers have come back; false (and a failure) if they do
  // not come within the wait limit of HandleMessagesUntil.
  bool WaitForDone(std::size_t Count);
  // The bytes of all buffers written, in order.
  std::string AllWritten() const;

  waveout::HWAVEOUT Handle = nullptr;
  std::vector<waveout::WAVEHDR*> Done;       // handed-back headers, in order
  std::vector<std::thread::id> DoneThreads;  // the thread each came back on
  std::vector<waveout::UINT> Messages;       // every message number received

 private:
  static void Callback(waveout::HWAVEOUT Handle, waveout::UINT Message, waveout::DWORD_PTR Instance,
                       waveout::DWORD_PTR Param1, waveout::DWORD_PTR Param2);

  std::deque<std::pair<std::string, waveout::WAVEHDR>> buffers_;  // addresses stay put
  std::size_t written_ = 0;
};
