/*
 * Holds the fixed layout that the star picture is drawn from and checked against: a table of
 * controls, the rectangle of the display and the outline of the figure. The outline is computed,
 * not stored: Corner places points alternately on an outer and an inner circle, Towards finds
 * where each rounding begins and ends, and StarOutline joins them into one closed path. All
 * coordinates are window pixels with y growing downwards, so moving a control means changing its
 * row here.
 */
#include "star_geometry.h"

#include <QLineF>
#include <cmath>
#include <numbers>

namespace artwork {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<Control>& Controls() {
  static const std::vector<Control> controls = {
      {"SpeedButton1 (Play/stop)", {100, 160, 16, 16}, Control::Kind::MetalButton, "bmpplay.png"},
      {"SpeedButton2 (Reverse)",
       {56, 142, 16, 16},
       Control::Kind::MetalButton,
       "button_reverse.png"},
      {"SpeedButton3 (Fast)", {145, 140, 16, 16}, Control::Kind::MetalButton, "button_fast.png"},
      {"SpeedButton4 (Next track)",
       {158, 95, 16, 16},
       Control::Kind::MetalButton,
       "button_next.png"},
      {"SpeedButton5 (Previous track)",
       {36, 101, 16, 16},
       Control::Kind::MetalButton,
       "button_previous.png"},
      {"SpeedButton6 (Minimize)",
       {56, 56, 16, 16},
       Control::Kind::MetalButton,
       "button_minimize.png"},
      {"SpeedButton7 (Open/close tray)",
       {94, 38, 16, 16},
       Control::Kind::MetalButton,
       "button_tray.png"},
      {"SpeedButton8 (Output option)",
       {138, 53, 16, 16},
       Control::Kind::MetalButton,
       "button_output.png"},
      {"SpeedButton9 (Playback mode)",
       {76, 93, 16, 16},
       Control::Kind::DisplayButton,
       "button_mode.png"},
      {"SpeedButton10 (Select track)",
       {122, 93, 16, 16},
       Control::Kind::DisplayButton,
       "button_track.png"},
      {"SpeedButton11 (Velora)",
       {74, 117, 65, 16},
       Control::Kind::DisplayButton,
       "button_velora.png"},
      {"Label1 (time)", {71, 80, 27, 13}, Control::Kind::Label, "74:00"},
      {"Label2 (track)", {112, 80, 29, 13}, Control::Kind::Label, "01/99"},
  };
  return controls;
}

namespace {

constexpr QPointF kCentre{105, 105};
constexpr int kPoints = 8;
constexpr double kTipRadius = 103.5;
constexpr double kValleyRadius = 72;
// How far from each corner the rounding starts, along both edges.
constexpr double kTipRounding = 15;
// An edge from tip to valley is about 46 long. The two roundings take 15 + 9 = 24 of it and leave
// a straight piece; if they grew past the edge's length, neighbouring curves would overlap.
constexpr double kValleyRounding = 9;

// Even indices are tips, odd ones valleys, clockwise in steps of 22.5 degrees: index 0 is (105,
// 1.5) and index 4 is (208.5, 105).
QPointF Corner(int index) {
  // The first point looks straight up, at the tray button.
  const double angle = -std::numbers::pi / 2 + index * std::numbers::pi / kPoints;
  const double radius = index % 2 == 0 ? kTipRadius : kValleyRadius;
  return kCentre + QPointF(std::cos(angle), std::sin(angle)) * radius;
}

// Keeps the direction and changes only the length, so the two points must differ.
QPointF Towards(QPointF from, QPointF to, double distance) {
  QLineF line(from, to);
  line.setLength(distance);
  return line.p2();
}

}  // namespace

QPainterPath StarOutline() {
  constexpr int corners = 2 * kPoints;
  QPainterPath path;
  // Runs one step past the last corner. Step 0 only sets the start, just after the top tip; step
  // 16 comes back to that tip and draws its curve. Without it the closing line would cut the tip
  // off.
  for (int i = 0; i <= corners; ++i) {
    const QPointF corner = Corner(i % corners);
    const double rounding = i % 2 == 0 ? kTipRounding : kValleyRounding;
    // Adding corners before the remainder keeps the index from going negative: for i = 0 the
    // previous corner is 15.
    const QPointF in = Towards(corner, Corner((i + corners - 1) % corners), rounding);
    const QPointF out = Towards(corner, Corner((i + 1) % corners), rounding);
    if (i == 0) {
      path.moveTo(out);
    } else {
      path.lineTo(in);
      path.quadTo(corner, out);
    }
  }
  path.closeSubpath();
  return path;
}

QRectF DisplayRect() {
  return QRectF(65, 75, 82, 63);
}

}  // namespace artwork
