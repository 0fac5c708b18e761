// VELORA_AUDIO_SPEED: a positive decimal, or normal speed with a word on standard error.
#include <gtest/gtest.h>

#include <string>

#include "platform/waveout/device_choice.h"
#include "tests/support/case_name.h"

namespace {

struct TSpeedCase {
  const char* Text;
  double Speed;
  // True when the text must be quoted back on standard error. A missing or empty variable gives
  // normal speed without a word.
  bool Reported;
};

class AudioSpeedTest : public ::testing::TestWithParam<TSpeedCase> {};

TEST_P(AudioSpeedTest, ParsesPositiveDecimalsAndReportsAnythingElse) {
  // Capture has to begin before the parse and end after it, or the report would escape the checks
  // below.
  testing::internal::CaptureStderr();
  EXPECT_DOUBLE_EQ(waveout::ParseAudioSpeed(GetParam().Text), GetParam().Speed);
  std::string report = testing::internal::GetCapturedStderr();
  if (GetParam().Reported) {
    EXPECT_NE(report.find(std::string("VELORA_AUDIO_SPEED \"") + GetParam().Text + "\""),
              std::string::npos)
        << report;
  } else {
    EXPECT_EQ(report, "");
  }
}

// "2x" and " 2" show that the whole text must be the number, and "inf" and "nan" that it must be
// finite, though common number parsers take all four.
INSTANTIATE_TEST_SUITE_P(
    Texts, AudioSpeedTest,
    ::testing::Values(TSpeedCase{nullptr, 1.0, false}, TSpeedCase{"", 1.0, false},
                      TSpeedCase{"2.5", 2.5, false}, TSpeedCase{"0.25", 0.25, false},
                      TSpeedCase{"40", 40.0, false}, TSpeedCase{"0", 1.0, true},
                      TSpeedCase{"-3", 1.0, true}, TSpeedCase{"fast", 1.0, true},
                      TSpeedCase{"2x", 1.0, true}, TSpeedCase{" 2", 1.0, true},
                      TSpeedCase{"inf", 1.0, true}, TSpeedCase{"nan", 1.0, true}),
    [](const auto& test) {
      // A null pointer cannot become a std::string, so that case gets a name of its own.
      return test.param.Text == nullptr ? std::string("NoText")
                                        : "Text_" + Spelled(test.param.Text);
    });

}  // namespace
