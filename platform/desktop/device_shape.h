// A window's shape at the screen's own pixels on X11. Qt takes a widget's mask in logical
// pixels and scales it up for the X server: at a device pixel ratio of 2 a shape drawn from a
// 2x picture reaches the screen as a staircase of 2-pixel steps. The shape given here goes to
// the X server as it is, and again whenever the window is made anew.
#pragma once

#include <QRegion>

class QWidget;

// Shapes Window's top-level X window by DevicePixels (in the window's device pixels), now if
// it exists and at every later showing; the widget's own mask (in logical pixels) stays what
// Qt clips painting and input to. Does nothing on other platforms.
void ShapeAtDevicePixels(QWidget* Window, const QRegion& DevicePixels);
