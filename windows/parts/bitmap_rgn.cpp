#include "windows/parts/bitmap_rgn.h"

#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/desktop/device_shape.h"

TBitmapRgn::TBitmapRgn(QObject* Owner) : QObject(Owner), FControl(qobject_cast<QWidget*>(Owner)) {}

void TBitmapRgn::SetMask(const QImage& Value) {
  FMask = Value.copy();
}

// The figure is collected row by row as maximal horizontal runs; rows whose runs are the same
// are merged into one band. That is the banded form QRegion keeps, so it is handed over in
// one piece instead of being united strip by strip (which costs a merge per strip).
std::optional<QRegion> TBitmapRgn::BuildRegion() const {
  if (FMask.isNull()) return std::nullopt;
  const bool byAlpha = FMask.hasAlphaChannel();
  const QImage pixels =
      FMask.convertToFormat(byAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const QRgb transparent = qRgb(static_cast<int>(FTransparentColor & 0xFF),
                                static_cast<int>((FTransparentColor >> 8) & 0xFF),
                                static_cast<int>((FTransparentColor >> 16) & 0xFF)) &
                           RGB_MASK;
  const auto outside = [&](QRgb Pixel) {
    return byAlpha ? qAlpha(Pixel) < kMaskAlpha : (Pixel & RGB_MASK) == transparent;
  };
  const int width = pixels.width();
  const int height = pixels.height();

  std::vector<QRect> rects;
  std::vector<QRect> band;  // the band being grown: the runs of its rows, their tops and heights
  std::vector<QRect> row;
  auto closeBand = [&] {
    rects.insert(rects.end(), band.begin(), band.end());
    band.clear();
  };
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    row.clear();
    for (int x = 0; x < width;) {
      if (outside(line[x])) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && !outside(line[x]))
        ++x;
      row.emplace_back(start, y, x - start, 1);
    }
    const bool sameRuns =
        !band.empty() && band.back().bottom() == y - 1 && band.size() == row.size() &&
        std::equal(band.begin(), band.end(), row.begin(), [](const QRect& a, const QRect& b) {
          return a.left() == b.left() && a.width() == b.width();
        });
    if (sameRuns) {
      for (QRect& rect : band)
        rect.setBottom(y);
      continue;
    }
    closeBand();
    band = row;
  }
  closeBand();

  if (rects.empty()) return std::nullopt;
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

namespace {

// The logical pixels that hold any device pixel of Region: painting is clipped to the shape in
// logical pixels, and a shape rounded inwards would cut the picture's outermost pixels off.
QRegion LogicalRegion(const QRegion& Region, qreal Ratio) {
  QRegion logical;
  for (const QRect& rect : Region) {
    logical += QRect(QPoint(static_cast<int>(std::floor(rect.left() / Ratio)),
                            static_cast<int>(std::floor(rect.top() / Ratio))),
                     QPoint(static_cast<int>(std::ceil((rect.right() + 1) / Ratio)) - 1,
                            static_cast<int>(std::ceil((rect.bottom() + 1) / Ratio)) - 1));
  }
  return logical;
}

}  // namespace

void TBitmapRgn::ApplyRegion() {
  if (FMask.isNull() || FControl == nullptr) return;
  if (const std::optional<QRegion> region = BuildRegion()) {
    const qreal ratio = FMask.devicePixelRatio();
    FControl->setMask(ratio == 1 ? *region : LogicalRegion(*region, ratio));
    FControl->resize(FMask.deviceIndependentSize().toSize());
    // The logical shape scaled up would cut the edge in steps of the ratio.
    if (ratio != 1) ShapeAtDevicePixels(FControl, *region);
  }
  FMask = QImage();
}
