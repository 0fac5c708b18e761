// vis_velora's settings dialog, modal, on a display connection of its own in the player's
// user-interface thread.
#pragma once

#include <cstdint>
#include <optional>

#include "plugins/vis_velora/vis_settings.h"
#include "sdk/velora_vis.h"

namespace vis_velora {

// Shows Current until the user closes the dialog, transient for Parent when that is not 0.
// Calls Host->ProcessHostEvents about every 20 ms while open, when Host is set. The chosen
// settings after OK (or Return); nothing after Cancel, Escape or the close box, or when no
// display can be opened.
std::optional<Settings> RunConfigDialog(const Settings& Current, uintptr_t Parent,
                                        const veloraVisHost* Host);

}  // namespace vis_velora
