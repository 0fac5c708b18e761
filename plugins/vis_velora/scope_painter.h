// Draws one frame of vis_velora (the oscilloscope, the bars, or both) with Xlib calls into a
// drawable of the window's size, normally the window's back buffer.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <vector>

#include "plugins/vis_velora/colour_schemes.h"
#include "plugins/vis_velora/fft_bars.h"
#include "plugins/vis_velora/samples.h"
#include "plugins/vis_velora/vis_settings.h"

namespace vis_velora {

// The two channels' bytes of one frame, left then right.
using Waveform = std::array<std::array<unsigned char, kSampleCount>, 2>;

class ScopePainter {
 public:
  ScopePainter(Display* Connection, int ScreenNumber);
  ScopePainter(const ScopePainter&) = delete;
  ScopePainter& operator=(const ScopePainter&) = delete;

  void SetScheme(const ColourScheme& Scheme);
  unsigned long Background() const { return background_; }

  void Paint(Drawable Target, GC Context, int Width, int Height, View Choice, const Waveform& Frame,
             const SpectrumBars& Bars);

 private:
  struct Area {
    int x, y, width, height;
  };
  static constexpr int kShades = 24;

  unsigned long PixelOf(uint32_t Rgb);
  void PaintScope(Drawable Target, GC Context, Area Where, const Waveform& Frame);
  void PaintBars(Drawable Target, GC Context, Area Where, const SpectrumBars& Bars);
  void Fill(Drawable Target, GC Context, unsigned long Pixel, std::vector<XRectangle>& Rects);

  Display* display_;
  Visual* visual_;
  Colormap colormap_;
  unsigned long background_ = 0, panel_ = 0, grid_ = 0, axis_ = 0, peak_ = 0, unlit_ = 0;
  std::array<unsigned long, 2> lines_{}, glows_{};
  std::array<unsigned long, kShades> shades_{};
  // Kept between frames so that a frame allocates nothing.
  std::array<std::vector<XRectangle>, kShades> shadeRects_;
  std::vector<XRectangle> rects_, gaps_, caps_;
  std::vector<XPoint> points_;
};

}  // namespace vis_velora
