// Each button of the effects panel moves its trackbar one step, stops at the trackbar's
// limits, and the new position is the setting the streaming thread reads for the next block.
#include <QCheckBox>
#include <QTest>
#include <atomic>
#include <vector>

#include "audio/effect_settings.h"
#include "tests/gui/effects_panel_fixture.h"

namespace {

struct StepCase {
  std::string name;
  const char* button;
  const char* trackBar;
  int from;  // the trackbar's position before the press
  int to;    // and after it
  std::atomic<int32_t>* setting;
};

std::vector<StepCase> StepCases() {
  std::vector<StepCase> cases = {
      {"KeyDownAtLowest", "SpeedButton3", "TrackBar2", -5, -5, &EffectSettings.KeyPosition},
      {"KeyDown", "SpeedButton3", "TrackBar2", 0, -1, &EffectSettings.KeyPosition},
      {"KeyUpAtHighest", "SpeedButton4", "TrackBar2", 5, 5, &EffectSettings.KeyPosition},
      {"KeyUp", "SpeedButton4", "TrackBar2", 0, 1, &EffectSettings.KeyPosition},
      {"EchoDownAtZero", "SpeedButton5", "TrackBar3", 0, 0, &EffectSettings.EchoPosition},
      {"EchoDown", "SpeedButton5", "TrackBar3", 10, 9, &EffectSettings.EchoPosition},
      {"EchoUpAtHighest", "SpeedButton7", "TrackBar3", 10, 10, &EffectSettings.EchoPosition},
      {"EchoUp", "SpeedButton7", "TrackBar3", 0, 1, &EffectSettings.EchoPosition},
  };
  // Each band's column: "Gain+" above its trackbar, "Gain-" below.
  const char* const columns[kEqBands][3] = {
      {"TrackBar4", "SpeedButton10", "SpeedButton9"},
      {"TrackBar5", "SpeedButton11", "SpeedButton12"},
      {"TrackBar6", "SpeedButton13", "SpeedButton16"},
      {"TrackBar7", "SpeedButton14", "SpeedButton17"},
      {"TrackBar8", "SpeedButton15", "SpeedButton18"},
      {"TrackBar9", "SpeedButton20", "SpeedButton21"},
      {"TrackBar10", "SpeedButton22", "SpeedButton23"},
      {"TrackBar11", "SpeedButton24", "SpeedButton25"},
      {"TrackBar12", "SpeedButton26", "SpeedButton27"},
      {"TrackBar13", "SpeedButton28", "SpeedButton29"},
  };
  for (int band = 0; band < kEqBands; ++band) {
    const auto [trackBar, gainUp, gainDown] = columns[band];
    auto* setting = &EffectSettings.BandPositions[band];
    const std::string name = std::string("Band") + std::to_string(band + 1);
    // Up is towards position 0, the most gain, where it stays; down towards 10, no gain.
    cases.push_back({name + "GainUpAtTop", gainUp, trackBar, 0, 0, setting});
    cases.push_back({name + "GainUp", gainUp, trackBar, 5, 4, setting});
    cases.push_back({name + "GainDownAtBottom", gainDown, trackBar, 10, 10, setting});
    cases.push_back({name + "GainDown", gainDown, trackBar, 5, 6, setting});
  }
  return cases;
}

class EffectsPanelStep : public EffectsPanelTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(EffectsPanelStep, MovesItsTrackBarWithinTheRange) {
  QSlider* trackBar = TrackBar(GetParam().trackBar);
  trackBar->setValue(GetParam().from);
  ASSERT_EQ(GetParam().setting->load(), GetParam().from);

  Click(GetParam().button);
  EXPECT_EQ(trackBar->value(), GetParam().to);
  EXPECT_EQ(GetParam().setting->load(), GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(Buttons, EffectsPanelStep, ::testing::ValuesIn(StepCases()),
                         [](const auto& Info) { return Info.param.name; });

// "Reset EQ" puts every band back at gain 1 and leaves the equalizer switched as it was.
TEST_F(EffectsPanelTest, ResetEqLeavesTheEqualizerOn) {
  Find<QCheckBox>("CheckBox6")->click();
  ASSERT_TRUE(EffectSettings.EqualizerOn);
  for (int band = 0; band < kEqBands; ++band)
    TrackBar(QString("TrackBar%1").arg(band + 4))->setValue(band % 2 == 0 ? 0 : 10);

  Click("SpeedButton19");
  for (int band = 0; band < kEqBands; ++band) {
    EXPECT_EQ(TrackBar(QString("TrackBar%1").arg(band + 4))->value(), 5) << band;
    EXPECT_EQ(EffectSettings.BandPositions[band], 5) << band;
  }
  EXPECT_TRUE(Find<QCheckBox>("CheckBox6")->isChecked());
  EXPECT_TRUE(EffectSettings.EqualizerOn);
}

struct SwitchCase {
  const char* box;
  std::atomic<bool>* setting;
};

class EffectsPanelSwitch : public EffectsPanelTest,
                           public ::testing::WithParamInterface<SwitchCase> {};

// A click on the box switches its effect on, a second one off again.
TEST_P(EffectsPanelSwitch, BoxSwitchesItsSetting) {
  auto* box = Find<QCheckBox>(GetParam().box);
  ASSERT_FALSE(GetParam().setting->load());
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_TRUE(GetParam().setting->load());
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_FALSE(GetParam().setting->load());
}

INSTANTIATE_TEST_SUITE_P(Boxes, EffectsPanelSwitch,
                         ::testing::Values(SwitchCase{"CheckBox1", &EffectSettings.VocalCancelOn},
                                           SwitchCase{"CheckBox2", &EffectSettings.KeyShiftOn},
                                           SwitchCase{"CheckBox3", &EffectSettings.EchoOn},
                                           SwitchCase{"CheckBox6", &EffectSettings.EqualizerOn},
                                           SwitchCase{"CheckBox4", &EffectSettings.RecordOn}),
                         [](const auto& Info) { return std::string(Info.param.box); });

// A new panel starts every run from its own values, whatever the settings held before.
TEST(EffectsPanelStart, SettingsStartFromThePanelsValues) {
  EffectSettings.VocalCancelOn = true;
  EffectSettings.KeyShiftOn = true;
  EffectSettings.KeyPosition = 3;
  EffectSettings.EchoOn = true;
  EffectSettings.EchoPosition = 7;
  EffectSettings.EqualizerOn = true;
  for (auto& band : EffectSettings.BandPositions)
    band = 9;
  EffectSettings.RecordOn = true;
  EffectSettings.RecordFileName = "old.wav";

  TForm4 panel;
  EXPECT_FALSE(EffectSettings.VocalCancelOn);
  EXPECT_FALSE(EffectSettings.KeyShiftOn);
  EXPECT_EQ(EffectSettings.KeyPosition, 0);
  EXPECT_FALSE(EffectSettings.EchoOn);
  EXPECT_EQ(EffectSettings.EchoPosition, 0);
  EXPECT_FALSE(EffectSettings.EqualizerOn);
  for (const auto& band : EffectSettings.BandPositions)
    EXPECT_EQ(band, 5);
  EXPECT_FALSE(EffectSettings.RecordOn);
  EXPECT_EQ(EffectSettings.RecordFileName, "");
}

}  // namespace
