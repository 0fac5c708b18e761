// vis_velora's window on a display connection of its own, made and used in the runner
// thread: the title, the size hints, the close box, a back buffer of the window's size, and
// the frames drawn into it.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>

#include "plugins/vis_velora/fft_bars.h"
#include "plugins/vis_velora/scope_painter.h"
#include "plugins/vis_velora/vis_settings.h"

namespace vis_velora {

class ScopeWindow {
 public:
  // The window, mapped, beside the player's main window Parent where that is up to us; null
  // when no display can be opened (nothing stays open then).
  static std::unique_ptr<ScopeWindow> Open(const Settings& Choice, uintptr_t Parent);
  // Destroys the window and closes the connection.
  ~ScopeWindow();
  ScopeWindow(const ScopeWindow&) = delete;
  ScopeWindow& operator=(const ScopeWindow&) = delete;

  // The connection's file descriptor, for the host to watch.
  int Fd() const;
  // Handles every pending event; false once the user has closed the window.
  bool HandleEvents();
  // Takes a new frame of the module's waveformData, draws it and shows it.
  void Render(const unsigned char (&WaveformData)[2][576]);

 private:
  ScopeWindow(Display* Connection, const Settings& Choice, uintptr_t Parent);
  void Resize(int Width, int Height);
  // Draws the current frame into the back buffer and copies that to the window.
  void Show();

  Display* display_;
  int screen_;
  Settings settings_;
  ScopePainter painter_;
  Window window_ = 0;
  Pixmap backBuffer_ = 0;
  GC gc_ = nullptr;
  Atom deleteWindow_ = 0;
  int width_ = 0, height_ = 0;
  Waveform frame_{};
  SpectrumAnalyser analyser_;
  SpectrumBars bars_;
  BinLevels left_{}, right_{};
};

}  // namespace vis_velora
