// The engine's start-up and shutdown in their order, as a drive and a sound device see them:
// a fake transport and a fake sink write what is done to them into one log, with the player's
// state at the moments that matter, and the test marks where each of its calls begins.
#include "player/player_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/effect_settings.h"
#include "audio/recorder.h"
#include "audio/stream_state.h"
#include "cdrom/drive_list.h"
#include "platform/waveout/device_choice.h"
#include "player/player_commands.h"
#include "settings/settings.h"
#include "tests/support/fake_adapter.h"
#include "tests/support/file_text.h"
#include "tests/support/made_up_tracks.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

namespace {

class TEventLog {
 public:
  // Repeats of the entry before are left out: a stream of reads and plays is two entries.
  void Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }
  void Add(const std::string& Event) {
    std::lock_guard lock(mutex_);
    if (events_.empty() || events_.back() != Event) events_.push_back(Event);
  }
  std::vector<std::string> Events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

TEventLog Log;

constexpr uint8_t kReadCd = 0xBE;

// The player's side as a transport or the sink sees it when it is let go.
std::string PlayerSnapshot() {
  return std::string(PlayState == psStopped ? "stopped" : "not stopped") +
         (StreamMailbox == scNone ? ", slot empty" : ", slot full") +
         (Recording ? ", recording open" : "") + (CdRom ? ", drive object there" : "");
}

// One CD-ROM drive whose reads all succeed with silence; its end is logged.
class LoggedAdapter : public FakeHostAdapter {
 public:
  LoggedAdapter() {
    AddDevice(0, 0, 5);
    SetResponder([](aspi::ScsiCommand& command) {
      if (command.cdb[0] == kReadCd) {
        Log.Add("drive: read");
        AnswerData(command, std::vector<uint8_t>(command.dataLength, 0));
      } else {
        Log.Add("drive: command");
      }
    });
  }
  ~LoggedAdapter() override { Log.Add("drives released: " + PlayerSnapshot()); }
};

// Takes every block at once; its reset, which the wave output's close does, and its end are
// logged.
class LoggedSink : public waveout::TWaveSink {
 public:
  LoggedSink() { Log.Add("sound opened"); }
  ~LoggedSink() override { Log.Add("sound closed"); }
  bool Play(const uint8_t*, uint32_t) override {
    Log.Add("sound: play");
    return true;
  }
  uint32_t Unplayed() override { return 0; }
  void Drop() override {}
  void Interrupt() override { Log.Add("sound reset: " + PlayerSnapshot()); }
};

struct OrderCase {
  const char* name;
  TEngineSound sound;
};

class PlayerEngineOrder : public ::testing::TestWithParam<OrderCase> {
 protected:
  void SetUp() override {
    Log.Clear();
    ResetSettings();
    ResetEffectSettings();
    aspi::HostAdapterList adapters;
    adapters.push_back(std::make_unique<LoggedAdapter>());
    aspi::InstallHostAdapters(std::move(adapters));
    waveout::SetSinkOpener([](std::unique_ptr<waveout::TWaveSink>& Sink) {
      Sink = std::make_unique<LoggedSink>();
      return waveout::MMSYSERR_NOERROR;
    });
  }
  void TearDown() override {
    waveout::SetSinkOpener({});
    aspi::InstallHostAdapters({});
    ResetEffectSettings();
  }

  // Where Event stands in the log: its first entry that starts with it, or the log's end.
  static std::size_t At(const std::vector<std::string>& Events, const std::string& Event) {
    return std::find_if(Events.begin(), Events.end(),
                        [&](const std::string& e) { return e.rfind(Event, 0) == 0; }) -
           Events.begin();
  }

  TempConfigHome config;
  TempDir files;
};

TEST_P(PlayerEngineOrder, StartsAndStopsInItsOrder) {
  const bool sound = GetParam().sound == TEngineSound::kDevice;
  const std::string take = files.file("take.wav");
  if (!sound) {
    EffectSettings.RecordOn = true;
    EffectSettings.RecordFileName = take;
  }
  {
    auto engine = std::make_unique<TPlayerEngine>();
    Log.Add("test: find drives");
    engine->FindDrives();
    ASSERT_EQ(DriveCount, 1);
    EXPECT_EQ(PlayState, psNoDisc);
    Log.Add("test: start");
    EXPECT_TRUE(engine->Start(GetParam().sound));

    // A long track, so the stream still reads when the stop comes.
    FillMadeUpTracks(30);
    CurrentTrack = 30;
    PlayState = psStopped;
    Log.Add("test: play");
    StartPlay();
    ASSERT_TRUE(HandleMessagesUntil(
        [&] {
          const auto events = Log.Events();
          return At(events, sound ? "sound: play" : "drive: read") < events.size() &&
                 (sound || RecordedBytes > 0);
        },
        "the stream to play"));
    ASSERT_EQ(PlayState, psPlaying);

    Log.Add("test: stop");
    engine->Stop();
    Log.Add("test: stopped");
    // Until its end the engine's thread still takes commands.
    PostStreamCommand(scHalt);
    Log.Add("test: end");
  }
  Log.Add("test: ended");

  const std::vector<std::string> events = Log.Events();
  std::string all;
  for (const std::string& e : events)
    all += e + "\n";
  SCOPED_TRACE(all);
  const auto find = At(events, "test: find drives");
  const auto start = At(events, "test: start");
  const auto play = At(events, "test: play");
  const auto stop = At(events, "test: stop");
  const auto stopped = At(events, "test: stopped");
  const auto end = At(events, "test: end");
  const auto ended = At(events, "test: ended");
  ASSERT_LT(ended, events.size());

  // Start: the drive list, then the output, then the stream, whose reads come with the play.
  EXPECT_EQ(At(events, "drive: command"), find + 1);
  EXPECT_GT(At(events, "drive: read"), play);
  if (sound) {
    EXPECT_GT(At(events, "sound opened"), start);
    EXPECT_LT(At(events, "sound opened"), play);
    // Stop: the queued sound dropped with the halt handshake, then the output's close (whose
    // reset finds the stream idle), before the stop returns.
    EXPECT_GT(At(events, "sound reset: "), stop);
    const auto closing = At(events, "sound closed") - 1;
    EXPECT_EQ(events[closing].rfind("sound reset: stopped, slot empty", 0), 0u);
    EXPECT_LT(At(events, "sound closed"), stopped);
  } else {
    EXPECT_EQ(At(events, "sound opened"), events.size()) << "a recording needs no device";
  }
  // No block is read once the stop's handshake is done: none after the output's close.
  const auto lastRead =
      events.size() - 1 -
      (std::find(events.rbegin(), events.rend(), "drive: read") - events.rbegin());
  EXPECT_LT(lastRead, sound ? At(events, "sound reset: ") : stopped);
  // The end: the drive object first, then the adapters, after the stream's last command.
  EXPECT_GT(At(events, "drives released: stopped, slot empty"), end);
  EXPECT_LT(At(events, "drives released: stopped, slot empty"), ended);
  EXPECT_EQ(At(events, "drives released: "), At(events, "drives released: stopped, slot empty"));
  EXPECT_EQ(events[At(events, "drives released: ")], "drives released: stopped, slot empty")
      << "the recording is finished and the drive object gone first";
  if (!sound) {
    // The recording was finished by the stop, with its true header.
    const std::string file = ReadFileText(take);
    ASSERT_GT(file.size(), 44u);
    uint32_t dataSize = 0;
    for (int i = 3; i >= 0; --i)
      dataSize = (dataSize << 8) | static_cast<uint8_t>(file[40 + i]);
    EXPECT_EQ(dataSize, file.size() - 44);
  }
}

const OrderCase kOrderCases[] = {
    {"SoundDevice", TEngineSound::kDevice},
    {"RecordingOnly", TEngineSound::kRecordingOnly},
};

INSTANTIATE_TEST_SUITE_P(Engine, PlayerEngineOrder, ::testing::ValuesIn(kOrderCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
