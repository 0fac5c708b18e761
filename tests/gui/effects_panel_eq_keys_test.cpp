// The ten equalizer trackbars under the keyboard and the mouse wheel: Up, Page Up and the wheel
// turned up raise the band's gain as "Gain+" does (towards position 0, at the top); Down,
// Page Down and the wheel turned down lower it as "Gain-" does.
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "audio/effect_settings.h"
#include "tests/gui/effects_panel_fixture.h"

namespace {

// One notch of the wheel over the trackbar's middle; Notch +1 turns it up (away from the user).
void TurnWheel(QSlider* TrackBar, int Notch) {
  const QPointF middle(TrackBar->width() / 2.0, TrackBar->height() / 2.0);
  QWheelEvent event(middle, TrackBar->mapToGlobal(middle), QPoint(), QPoint(0, 120 * Notch),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(TrackBar, &event);
}

struct InputCase {
  std::string name;
  std::function<void(QSlider*)> give;
  int to;  // the position after it, from the middle (5)
};

class EffectsPanelEqInput : public EffectsPanelTest,
                            public ::testing::WithParamInterface<InputCase> {};

TEST_P(EffectsPanelEqInput, MovesEveryBandTheWayItsGainButtonsDo) {
  for (int band = 0; band < kEqBands; ++band) {
    SCOPED_TRACE(band);
    QSlider* trackBar = TrackBar(QString("TrackBar%1").arg(band + 4));
    ASSERT_EQ(trackBar->value(), 5);
    GetParam().give(trackBar);
    EXPECT_EQ(trackBar->value(), GetParam().to);
    EXPECT_EQ(EffectSettings.BandPositions[band], GetParam().to);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, EffectsPanelEqInput,
    ::testing::Values(
        InputCase{"UpRaisesTheGain", [](QSlider* bar) { QTest::keyClick(bar, Qt::Key_Up); }, 4},
        InputCase{"PageUpRaisesTheGain", [](QSlider* bar) { QTest::keyClick(bar, Qt::Key_PageUp); },
                  4},
        InputCase{"WheelUpRaisesTheGain", [](QSlider* bar) { TurnWheel(bar, +1); }, 4},
        InputCase{"DownLowersTheGain", [](QSlider* bar) { QTest::keyClick(bar, Qt::Key_Down); }, 6},
        InputCase{"PageDownLowersTheGain",
                  [](QSlider* bar) { QTest::keyClick(bar, Qt::Key_PageDown); }, 6},
        InputCase{"WheelDownLowersTheGain", [](QSlider* bar) { TurnWheel(bar, -1); }, 6}),
    [](const auto& Info) { return Info.param.name; });

}  // namespace
