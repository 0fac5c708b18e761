// The colours of Velora's artwork: a cool silver star with a dark glass display.
#pragma once

#include <QColor>

namespace artwork {

// The star's outer line; also what its edge is smoothed against, so no light halo shows
// once the window is cut to the figure.
inline const QColor kOutline{0x3f, 0x4a, 0x57};
inline const QColor kRimLight{0xf1, 0xf4, 0xf8};
inline const QColor kRimDark{0x74, 0x80, 0x8e};
inline const QColor kFaceHigh{0xee, 0xf2, 0xf6};
inline const QColor kFaceMid{0xcd, 0xd5, 0xde};
inline const QColor kFaceLow{0xa3, 0xae, 0xbb};
inline const QColor kAccent{0x2f, 0x8f, 0xcf};
inline const QColor kDisplayTop{0x13, 0x1b, 0x25};
inline const QColor kDisplayBottom{0x22, 0x2e, 0x3c};
// Text and glyphs shown on the display; the window gives its time and track labels this colour.
inline const QColor kDisplayInk{0xcf, 0xe8, 0xfa};
// Glyphs on the metal and the menu marks.
inline const QColor kInk{0x26, 0x31, 0x3d};

}  // namespace artwork
