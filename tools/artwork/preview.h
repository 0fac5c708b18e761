// The main window's face as it will look: the star, the glyphs on their buttons and sample
// texts in the labels, enlarged three times. For judging the artwork by eye.
#pragma once

#include <QImage>

namespace artwork {

QImage Preview();

}  // namespace artwork
