// The calls the player offers a plug-in module (the host table of sdk/velora_vis.h).
#pragma once

#include "platform/dynamic_library.h"

// Hands the host table to a library just loaded for a run or a configuration, when it asks
// for it (its optional export veloraVisSetHost).
void OfferVisHost(platform::HMODULE Library);
