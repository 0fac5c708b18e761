// The frequencies under the equalizer's columns are readable: no trackbar's handle, where the
// panel puts it, covers any part of a label's text.
#include <QLabel>
#include <QStyle>
#include <QStyleOptionSlider>

#include "audio/effect_settings.h"
#include "tests/gui/effects_panel_fixture.h"

namespace {

// The box a label draws its text in, in the panel's coordinates.
QRect TextBox(const QLabel* Label) {
  const QSize text(Label->fontMetrics().horizontalAdvance(Label->text()),
                   Label->fontMetrics().height());
  return QStyle::alignedRect(Label->layoutDirection(), Label->alignment(), text, Label->geometry());
}

// Where the trackbar draws its handle, in the panel's coordinates.
QRect HandleBox(const QSlider* TrackBar) {
  QStyleOptionSlider option;
  option.initFrom(TrackBar);
  option.orientation = TrackBar->orientation();
  option.minimum = TrackBar->minimum();
  option.maximum = TrackBar->maximum();
  option.sliderPosition = TrackBar->sliderPosition();
  option.sliderValue = TrackBar->value();
  option.singleStep = TrackBar->singleStep();
  option.pageStep = TrackBar->pageStep();
  option.upsideDown = TrackBar->orientation() == Qt::Vertical ? !TrackBar->invertedAppearance()
                                                              : TrackBar->invertedAppearance();
  const QRect handle = TrackBar->style()->subControlRect(QStyle::CC_Slider, &option,
                                                         QStyle::SC_SliderHandle, TrackBar);
  return handle.translated(TrackBar->geometry().topLeft());
}

TEST_F(EffectsPanelTest, NoHandleCoversAFrequency) {
  const char* const labels[kEqBands] = {"Label5",  "Label6",  "Label7",  "Label8",  "Label9",
                                        "Label11", "Label12", "Label13", "Label14", "Label15"};
  for (const char* name : labels) {
    const QLabel* label = Find<QLabel>(name);
    const QRect text = TextBox(label);
    for (int band = 0; band < kEqBands; ++band) {
      const QSlider* trackBar = TrackBar(QString("TrackBar%1").arg(band + 4));
      ASSERT_EQ(trackBar->value(), 5) << "the handles at their place on opening";
      EXPECT_FALSE(HandleBox(trackBar).intersects(text))
          << label->text().toStdString() << " under the handle of band " << band + 1;
    }
  }
}

}  // namespace
