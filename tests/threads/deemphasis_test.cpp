// De-emphasis through the streaming thread: a disc whose first track carries the pre-emphasis
// flag (FLAGS PRE) and whose second does not, each holding the same sine tones. The first must
// come out shaped by the analogue 50/15 us curve within 0.1 dB; the second bit for bit as on
// the disc.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "audio/recorder.h"
#include "audio/stream_state.h"
#include "platform/emulated/msf.h"
#include "platform/message_loop.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/file_text.h"

namespace {

constexpr double kTones[] = {1000, 5000, 10000, 16000};
constexpr int32_t kToneFrames = 40;  // a little over half a second each
constexpr int32_t kToneSamples = kToneFrames * 588;
constexpr int32_t kTrackFrames = kToneFrames * 4;
constexpr double kAmplitude = 10000;

// The analogue network: a pole at 50 us and a zero at 15 us.
double CurveDb(double frequency) {
  const double w = 2 * std::numbers::pi * frequency;
  const double zero = w * 15e-6, pole = w * 50e-6;
  return 10 * std::log10((1 + zero * zero) / (1 + pole * pole));
}

// Each tone in both channels, the right one a little lower so the channels are told apart.
std::string ToneTrack() {
  std::string bytes;
  for (double frequency : kTones) {
    for (int32_t n = 0; n < kToneSamples; ++n) {
      const double phase = 2 * std::numbers::pi * frequency * n / 44100;
      for (double scale : {1.0, 0.5}) {
        const auto sample = static_cast<int16_t>(std::lround(kAmplitude * scale * std::sin(phase)));
        bytes.append(reinterpret_cast<const char*>(&sample), 2);
      }
    }
  }
  return bytes;
}

// The amplitude of the given frequency in Count samples of one channel from First (a least
// squares fit of a sine and a cosine).
double Amplitude(const std::vector<int16_t>& samples, int channel, int32_t first, int32_t count,
                 double frequency) {
  double ss = 0, cc = 0, sc = 0, ys = 0, yc = 0;
  for (int32_t n = first; n < first + count; ++n) {
    const double phase = 2 * std::numbers::pi * frequency * n / 44100;
    const double s = std::sin(phase), c = std::cos(phase);
    const double y = samples[2 * n + channel];
    ss += s * s, cc += c * c, sc += s * c, ys += y * s, yc += y * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (ys * cc - yc * sc) / det, b = (yc * ss - ys * sc) / det;
  return std::hypot(a, b);
}

class DeemphasisTest : public EngineTest {
 protected:
  void SetUp() override {
    const std::string track = ToneTrack();
    ASSERT_TRUE(WriteFileText(files.file("tones.bin"), track + track));
    const std::string sheet =
        "FILE \"tones.bin\" BINARY\n  TRACK 01 AUDIO\n    FLAGS PRE\n"
        "    INDEX 01 00:00:00\n  TRACK 02 AUDIO\n    INDEX 01 " +
        emulated::CueTime(kTrackFrames) + "\n";
    ASSERT_TRUE(WriteFileText(files.file("tones.cue"), sheet));
    StartEngine({files.file("tones.cue")});
    LoadDiscByPolling();
    tones_ = track;
  }

  std::vector<int16_t> RecordTrack(int32_t track) {
    CurrentTrack = track;
    RecordTo("out.wav");
    StartPlay();
    // The message loop only: no status tick moves on to the next track.
    for (int i = 0; i < 10000 && PlayState == psPlaying; ++i) {
      HandleMessages(false);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(PlayState, psTrackEnd);
    StopPlay();
    const std::vector<uint8_t> bytes = RecordedData("out.wav");
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  std::string tones_;
};

TEST_F(DeemphasisTest, TrackWithTheFlagFollowsTheCurve) {
  EXPECT_TRUE(Tracks.Entries[1].PreEmphasis);
  EXPECT_FALSE(Tracks.Entries[2].PreEmphasis);
  const std::vector<int16_t> samples = RecordTrack(1);
  ASSERT_GE(samples.size(), std::size_t{2} * kToneSamples * 4);
  for (int t = 0; t < 4; ++t) {
    // Past the filter's settling (a few samples) and clear of the next tone.
    const int32_t first = t * kToneSamples + 2000, count = kToneSamples - 4000;
    for (int channel = 0; channel < 2; ++channel) {
      const double in = kAmplitude * (channel == 0 ? 1.0 : 0.5);
      const double gain =
          20 * std::log10(Amplitude(samples, channel, first, count, kTones[t]) / in);
      EXPECT_NEAR(gain, CurveDb(kTones[t]), 0.1) << kTones[t] << " Hz, channel " << channel;
    }
  }
}

TEST_F(DeemphasisTest, TrackWithoutTheFlagIsUntouched) {
  const std::vector<int16_t> samples = RecordTrack(2);
  ASSERT_EQ(samples.size() * 2, tones_.size());
  EXPECT_EQ(std::memcmp(samples.data(), tones_.data(), tones_.size()), 0);
}

}  // namespace
