/*
 * Open passes the session as instance data, Play queues buffers, and Callback files each returned
 * header in Done. The waits run the message loop until Done is long enough, so no callback arrives
 * unless messages are handled.
 */
#include "tests/support/wave_out_session.h"

#include <gtest/gtest.h>

#include "tests/support/wait_until.h"

using namespace waveout;

WAVEFORMATEX CdAudioFormat() {
  // 4 bytes a frame is 2 channels of 16 bits, and 44100 frames of 4 bytes make 176400 a second.
  return {WAVE_FORMAT_PCM, 2, 44100, 176400, 4, 16, 0};
}

std::string Pattern(std::size_t Length, int Seed) {
  std::string bytes(Length, '\0');
  uint32_t state = 2654435761u * static_cast<uint32_t>(Seed + 1);
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after a few steps.
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

TWaveOutSession::~TWaveOutSession() {
  waveOutReset(Handle);
  waveOutClose(Handle);
  // Headers still due point into buffers_ and their callbacks into this object, so both must
  // outlast the wait.
  HandleMessagesUntil([this] { return Done.size() >= written_; },
                      "every written header back after the closing reset");
}

MMRESULT TWaveOutSession::Open() {
  WAVEFORMATEX format = CdAudioFormat();
  return waveOutOpen(&Handle, 0, &format, &Callback, reinterpret_cast<DWORD_PTR>(this),
                     CALLBACK_WINDOW | WAVE_MAPPED);
}

WAVEHDR* TWaveOutSession::Play(std::string Data) {
  // Stored before its address is taken, since moving a short string moves its bytes.
  auto& [bytes, header] = buffers_.emplace_back(std::move(Data), WAVEHDR{});
  header.lpData = bytes.data();
  header.dwBufferLength = static_cast<DWORD>(bytes.size());
  EXPECT_EQ(waveOutPrepareHeader(Handle, &header, sizeof header), MMSYSERR_NOERROR);
  MMRESULT result = waveOutWrite(Handle, &header, sizeof header);
  EXPECT_EQ(result, MMSYSERR_NOERROR);
  if (result == MMSYSERR_NOERROR) ++written_;
  return &header;
}

// Count is the total since the session began: with 2 back, 3 waits for one more.
bool TWaveOutSession::WaitForDone(std::size_t Count) {
  return HandleMessagesUntil([this, Count] { return Done.size() >= Count; },
                             std::to_string(Count) + " headers back");
}

std::string TWaveOutSession::AllWritten() const {
  std::string all;
  for (const auto& [bytes, header] : buffers_)
    all += bytes;
  return all;
}

void TWaveOutSession::Callback(HWAVEOUT, UINT Message, DWORD_PTR Instance, DWORD_PTR Param1,
                               DWORD_PTR) {
  auto* session = reinterpret_cast<TWaveOutSession*>(Instance);
  session->Messages.push_back(Message);
  session->Done.push_back(reinterpret_cast<WAVEHDR*>(Param1));
  session->DoneThreads.push_back(std::this_thread::get_id());
}
