// Where things are on the main window's star picture (window coordinates, 210 x 210).
#pragma once

#include <QPainterPath>
#include <QRect>
#include <vector>

namespace artwork {

inline constexpr int kStarSize = 210;

// A control of the main window that sits on the picture and must lie inside the figure.
struct Control {
  enum class Kind { MetalButton, DisplayButton, Label };
  const char* name;
  QRect rect;
  Kind kind;
  const char* picture;  // the file of the button's picture; a sample text for a label
};

// The eleven buttons and the two labels, at their places in the main window.
const std::vector<Control>& Controls();

// The eight-pointed star with rounded tips and valleys; a point behind each outer button.
QPainterPath StarOutline();

// The dark panel in the middle that holds the two labels and the central buttons.
QRectF DisplayRect();
inline constexpr double kDisplayRadius = 12;

}  // namespace artwork
