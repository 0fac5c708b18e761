// Cover art as the cache keeps it: JPEG (baseline, progressive, grey, CMYK) and PNG pictures
// come out as PNG of their size; any other format, a picture over the side's bound and a
// progressive JPEG of too many scans come out as nothing.
#include "metadata/cover_picture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <functional>
#include <string>

#include "tests/support/hostile_replies.h"
#include "tests/support/musicbrainz_json.h"

namespace {

// Draws a gradient, encodes it in the format a row asks for and passes the bytes to CoverPng, then
// reads the result back with QImage. Rows with a valid size expect a PNG of that size whose
// corners kept their colours, and rows with an invalid size expect an empty array. The accepted
// pictures go up to 1200 pixels a side and the refused ones start at 1201, so the two groups pin
// the bound from both sides.
QByteArray Encoded(const QImage& picture, const char* format, bool progressive = false) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setProgressiveScanWrite(progressive);
  EXPECT_TRUE(writer.write(picture)) << format;
  return data;
}

QImage Gradient(int width, int height, QImage::Format format = QImage::Format_RGB32) {
  QImage picture(width, height, QImage::Format_RGB32);
  // Red grows with x and green with y, while blue stays at 90, so opposite corners differ clearly.
  // The last column stays just under 255: at width 40 it is 39 * 255 / 40 = 248.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      picture.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
  }
  return picture.convertToFormat(format);
}

struct PictureCase {
  const char* name;
  std::function<QByteArray()> reply;
  QSize kept;  // invalid: refused
};

class CoverPictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(CoverPictureTest, KeepsJpegAndPngWithinTheBoundsAlone) {
  const QByteArray png = CoverPng(GetParam().reply());
  // A default QSize is -1 by -1 and so not valid, which is how a row says that its reply must be
  // refused.
  if (!GetParam().kept.isValid()) {
    EXPECT_TRUE(png.isEmpty());
    return;
  }
  ASSERT_FALSE(png.isEmpty());
  ASSERT_TRUE(png.startsWith("\x89PNG"));
  const QImage picture = QImage::fromData(png, "PNG");
  EXPECT_EQ(picture.size(), GetParam().kept);
  // The colours survive: the top left corner is dark, the bottom right bright in red.
  EXPECT_LT(qRed(picture.pixel(0, 0)), 40);
  // The narrowest accepted picture is 40 wide and has 248 here, so the limit of 200 leaves room
  // for JPEG losses.
  EXPECT_GT(qRed(picture.pixel(picture.width() - 1, picture.height() - 1)), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, CoverPictureTest,
    testing::Values(
        PictureCase{"Png", [] { return Encoded(Gradient(250, 200), "png"); }, QSize(250, 200)},
        PictureCase{"PngWithText",
                    [] {
                      QImage picture = Gradient(40, 30);
                      picture.setText("Comment", QString(5000, 'x'));
                      return Encoded(picture, "png");
                    },
                    QSize(40, 30)},
        PictureCase{"Jpeg", [] { return Encoded(Gradient(250, 250), "jpeg"); }, QSize(250, 250)},
        PictureCase{"ProgressiveJpeg", [] { return Encoded(Gradient(300, 120), "jpeg", true); },
                    QSize(300, 120)},
        PictureCase{"LargestJpeg", [] { return Encoded(Gradient(1200, 1200), "jpeg", true); },
                    QSize(1200, 1200)},
        PictureCase{"JpegOneTooWide", [] { return Encoded(Gradient(1201, 10), "jpeg"); }, QSize()},
        PictureCase{"PngOneTooHigh", [] { return Encoded(Gradient(10, 1201), "png"); }, QSize()},
        PictureCase{"Bmp", [] { return Encoded(Gradient(25, 25), "bmp"); }, QSize()},
        PictureCase{"Svg", [] { return SvgShowingFile("/dev/ptmx"); }, QSize()},
        PictureCase{"Svgz", [] { return SvgzBomb(4096); }, QSize()},
        PictureCase{"ScanBomb", [] { return ScanBombJpeg(64, 64 * 1024); }, QSize()},
        PictureCase{"JpegCutShort",
                    [] {
                      const QByteArray jpeg = Encoded(Gradient(250, 250), "jpeg");
                      return jpeg.left(20);
                    },
                    QSize()},
        PictureCase{"PngChunkPastTheEnd",
                    [] {
                      QByteArray png = Encoded(Gradient(25, 25), "png");
                      // The eight signature bytes come first, so this is the top byte of a
                      // big-endian length: 13 becomes 0x7F00000D, over two thousand million bytes.
                      png[8] = '\x7F';  // IHDR's length
                      return png;
                    },
                    QSize()},
        PictureCase{"Empty", [] { return QByteArray(); }, QSize()}),
    [](const auto& param) { return std::string(param.param.name); });

// A grey JPEG, and the made-up cover of the lookup's tests, are pictures too.
TEST(CoverPictureGreyTest, GreyJpegComesOutInGrey) {
  const QImage grey = Gradient(64, 48, QImage::Format_Grayscale8);
  const QImage picture = QImage::fromData(CoverPng(Encoded(grey, "jpeg")), "PNG");
  ASSERT_EQ(picture.size(), QSize(64, 48));
  // In colour this corner would have red 251 and green 249, so equal values show that the grey
  // survived.
  const QRgb corner = picture.pixel(63, 47);
  EXPECT_EQ(qRed(corner), qGreen(corner));
  EXPECT_FALSE(CoverPng(MadeUpCover()).isEmpty());
}

}  // namespace
