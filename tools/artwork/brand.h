// The program icon and the About box's pictures.
#pragma once

#include <QImage>

namespace artwork {

// The star as an icon, Size x Size with a transparent ground.
QImage ProgramIcon(int size);

// 173 x 61: the star and the name.
QImage Logo();

// 42 x 197: a tall strip in the display's colours with the name running up it.
QImage Banner();

}  // namespace artwork
