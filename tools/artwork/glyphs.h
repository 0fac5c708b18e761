// The button pictures and the menu marks: small symbols on a transparent ground.
#pragma once

#include <QImage>

namespace artwork {

// 16 x 16 glyphs of the buttons on the metal.
QImage PlayGlyph();
QImage StopGlyph();
QImage ReverseGlyph();
QImage FastGlyph();
QImage NextGlyph();
QImage PreviousGlyph();
QImage MinimizeGlyph();
QImage TrayGlyph();
QImage OutputGlyph();

// 16 x 16 glyphs of the buttons on the display, and the 65 x 16 caption of the menu button.
QImage ModeGlyph();
QImage TrackGlyph();
QImage VeloraCaption();

// 12 x 12 marks of the menu items.
QImage NormalMark();
QImage RepeatMark();
QImage RandomMark();
QImage TrackMark();
QImage ProgramMark();

}  // namespace artwork
