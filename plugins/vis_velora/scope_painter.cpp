/*
 * Turns a frame of sample bytes and bar levels into batches of Xlib requests. SetScheme converts
 * the colours to pixel values beforehand, so it has to run before the first Paint. Paint clears
 * the target, divides it between the two panels and calls their painters. These queue rectangles
 * by colour in member vectors, and Fill sends a batch and empties its vector. Whatever is filled
 * later covers what came earlier, so the order of the Fill calls is the layering of the picture.
 */
#include "plugins/vis_velora/scope_painter.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace vis_velora {

namespace {

// XRectangle and XPoint hold 16-bit coordinates; an outsized value sticks at the limit instead of
// wrapping to the opposite side.
short Short(int Value) {
  return static_cast<short>(std::clamp(Value, -32768, 32767));
}
// A negative extent becomes 0 here; a plain cast would make it a huge unsigned one.
unsigned short Length(int Value) {
  return static_cast<unsigned short>(std::clamp(Value, 0, 65535));
}

XRectangle Rect(int X, int Y, int Width, int Height) {
  return {Short(X), Short(Y), Length(Width), Length(Height)};
}

// The bits of an 8-bit channel in a TrueColor pixel with the given mask.
unsigned long Channel(uint32_t Value8, unsigned long Mask) {
  // An empty mask has no lowest set bit: the shift would equal the width of the type, which is
  // undefined.
  if (Mask == 0) return 0;
  const int shift = std::countr_zero(Mask);
  const int bits = std::popcount(Mask);
  // Keeps the top bits of the channel when the mask is narrow: for mask 0xF800 (5 bits, shift 11),
  // 255 >> 3 is 31, and 31 << 11 is 0xF800. A 10-bit mask shifts the other way, 255 << 2 = 1020.
  const unsigned long value = bits >= 8 ? static_cast<unsigned long>(Value8) << (bits - 8)
                                        : static_cast<unsigned long>(Value8) >> (8 - bits);
  return (value << shift) & Mask;
}

}  // namespace

// Pixel values depend on the visual and colormap, so the target has to belong to a window that
// uses the screen's defaults.
ScopePainter::ScopePainter(Display* Connection, int ScreenNumber)
    : display_(Connection),
      visual_(XDefaultVisual(Connection, ScreenNumber)),
      colormap_(XDefaultColormap(Connection, ScreenNumber)) {}

unsigned long ScopePainter::PixelOf(uint32_t Rgb) {
  const uint32_t r = (Rgb >> 16) & 0xff, g = (Rgb >> 8) & 0xff, b = Rgb & 0xff;
  if (visual_->c_class == TrueColor) {
    return Channel(r, visual_->red_mask) | Channel(g, visual_->green_mask) |
           Channel(b, visual_->blue_mask);
  }
  XColor colour{};
  // XColor channels have 16 bits; 257 stretches 0..255 exactly over them, as 255 * 257 = 65535.
  colour.red = static_cast<unsigned short>(r * 257);
  colour.green = static_cast<unsigned short>(g * 257);
  colour.blue = static_cast<unsigned short>(b * 257);
  colour.flags = DoRed | DoGreen | DoBlue;
  // XAllocColor waits for the server's reply, a reason to convert colours in SetScheme and not for
  // each frame. It returns 0 when the colormap can't supply the colour.
  return XAllocColor(display_, colormap_, &colour) != 0 ? colour.pixel : XBlackPixel(display_, 0);
}

void ScopePainter::SetScheme(const ColourScheme& Scheme) {
  background_ = PixelOf(Scheme.background);
  panel_ = PixelOf(Scheme.panel);
  grid_ = PixelOf(Scheme.grid);
  axis_ = PixelOf(Scheme.axis);
  peak_ = PixelOf(Scheme.peak);
  unlit_ = PixelOf(Blend(Scheme.panel, Scheme.barLow, 0.14f));
  lines_ = {PixelOf(Scheme.left), PixelOf(Scheme.right)};
  glows_ = {PixelOf(Blend(Scheme.panel, Scheme.left, 0.3f)),
            PixelOf(Blend(Scheme.panel, Scheme.right, 0.3f))};
  for (int i = 0; i < kShades; ++i) {
    // Shade 0 has share 0 and shade 23 share 1. The halves meet between shade 11 (11 / 23 = 0.478,
    // so 0.957 of the first blend) and shade 12 (0.522, so 0.043 of the second).
    const float share = static_cast<float>(i) / (kShades - 1);
    shades_[i] = PixelOf(share < 0.5f ? Blend(Scheme.barLow, Scheme.barMid, share * 2)
                                      : Blend(Scheme.barMid, Scheme.barHigh, share * 2 - 1));
  }
}

void ScopePainter::Fill(Drawable Target, GC Context, unsigned long Pixel,
                        std::vector<XRectangle>& Rects) {
  if (Rects.empty()) return;
  XSetForeground(display_, Context, Pixel);
  XFillRectangles(display_, Target, Context, Rects.data(), static_cast<int>(Rects.size()));
  // Clearing keeps the capacity for the next frame and leaves the vector empty for the next
  // colour. Rectangles left in it would be drawn again in the wrong pixel.
  Rects.clear();
}

void ScopePainter::Paint(Drawable Target, GC Context, int Width, int Height, View Choice,
                         const Waveform& Frame, const SpectrumBars& Bars) {
  rects_.push_back(Rect(0, 0, Width, Height));
  Fill(Target, Context, background_, rects_);
  // A margin that shrinks with the window, so that a tiny window still shows something.
  const int margin = std::min({8, Width / 24, Height / 24});
  // A 480 by 300 window gets a margin of 8, the smallest of 8, 20 and 12, which leaves 464 by 284.
  const int inner = Width - 2 * margin;
  const int tall = Height - 2 * margin;
  if (inner < 1 || tall < 1) return;
  switch (Choice) {
    case View::Scope: PaintScope(Target, Context, {margin, margin, inner, tall}, Frame); break;
    case View::Spectrum: PaintBars(Target, Context, {margin, margin, inner, tall}, Bars); break;
    case View::ScopeAndSpectrum: {
      // The scope gets two fifths of what remains after the gap between the panels. With tall 284
      // and margin 8 that is 276 * 2 / 5 = 110 rows, and the bars get 166: they start at 16 + 110
      // = 126 and end at 292, 8 above the window's edge.
      const int scope = std::max(0, (tall - margin) * 2 / 5);
      const int bars = tall - margin - scope;
      if (scope >= 1) PaintScope(Target, Context, {margin, margin, inner, scope}, Frame);
      if (bars >= 1) {
        PaintBars(Target, Context, {margin, 2 * margin + scope, inner, bars}, Bars);
      }
      break;
    }
  }
}

void ScopePainter::PaintScope(Drawable Target, GC Context, Area Where, const Waveform& Frame) {
  rects_.push_back(Rect(Where.x, Where.y, Where.width, Where.height));
  Fill(Target, Context, panel_, rects_);
  // A faint grid of eight columns and four rows, the zero line a little brighter.
  for (int i = 1; i < 8; ++i) {
    rects_.push_back(Rect(Where.x + Where.width * i / 8, Where.y, 1, Where.height));
  }
  for (int i = 1; i < 4; ++i) {
    // The middle row is left to the zero line. ScopeRow may place that one row off Height / 2 (row
    // 54 against 55 for 110 rows), which would show as two lines side by side.
    if (i != 2) rects_.push_back(Rect(Where.x, Where.y + Where.height * i / 4, Where.width, 1));
  }
  Fill(Target, Context, grid_, rects_);
  rects_.push_back(Rect(Where.x, ScopeRow(0, Where.y, Where.height), Where.width, 1));
  Fill(Target, Context, axis_, rects_);

  // Right under left: each as a soft wide trace with a thin bright line on top, both kept
  // inside the panel.
  XRectangle clip = Rect(Where.x, Where.y, Where.width, Where.height);
  // The wide trace reaches a row beyond its points, and the most negative sample lies on the
  // panel's last row, so without the clip it would spill into the margin.
  XSetClipRectangles(display_, Context, 0, 0, &clip, 1, Unsorted);
  for (int channel = 1; channel >= 0; --channel) {
    points_.clear();
    for (int i = 0; i < kSampleCount; ++i) {
      // Dividing by kSampleCount - 1 puts the first sample on the panel's first column and sample
      // 287 exactly on its last.
      points_.push_back({Short(Where.x + i * (Where.width - 1) / (kSampleCount - 1)),
                         Short(ScopeRow(Frame[channel][i], Where.y, Where.height))});
    }
    const int count = static_cast<int>(points_.size());
    XSetForeground(display_, Context, glows_[channel]);
    XSetLineAttributes(display_, Context, 3, LineSolid, CapRound, JoinRound);
    XDrawLines(display_, Target, Context, points_.data(), count, CoordModeOrigin);
    XSetForeground(display_, Context, lines_[channel]);
    // Width 0 asks the server for its own thin line, one pixel wide and usually the fastest to
    // draw.
    XSetLineAttributes(display_, Context, 0, LineSolid, CapButt, JoinMiter);
    XDrawLines(display_, Target, Context, points_.data(), count, CoordModeOrigin);
  }
  // The clip stays in the GC, which later fills and the caller's copy may share; left set, it
  // would confine them to this panel.
  XSetClipMask(display_, Context, None);
}

void ScopePainter::PaintBars(Drawable Target, GC Context, Area Where, const SpectrumBars& Bars) {
  rects_.push_back(Rect(Where.x, Where.y, Where.width, Where.height));
  Fill(Target, Context, panel_, rects_);
  // One past the last row, so heights are subtracted from it directly.
  const int bottom = Where.y + Where.height;
  // A grid line every 12 dB.
  for (int db = -12; db > kFloorDb; db -= 12) {
    // For 166 rows, -12 dB has height 54 / 66 = 0.818 and lies 136 rows above the bottom.
    const int y = bottom - static_cast<int>(std::lround(HeightOf(static_cast<float>(db)) *
                                                        static_cast<float>(Where.height)));
    rects_.push_back(Rect(Where.x, y, Where.width, 1));
  }
  Fill(Target, Context, grid_, rects_);

  // Segments of three rows and a gap of one, when there is room for them.
  const bool segmented = Where.height >= 24;
  // A width of 464 gives slots of 11.6 and a gap of 2. Both edges are rounded from the index, not
  // summed up, so rounding errors don't accumulate: bar 0 covers columns 0 to 9, bar 1 columns 12
  // to 20.
  const float slot = static_cast<float>(Where.width) / kBandCount;
  const int gap = slot >= 4 ? std::max(1, static_cast<int>(slot / 5)) : 0;
  for (int i = 0; i < kBandCount; ++i) {
    const int left = Where.x + static_cast<int>(std::lround(static_cast<float>(i) * slot));
    const int right =
        Where.x + static_cast<int>(std::lround(static_cast<float>(i + 1) * slot)) - gap;
    // In a panel narrower than 40 pixels, neighbouring edges can round to the same column.
    if (right <= left) continue;
    const Bar& bar = Bars.Bars()[i];
    rects_.push_back(Rect(left, Where.y, right - left, Where.height));
    const int lit = static_cast<int>(std::lround(bar.Level * static_cast<float>(Where.height)));
    // Each shade is a band of rows of the area, so all bars share one gradient.
    for (int shade = 0; shade < kShades; ++shade) {
      // With 166 rows and level 0.5, lit is 83: shade 11 covers the rows from 76 to 83 above the
      // bottom, and shade 12 finds nothing left and ends the loop.
      const int low = bottom - Where.height * shade / kShades;
      const int high = std::max(bottom - Where.height * (shade + 1) / kShades, bottom - lit);
      if (high >= low) break;
      shadeRects_[shade].push_back(Rect(left, high, right - left, low - high));
    }
    if (segmented) {
      for (int y = bottom - 4; y >= Where.y; y -= 4)
        gaps_.push_back(Rect(left, y, right - left, 1));
    }
    if (bar.Peak > 0) {
      // The cap's two rows rest on top of the peak height. At a peak of 1 they would lie above the
      // panel, so they are held at its first row.
      const int cap =
          bottom - static_cast<int>(std::lround(bar.Peak * static_cast<float>(Where.height)));
      caps_.push_back(Rect(left, std::max(Where.y, cap - 2), right - left, 2));
    }
  }
  // The dim unlit columns, the lit shades over them, the gaps between segments, the caps.
  Fill(Target, Context, unlit_, rects_);
  // One batch per shade over all bars, so a frame needs at most kShades of these fills however
  // many bars are lit.
  for (int shade = 0; shade < kShades; ++shade) {
    Fill(Target, Context, shades_[shade], shadeRects_[shade]);
  }
  Fill(Target, Context, panel_, gaps_);
  Fill(Target, Context, peak_, caps_);
}

}  // namespace vis_velora
