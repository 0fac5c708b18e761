/*
 * Ties each picture's file name to the function that draws it. Building the table draws nothing: a
 * picture is made anew whenever its render is called. Writing, checking and previewing all go
 * through this one table, so a picture added here reaches all three.
 */
#include "catalog.h"

#include "brand.h"
#include "glyphs.h"
#include "side_panels.h"
#include "star_picture.h"

namespace artwork {

const std::vector<Artwork>& Catalog() {
  // Built on the first call and shared afterwards, so the returned reference stays valid. File
  // names act as keys and must be unique: a second entry of the same name would overwrite the
  // first picture when written. The lambdas fix a size, as render takes no arguments.
  static const std::vector<Artwork> catalog = {
      {kStarFile, RenderStarPicture},
      {"bmpplay.png", PlayGlyph},
      {"bmppause.png", StopGlyph},
      {"button_reverse.png", ReverseGlyph},
      {"button_fast.png", FastGlyph},
      {"button_next.png", NextGlyph},
      {"button_previous.png", PreviousGlyph},
      {"button_minimize.png", MinimizeGlyph},
      {"button_tray.png", TrayGlyph},
      {"button_output.png", OutputGlyph},
      {"button_mode.png", ModeGlyph},
      {"button_track.png", TrackGlyph},
      {"button_velora.png", VeloraCaption},
      {"panel.png", RenderEffectsPanel},
      {"editor.png", RenderEditorPanel},
      {"button_close.png", CloseGlyph},
      {"button_minus.png", MinusGlyph},
      {"button_plus.png", PlusGlyph},
      {"button_gain_up.png", GainUpGlyph},
      {"button_gain_down.png", GainDownGlyph},
      {"button_reset.png", ResetGlyph},
      {"button_mixer.png", MixerGlyph},
      {"button_file.png", FileGlyph},
      {"mark_normal.png", NormalMark},
      {"mark_repeat.png", RepeatMark},
      {"mark_random.png", RandomMark},
      {"mark_track.png", TrackMark},
      {"mark_program.png", ProgramMark},
      {"velora.png", [] { return ProgramIcon(32); }},
      {"velora-256.png", [] { return ProgramIcon(256); }},
      {"logo.png", Logo},
      {"banner.png", Banner},
  };
  return catalog;
}

}  // namespace artwork
