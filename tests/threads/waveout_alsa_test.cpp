// The wave-out layer over ALSA PCMs that exist without a sound card: "null", which takes
// samples as fast as they come, and a file plugin on /dev/full, which fails every write the
// way an unplugged card does (and opens again, to fail once more).
#include <gtest/gtest.h>

#include <string>

#include "platform/waveout/waveout.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"
#include "tests/support/wave_out_session.h"

using namespace waveout;

namespace {

std::size_t Count(const std::string& Text, const std::string& Part) {
  std::size_t count = 0;
  for (auto at = Text.find(Part); at != std::string::npos; at = Text.find(Part, at + 1))
    ++count;
  return count;
}

TEST(WaveOutAlsaTest, AnUnknownPcmFailsToOpenWithAReason) {
  ScopedEnv device("VELORA_AUDIO_DEVICE", "velora_no_such_pcm");
  TWaveOutSession session;
  testing::internal::CaptureStderr();
  EXPECT_EQ(session.Open(), MMSYSERR_NODRIVER);
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("velora: The ALSA device \"velora_no_such_pcm\" cannot be opened ("),
            std::string::npos)
      << report;
  EXPECT_EQ(waveOutOpenFailure().rfind("The ALSA device \"velora_no_such_pcm\"", 0), 0u);
  EXPECT_EQ(session.Handle, nullptr);
}

TEST(WaveOutAlsaTest, PlaysThroughAnAlsaPcmAndHandsEveryBufferBack) {
  ScopedEnv device("VELORA_AUDIO_DEVICE", "null");
  TWaveOutSession session;
  ASSERT_EQ(session.Open(), MMSYSERR_NOERROR);
  WAVEHDR* first = session.Play(Pattern(37632, 1));
  WAVEHDR* second = session.Play(Pattern(47040, 2));
  WAVEHDR* third = session.Play(Pattern(10, 3));
  session.WaitForDone(3);
  EXPECT_EQ(session.Done, (std::vector<WAVEHDR*>{first, second, third}));
  EXPECT_EQ(waveOutClose(session.Handle), MMSYSERR_NOERROR);
}

// The device holds what it was given while it tries the PCM again and again; the user is told
// once; a reset hands everything back.
TEST(WaveOutAlsaTest, AFailedDeviceIsReportedOnceAndHeldUntilAReset) {
  const std::string name = "file:'/dev/full',raw";
  ScopedEnv device("VELORA_AUDIO_DEVICE", name);
  testing::internal::CaptureStderr();
  {
    TWaveOutSession session;
    ASSERT_EQ(session.Open(), MMSYSERR_NOERROR);
    // ALSA's file plugin keeps a few chunks before its first write fails.
    for (int i = 0; i < 3; ++i) {
      session.Play(Pattern(37632, i));
    }
    ASSERT_TRUE(HandleMessagesUntil([&] { return waveOutIsHolding(session.Handle); },
                                    "the device holding"));
    EXPECT_EQ(waveOutReset(session.Handle), MMSYSERR_NOERROR);
    session.WaitForDone(3);
    EXPECT_EQ(waveOutClose(session.Handle), MMSYSERR_NOERROR);
  }
  std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(report, "velora: The ALSA device " + name + " failed ("), 1u) << report;
  EXPECT_NE(report.find("Velora keeps its place and plays on by itself"), std::string::npos)
      << report;
}

}  // namespace
