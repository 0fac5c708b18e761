// VELORA_AUDIO_SPEED: a positive decimal, or normal speed with a word on standard error; and
// VELORA_AUDIO_DEVICE: the device each name leads to, as a failure to open it names it.
#include <gtest/gtest.h>

#include <string>

#include "platform/waveout/device_choice.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace {

// Text is passed straight to ParseAudioSpeed; null is what getenv returns for a variable that is
// not set.
struct TSpeedCase {
  const char* Text;
  double Speed;
  // False requires standard error to stay empty: null and "" give 1.0 in silence, while a bad text
  // gives the same 1.0 with a report.
  bool Reported;
};

class AudioSpeedTest : public ::testing::TestWithParam<TSpeedCase> {};

TEST_P(AudioSpeedTest, ParsesPositiveDecimalsAndReportsAnythingElse) {
  // The capture has to begin before the call and be ended by GetCapturedStderr, since gtest allows
  // one capture of a stream at a time. A failed EXPECT lets the test run on to that point.
  testing::internal::CaptureStderr();
  EXPECT_DOUBLE_EQ(waveout::ParseAudioSpeed(GetParam().Text), GetParam().Speed);
  std::string report = testing::internal::GetCapturedStderr();
  if (GetParam().Reported) {
    // Appending a null Text to a std::string would be undefined, so a row with nullptr must keep
    // Reported false.
    EXPECT_NE(report.find(std::string("VELORA_AUDIO_SPEED \"") + GetParam().Text + "\""),
              std::string::npos)
        << report;
  } else {
    EXPECT_EQ(report, "");
  }
}

// The last four rows are texts that strtod by itself would take, at least in part: it skips
// leading space, stops at the x of "2x" and reads "inf" and "nan" as numbers.
INSTANTIATE_TEST_SUITE_P(
    Texts, AudioSpeedTest,
    ::testing::Values(TSpeedCase{nullptr, 1.0, false}, TSpeedCase{"", 1.0, false},
                      TSpeedCase{"2.5", 2.5, false}, TSpeedCase{"0.25", 0.25, false},
                      TSpeedCase{"40", 40.0, false}, TSpeedCase{"0", 1.0, true},
                      TSpeedCase{"-3", 1.0, true}, TSpeedCase{"fast", 1.0, true},
                      TSpeedCase{"2x", 1.0, true}, TSpeedCase{" 2", 1.0, true},
                      TSpeedCase{"inf", 1.0, true}, TSpeedCase{"nan", 1.0, true}),
    [](const auto& test) {
      // The null row needs its own name before Spelled sees the text, and the prefix keeps the
      // name of the empty text from being empty.
      return test.param.Text == nullptr ? std::string("NoText")
                                        : "Text_" + Spelled(test.param.Text);
    });

// No server answers (PULSE_SERVER names a socket that is not there) and the ALSA names are of
// no PCM: the reason of each failure names the device tried and what to check.
struct TDeviceCase {
  const char* Name;
  // Compared whole, line break included, so any change of wording in the message has to be made
  // here too.
  const char* Why;
};

class DeviceChoiceTest : public ::testing::TestWithParam<TDeviceCase> {};

TEST_P(DeviceChoiceTest, NamesTheDeviceTriedTheErrorAndWhatToCheck) {
  // Both variables have to be in place before OpenChosenSink is called.
  const ScopedEnv noServer("PULSE_SERVER", "unix:/nonexistent/velora-test/native");
  const ScopedEnv device("VELORA_AUDIO_DEVICE", GetParam().Name);
  std::unique_ptr<waveout::TWaveSink> sink;
  std::string why;
  EXPECT_NE(waveout::OpenChosenSink(sink, why), waveout::MMSYSERR_NOERROR);
  EXPECT_EQ(sink, nullptr);
  EXPECT_EQ(why, GetParam().Why);
}

// The bare name and the "alsa:" one expect the same message, so the prefix must not show in it.
// "pulse" alone names no sink, while "pulse:velora_sink" has the sink quoted.
INSTANTIATE_TEST_SUITE_P(
    Names, DeviceChoiceTest,
    ::testing::Values(
        TDeviceCase{"velora_no_such_pcm",
                    "The ALSA device \"velora_no_such_pcm\" cannot be opened (No such file or "
                    "directory).\nCheck that a sound card is there and that your user may use it "
                    "(on Debian, a member of the group \"audio\")."},
        TDeviceCase{"alsa:velora_no_such_pcm",
                    "The ALSA device \"velora_no_such_pcm\" cannot be opened (No such file or "
                    "directory).\nCheck that a sound card is there and that your user may use it "
                    "(on Debian, a member of the group \"audio\")."},
        TDeviceCase{"pulse",
                    "The sound server did not take the sound (Connection refused).\nCheck that "
                    "the desktop's sound server (PipeWire or PulseAudio) is running."},
        TDeviceCase{"pulse:velora_sink",
                    "The sound server's sink \"velora_sink\" did not take the sound (Connection "
                    "refused).\nCheck that the desktop's sound server (PipeWire or PulseAudio) is "
                    "running."}),
    [](const auto& Info) { return Spelled(Info.param.Name); });

}  // namespace
