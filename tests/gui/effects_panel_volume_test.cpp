// The volume trackbar against the wave output: each position sets both channels to its step
// of the table, and showing the panel reads the device's volume back to the nearest position
// of the two channels' average without changing it.
#include <QAbstractSlider>
#include <cstdint>

#include "audio/wave_out.h"
#include "tests/gui/effects_panel_fixture.h"
#include "tests/support/virtual_wave_device.h"
#include "tests/support/wave_out_session.h"

namespace {

using waveout::DWORD;

// The channel volume of each position.
constexpr uint16_t kSteps[11] = {0,     6554,  13107, 19660, 26214, 32768,
                                 39321, 45874, 52428, 58982, 65535};

constexpr DWORD Both(uint16_t Channel) {
  return Channel | (DWORD{Channel} << 16);
}

// The panel over an open wave output, not yet shown.
class EffectsPanelVolume : public EffectsPanelTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(session_.Open(), waveout::MMSYSERR_NOERROR);
    WaveOutHandle = session_.Handle;
  }
  void TearDown() override { WaveOutHandle = nullptr; }

  void SetDeviceVolume(DWORD Volume) {
    ASSERT_EQ(waveout::waveOutSetVolume(session_.Handle, Volume), waveout::MMSYSERR_NOERROR);
  }
  DWORD DeviceVolume() {
    DWORD volume = 0xDEADBEEF;
    EXPECT_EQ(waveout::waveOutGetVolume(session_.Handle, &volume), waveout::MMSYSERR_NOERROR);
    return volume;
  }
  // Shows the panel with the device at Volume, as the main window opens it.
  void ShowWithDeviceAt(DWORD Volume) {
    panel.hide();
    SetDeviceVolume(Volume);
    panel.show();
  }

  TVirtualWaveDevice device_;
  TWaveOutSession session_;
};

TEST_F(EffectsPanelVolume, VolumeUpSetsTheNextStepOnBothChannels) {
  for (int position = 0; position < 10; ++position) {
    ShowWithDeviceAt(Both(kSteps[position]));
    ASSERT_EQ(TrackBar("TrackBar1")->value(), position);
    Click("SpeedButton2");
    EXPECT_EQ(TrackBar("TrackBar1")->value(), position + 1);
    EXPECT_EQ(DeviceVolume(), Both(kSteps[position + 1])) << position;
  }
}

TEST_F(EffectsPanelVolume, VolumeDownSetsThePreviousStepOnBothChannels) {
  for (int position = 10; position > 0; --position) {
    ShowWithDeviceAt(Both(kSteps[position]));
    ASSERT_EQ(TrackBar("TrackBar1")->value(), position);
    Click("SpeedButton1");
    EXPECT_EQ(DeviceVolume(), Both(kSteps[position - 1])) << position;
  }
}

// At the ends the trackbar stays, and the device is set to that end's volume once more: here
// from a slightly unbalanced volume that shows at the same position.
TEST_F(EffectsPanelVolume, AtTheEndsTheVolumeIsSetAgain) {
  ShowWithDeviceAt(0x00000064);  // left 100, right 0: position 0
  ASSERT_EQ(TrackBar("TrackBar1")->value(), 0);
  Click("SpeedButton1");
  EXPECT_EQ(TrackBar("TrackBar1")->value(), 0);
  EXPECT_EQ(DeviceVolume(), 0u);

  ShowWithDeviceAt(0xFFFFFF00);  // left 65280, right 65535: position 10
  ASSERT_EQ(TrackBar("TrackBar1")->value(), 10);
  Click("SpeedButton2");
  EXPECT_EQ(TrackBar("TrackBar1")->value(), 10);
  EXPECT_EQ(DeviceVolume(), 0xFFFFFFFFu);
}

// Left 65535 and right 0 average 32767, 4.99992 steps: position 5, and showing leaves the
// device unbalanced until the user moves the volume.
TEST_F(EffectsPanelVolume, UnbalancedVolumeShowsItsAverage) {
  ShowWithDeviceAt(0x0000FFFF);
  EXPECT_EQ(TrackBar("TrackBar1")->value(), 5);
  EXPECT_EQ(DeviceVolume(), 0x0000FFFFu);

  Click("SpeedButton2");
  EXPECT_EQ(DeviceVolume(), Both(39321));
}

// A user's move of the trackbar itself sets the device.
TEST_F(EffectsPanelVolume, MovingTheTrackBarSetsTheDevice) {
  ShowWithDeviceAt(Both(kSteps[2]));
  TrackBar("TrackBar1")->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(DeviceVolume(), Both(kSteps[3]));
}

// Without an open output the trackbar keeps its place when the panel shows again.
TEST_F(EffectsPanelVolume, WithoutAnOutputTheTrackBarStays) {
  ShowWithDeviceAt(Both(kSteps[7]));
  WaveOutHandle = nullptr;
  Click("SpeedButton1");
  panel.hide();
  SetDeviceVolume(Both(kSteps[2]));
  panel.show();
  EXPECT_EQ(TrackBar("TrackBar1")->value(), 6);
  EXPECT_EQ(DeviceVolume(), Both(kSteps[2]));
}

}  // namespace
