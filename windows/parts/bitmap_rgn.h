// TBitmapRgn: turns a mask picture into the shape of the window that owns it. Every pixel of
// the mask that is not exactly the transparent colour belongs to the window; the rest is
// neither drawn nor clickable.
#pragma once

#include <QImage>
#include <QObject>
#include <QRegion>
#include <cstdint>
#include <optional>

class QWidget;

using TColor = uint32_t;  // 0x00BBGGRR
inline constexpr TColor clWhite = 0xFFFFFF;

class TBitmapRgn : public QObject {
 public:
  // The owner is the form to shape; an owner that is not a widget is never shaped.
  explicit TBitmapRgn(QObject* Owner);

  const QImage& Mask() const { return FMask; }
  void SetMask(const QImage& Value);

  TColor TransparentColor() const { return FTransparentColor; }
  void SetTransparentColor(TColor Value) { FTransparentColor = Value; }

  // The mask's pixels of any other colour than TransparentColor, in the mask's coordinates;
  // none when there is no such pixel.
  std::optional<QRegion> BuildRegion() const;

  // Shapes the owner by BuildRegion and gives it the mask's size, then lets the mask go, so
  // a second call changes nothing. Without a mask or a widget owner it does nothing.
  void ApplyRegion();

 private:
  QImage FMask;
  TColor FTransparentColor = 0;
  QWidget* FControl = nullptr;
};
