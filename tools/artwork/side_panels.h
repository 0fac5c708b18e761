// The side windows' pictures, which are also their masks: a silver plate with a tab holding
// the close button and the window's name, dark glasses where the controls stand, transparent
// outside.
#pragma once

#include <QImage>

namespace artwork {

// The effects panel, 405 x 167.
QImage RenderEffectsPanel();

// The program editor, 245 x 167.
QImage RenderEditorPanel();

}  // namespace artwork
