// The windows' pictures at the screen's device pixel ratio, and fonts that keep texts whole.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>

#include "windows/parts/fitted_font.h"
#include "windows/parts/pictures.h"

namespace {

struct RatioCase {
  qreal screen;
  qreal drawn;  // the ratio of the picture taken
};

class PictureRatios : public testing::TestWithParam<RatioCase> {};

TEST_P(PictureRatios, TakeTheDrawingNearestAboveTheScreensRatio) {
  const QImage picture = PictureAt(":/images/star.png", GetParam().screen);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.devicePixelRatio(), GetParam().drawn);
  // Always the star's 210 x 210 logical pixels, drawn at that many pixels each.
  EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(210, 210));
  EXPECT_EQ(picture.width(), qRound(210 * GetParam().drawn));
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureRatios,
                         testing::Values(RatioCase{1, 1}, RatioCase{1.25, 1.5}, RatioCase{1.5, 1.5},
                                         RatioCase{1.75, 2}, RatioCase{2, 2}, RatioCase{2.5, 3},
                                         RatioCase{3, 3}, RatioCase{4, 3}));

TEST(FittedFont, AFontThatFitsStaysAndAWiderOneShrinksUntilItFits) {
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  const int width = QFontMetrics(font).horizontalAdvance("00:00");
  EXPECT_EQ(FittedFont(font, "00:00", width), font);

  QFont wide = font;
  wide.setPixelSize(16);
  const QFont fitted = FittedFont(wide, "00:00", width);
  EXPECT_LT(fitted.pixelSize(), 16);
  EXPECT_LE(QFontMetrics(fitted).horizontalAdvance("00:00"), width);
}

TEST(FittedFont, NeverBelowSixPixels) {
  QFont font("Liberation Sans");
  font.setPixelSize(11);
  EXPECT_EQ(FittedFont(font, "00:00", 1).pixelSize(), 6);
}

}  // namespace
