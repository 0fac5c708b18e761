// Words drawn as outlines of Liberation Sans, so they come out the same on every machine
// that has the font, whatever its hinting settings.
#pragma once

#include <QPainterPath>
#include <QString>

namespace artwork {

// False when Liberation Sans is missing and another font would stand in for it.
bool LetteringFontAvailable();

// The outline of Text in bold Liberation Sans, Height pixels from baseline to cap top,
// starting at (0, 0) on its baseline.
QPainterPath Lettering(const QString& text, double capHeight);

}  // namespace artwork
