// The loaded disc's titles (DiscTitles) as the player shows them for the track that plays.
#pragma once

#include <cstdint>
#include <string>

// Track n's performer: its own, else the disc's; empty when the disc names none.
std::string TrackPerformer(int32_t Track);

// The notification-area icon's tool tip: "Velora", and while a track with a title plays,
// "Velora - 03 Title - Performer" (without " - Performer" when there is none).
std::string NowPlayingToolTip();
