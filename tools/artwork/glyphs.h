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

// The side panels' buttons: Close on the metal; the others, 16 x 16 on the glass (the mixer's
// 16 x 14).
QImage CloseGlyph();
QImage MinusGlyph();
QImage PlusGlyph();
QImage GainUpGlyph();
QImage GainDownGlyph();
QImage ResetGlyph();
QImage MixerGlyph();
QImage FileGlyph();

// 12 x 12 marks of the menu items.
QImage NormalMark();
QImage RepeatMark();
QImage RandomMark();
QImage TrackMark();
QImage ProgramMark();

}  // namespace artwork
