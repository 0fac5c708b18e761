// The effects panel as assistive technologies read it: a window, each trackbar named by what
// it sets, the equalizer's bands by their frequency reading their gain, and the volume the
// per cent of full volume that plays, also while the panel has not shown it yet.
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QSlider>

#include "audio/wave_out.h"
#include "tests/gui/effects_panel_fixture.h"
#include "tests/support/virtual_wave_device.h"
#include "tests/support/wave_out_session.h"

namespace {

QAccessibleInterface* Accessible(QObject* Object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(Object);
  EXPECT_NE(face, nullptr);
  return face;
}

double ValueOf(QObject* Object) {
  return Accessible(Object)->valueInterface()->currentValue().toDouble();
}

TEST_F(EffectsPanelTest, ThePanelIsAWindow) {
  EXPECT_EQ(Accessible(&panel)->role(), QAccessible::Window);
  EXPECT_EQ(Accessible(&panel)->text(QAccessible::Name), "Effects");
}

TEST_F(EffectsPanelTest, EachBandIsNamedByItsFrequencyAndReadsItsGain) {
  const std::pair<const char*, const char*> bands[] = {
      {"TrackBar4", "EQ 31 Hz"},     {"TrackBar5", "EQ 62 Hz"},    {"TrackBar6", "EQ 125 Hz"},
      {"TrackBar7", "EQ 250 Hz"},    {"TrackBar8", "EQ 500 Hz"},   {"TrackBar9", "EQ 1000 Hz"},
      {"TrackBar10", "EQ 2000 Hz"},  {"TrackBar11", "EQ 4000 Hz"}, {"TrackBar12", "EQ 8000 Hz"},
      {"TrackBar13", "EQ 16000 Hz"},
  };
  // Position 0 is the top of the scale and the most gain.
  const std::pair<int, double> gains[] = {{0, 5}, {1, 3.375},  {4, 1.5},
                                          {5, 1}, {9, 0.0625}, {10, 0}};
  for (const auto& [name, band] : bands) {
    QSlider* trackBar = TrackBar(name);
    EXPECT_EQ(Accessible(trackBar)->role(), QAccessible::Slider);
    EXPECT_EQ(Accessible(trackBar)->text(QAccessible::Name), band);
    for (const auto& [position, gain] : gains) {
      trackBar->setValue(position);
      EXPECT_EQ(ValueOf(trackBar), gain) << band << " at " << position;
    }
    EXPECT_EQ(Accessible(trackBar)->valueInterface()->maximumValue().toDouble(), 5);
  }
}

TEST_F(EffectsPanelTest, AGainAskedForMovesTheBandToTheNearestPosition) {
  QSlider* band = TrackBar("TrackBar9");
  Accessible(band)->valueInterface()->setCurrentValue(2.4);
  EXPECT_EQ(band->value(), 2);  // gain 2.5
  Accessible(band)->valueInterface()->setCurrentValue(0.0);
  EXPECT_EQ(band->value(), 10);
}

TEST_F(EffectsPanelTest, KeyAndEchoReadTheirSteps) {
  TrackBar("TrackBar2")->setValue(-3);
  TrackBar("TrackBar3")->setValue(7);
  EXPECT_EQ(Accessible(TrackBar("TrackBar2"))->text(QAccessible::Name), "Key");
  EXPECT_EQ(ValueOf(TrackBar("TrackBar2")), -3);
  EXPECT_EQ(ValueOf(TrackBar("TrackBar3")), 7);
}

TEST_F(EffectsPanelTest, WithoutAnOutputTheVolumeReadsItsPosition) {
  WaveOutHandle = nullptr;
  TrackBar("TrackBar1")->setValue(4);
  EXPECT_EQ(ValueOf(TrackBar("TrackBar1")), 40);
}

TEST(EffectsPanelAccessible, TheVolumeReadsWhatPlaysBeforeThePanelShowsIt) {
  TVirtualWaveDevice device;
  TWaveOutSession session;
  ASSERT_EQ(session.Open(), waveout::MMSYSERR_NOERROR);
  WaveOutHandle = session.Handle;
  // Never shown: the trackbar stands at 0 while the device plays at full volume.
  TForm4 panel;
  auto* volume = panel.findChild<QSlider*>("TrackBar1");
  ASSERT_EQ(volume->value(), 0);
  EXPECT_EQ(ValueOf(volume), 100);
  ASSERT_EQ(waveout::waveOutSetVolume(session.Handle, 32768 | (32768u << 16)),
            waveout::MMSYSERR_NOERROR);
  EXPECT_EQ(ValueOf(volume), 50);
  // A level asked for is set as the trackbar's own move sets it.
  QAccessible::queryAccessibleInterface(volume)->valueInterface()->setCurrentValue(70.0);
  EXPECT_EQ(volume->value(), 7);
  EXPECT_EQ(ValueOf(volume), 70);
  WaveOutHandle = nullptr;
}

}  // namespace
