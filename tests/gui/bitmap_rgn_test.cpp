// TBitmapRgn: the window's figure is exactly the mask's pixels of another colour than the
// transparent one (or, in a mask with alpha, its pixels at least half opaque), and the shape
// is applied once.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "windows/parts/bitmap_rgn.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// A mask drawn as text: '#' black, '.' white, 'r' pure red, 'b' pure blue, 'w' almost white.
QImage Drawn(const std::vector<std::string>& Rows) {
  QImage image(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()),
               QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      switch (Rows[y][x]) {
        case '#': image.setPixel(x, y, qRgb(0, 0, 0)); break;
        case '.': image.setPixel(x, y, qRgb(255, 255, 255)); break;
        case 'r': image.setPixel(x, y, qRgb(255, 0, 0)); break;
        case 'b': image.setPixel(x, y, qRgb(0, 0, 255)); break;
        case 'w': image.setPixel(x, y, qRgb(255, 255, 254)); break;
      }
    }
  }
  return image;
}

Pixels Marked(const std::vector<std::string>& Rows, const std::string& Figure) {
  Pixels pixels;
  for (int y = 0; y < static_cast<int>(Rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(Rows[y].size()); ++x)
      if (Figure.find(Rows[y][x]) != std::string::npos) pixels.emplace(x, y);
  return pixels;
}

// The pixels a region holds, looked for over the mask and one pixel around it.
Pixels Inside(const QRegion& Region, const QSize& Size) {
  Pixels pixels;
  for (int y = -1; y <= Size.height(); ++y)
    for (int x = -1; x <= Size.width(); ++x)
      if (Region.contains(QPoint(x, y))) pixels.emplace(x, y);
  return pixels;
}

// The same figure united pixel by pixel: a region Qt built itself, to check that ours holds
// together under region arithmetic as well.
QRegion United(const Pixels& Figure) {
  QRegion region;
  for (const auto& [x, y] : Figure)
    region += QRect(x, y, 1, 1);
  return region;
}

struct RegionCase {
  const char* name;
  std::vector<std::string> rows;
  TColor transparent;
  std::string figure;  // the letters of the mask that belong to the window
};

void PrintTo(const RegionCase& Case, std::ostream* Out) {
  *Out << Case.name;
}

class BuildRegionCases : public testing::TestWithParam<RegionCase> {};

TEST_P(BuildRegionCases, HoldsExactlyThePixelsOfAnotherColour) {
  const RegionCase& c = GetParam();
  TBitmapRgn rgn(nullptr);
  rgn.SetMask(Drawn(c.rows));
  rgn.SetTransparentColor(c.transparent);
  const std::optional<QRegion> region = rgn.BuildRegion();
  ASSERT_TRUE(region.has_value());
  const Pixels expected = Marked(c.rows, c.figure);
  EXPECT_EQ(Inside(*region, rgn.Mask().size()), expected);
  EXPECT_TRUE(region->xored(United(expected)).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Masks, BuildRegionCases,
    testing::Values(
        // Column 0: opaque rows 0-4, white 5-9, opaque 10 to the bottom row: two strips.
        RegionCase{"TwoRunsInAColumnTheSecondToTheBottom",
                   {"#..", "#..", "#..", "#..", "#..", "...", "...", "...", "...", "...", "#..",
                    "#..", "#.."},
                   clWhite,
                   "#"},
        RegionCase{"OnePixelInTheLastRow", {"....", "....", "....", "...#"}, clWhite, "#"},
        RegionCase{"AllWhiteColumnAddsNothing", {"#.#", "#.#", "##."}, clWhite, "#"},
        // Rows that repeat merge into one band; a change below starts the next.
        RegionCase{"BandsOfEqualAndDifferentRows",
                   {"##..##", "##..##", "######", "..##..", "..##..", "##..##"},
                   clWhite,
                   "#"},
        // Only the exact colour is outside: an almost white pixel belongs to the window.
        RegionCase{"AlmostWhiteIsInside", {"w.", ".#"}, clWhite, "w#"},
        // 0x00BBGGRR: 0x0000FF is pure red, so red is outside and blue stays.
        RegionCase{"RedAsTransparentColour", {"rb.", "rrb", "#r."}, 0x0000FF, "b.#"},
        RegionCase{"BlackByDefault", {"#.#", "..#"}, 0, "."}),
    [](const testing::TestParamInfo<RegionCase>& Case) { return std::string(Case.param.name); });

TEST(BitmapRgn, ScatteredFigureMatchesPixelByPixel) {
  std::mt19937 random(20);
  std::vector<std::string> rows(37, std::string(41, '.'));
  for (std::string& row : rows)
    for (char& pixel : row)
      pixel = random() % 3 == 0 ? '.' : '#';
  TBitmapRgn rgn(nullptr);
  rgn.SetMask(Drawn(rows));
  rgn.SetTransparentColor(clWhite);
  const std::optional<QRegion> region = rgn.BuildRegion();
  ASSERT_TRUE(region.has_value());
  const Pixels expected = Marked(rows, "#");
  EXPECT_EQ(Inside(*region, rgn.Mask().size()), expected);
  EXPECT_TRUE(region->xored(United(expected)).isEmpty());
}

TEST(BitmapRgn, NoRegionFromAnEmptyOrAllTransparentMask) {
  TBitmapRgn rgn(nullptr);
  rgn.SetTransparentColor(clWhite);
  EXPECT_FALSE(rgn.BuildRegion().has_value());
  rgn.SetMask(Drawn({"...", "..."}));
  EXPECT_FALSE(rgn.BuildRegion().has_value());
}

TEST(BitmapRgn, SetMaskKeepsACopy) {
  QImage mask = Drawn({"#.", ".#"});
  TBitmapRgn rgn(nullptr);
  rgn.SetMask(mask);
  mask.fill(Qt::white);
  EXPECT_EQ(rgn.Mask().pixel(0, 0), qRgb(0, 0, 0));
}

TEST(BitmapRgn, ApplyRegionShapesAndSizesTheOwnerOnce) {
  QWidget form;
  form.resize(214, 213);
  auto* rgn = new TBitmapRgn(&form);
  rgn->SetTransparentColor(clWhite);
  const std::vector<std::string> rows = {".##.", "####", ".##.", ".#.."};
  rgn->SetMask(Drawn(rows));

  rgn->ApplyRegion();
  EXPECT_EQ(form.size(), QSize(4, 4));
  EXPECT_EQ(Inside(form.mask(), QSize(4, 4)), Marked(rows, "#"));
  EXPECT_TRUE(rgn->Mask().isNull());

  // Shown again (say after a restore): no second shape and no second resize.
  form.resize(30, 20);
  rgn->ApplyRegion();
  EXPECT_EQ(form.size(), QSize(30, 20));
  EXPECT_EQ(Inside(form.mask(), QSize(4, 4)), Marked(rows, "#"));
}

TEST(BitmapRgn, AllTransparentMaskLeavesTheWindowAsDesignedAndIsDiscarded) {
  QWidget form;
  form.resize(214, 213);
  auto* rgn = new TBitmapRgn(&form);
  rgn->SetTransparentColor(clWhite);
  rgn->SetMask(Drawn({"..", ".."}));
  rgn->ApplyRegion();
  EXPECT_EQ(form.size(), QSize(214, 213));
  EXPECT_TRUE(form.mask().isEmpty());
  EXPECT_TRUE(rgn->Mask().isNull());
}

TEST(BitmapRgn, ApplyRegionWithoutAWidgetOwnerDoesNothing) {
  QObject owner;
  auto* rgn = new TBitmapRgn(&owner);
  rgn->SetTransparentColor(clWhite);
  rgn->SetMask(Drawn({"#.", ".#"}));
  rgn->ApplyRegion();
  EXPECT_FALSE(rgn->Mask().isNull());
}

}  // namespace

namespace {

// A mask with alpha drawn as text: '#' opaque, '+' at the mask's threshold (128), '-' just
// under it (127), '.' clear. Every pixel is white: with alpha, the colour plays no part.
QImage DrawnWithAlpha(const std::vector<std::string>& Rows, qreal Ratio = 1) {
  QImage image(static_cast<int>(Rows[0].size()), static_cast<int>(Rows.size()),
               QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int alpha = Rows[y][x] == '#'   ? 255
                        : Rows[y][x] == '+' ? 128
                        : Rows[y][x] == '-' ? 127
                                            : 0;
      image.setPixel(x, y, qRgba(255, 255, 255, alpha));
    }
  }
  image.setDevicePixelRatio(Ratio);
  return image;
}

}  // namespace

TEST(BitmapRgn, AMaskWithAlphaHoldsThePixelsAtLeastHalfOpaque) {
  const std::vector<std::string> rows = {"#+-.", "..+#", "-.#."};
  TBitmapRgn rgn(nullptr);
  rgn.SetTransparentColor(clWhite);
  rgn.SetMask(DrawnWithAlpha(rows));
  const std::optional<QRegion> region = rgn.BuildRegion();
  ASSERT_TRUE(region.has_value());
  EXPECT_EQ(Inside(*region, QSize(4, 3)), Marked(rows, "#+"));
}

// A mask drawn at device pixel ratio 2 shapes the window in its logical pixels, with every
// logical pixel that holds a device pixel of the figure: rounded inwards, the picture's
// outermost pixels would be cut off.
TEST(BitmapRgn, AMaskAtRatioTwoShapesTheLogicalPixelsHoldingTheFigure) {
  const std::vector<std::string> rows = {
      "........",
      ".#......",
      "..####..",
      "..####..",
  };
  QWidget form;
  auto* rgn = new TBitmapRgn(&form);
  rgn->SetMask(DrawnWithAlpha(rows, 2));
  rgn->ApplyRegion();
  EXPECT_EQ(form.size(), QSize(4, 2));
  EXPECT_EQ(Inside(form.mask(), QSize(4, 2)), (Pixels{{0, 0}, {1, 1}, {2, 1}}));
}
