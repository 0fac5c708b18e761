// The program icon and the About box's pictures.
#pragma once

#include <QImage>

namespace artwork {

// The star as an icon, Size x Size with a transparent ground.
QImage ProgramIcon(int size);

// The same star as a scalable icon (SVG) in a square of Size units; false when File cannot be
// written.
bool WriteScalableProgramIcon(const QString& file, int size);

// 173 x 61: the star and the name.
QImage Logo();

// 42 x 197: a tall strip in the display's colours with the name running up it.
QImage Banner();

}  // namespace artwork
