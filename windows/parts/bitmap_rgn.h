// TBitmapRgn: turns a mask picture into the shape of the window that owns it. Every pixel of
// the mask that is not exactly the transparent colour belongs to the window; the rest is
// neither drawn nor clickable. A mask with an alpha channel is cut by its alpha instead: the
// pixels at least half opaque belong to the window, which draws the picture's smoothed edge
// over the desktop where a compositor blends it.
#pragma once

#include <QImage>
#include <QObject>
#include <QRegion>
#include <cstdint>
#include <optional>

class QWidget;

using TColor = uint32_t;  // 0x00BBGGRR
inline constexpr TColor clWhite = 0xFFFFFF;

// The pixels of a mask with alpha below this are outside the window.
inline constexpr int kMaskAlpha = 128;

class TBitmapRgn : public QObject {
 public:
  // The owner is the form to shape; an owner that is not a widget is never shaped.
  explicit TBitmapRgn(QObject* Owner);

  const QImage& Mask() const { return FMask; }
  void SetMask(const QImage& Value);

  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor Value) { FTransparentColor = Value; }

  // The mask's pixels of any other colour than TransparentColor (or at least half opaque), in
  // the mask's own pixels; none when there is no such pixel.
  std::optional<QRegion> BuildRegion() const;

  // Shapes the owner by BuildRegion and gives it the mask's size, both in the owner's logical
  // pixels (a mask drawn at device pixel ratio 2 has twice as many), then lets the mask go,
  // so a second call changes nothing. Without a mask or a widget owner it does nothing.
  void ApplyRegion();

 private:
  QImage FMask;
  TColor FTransparentColor = 0;
  QWidget* FControl = nullptr;
};
