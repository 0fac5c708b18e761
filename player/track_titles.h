// The loaded disc's titles (DiscTitles) as the player shows them for the track that plays.
#pragma once

#include <cstdint>
#include <string>

// What follows track n's number in the track lists: a blank and its title, or nothing for a
// track without one, so that a disc without titles shows its numbers alone.
std::string TitleAfterNumber(int32_t Track);

// Track n's performer: its own, else the disc's; empty when the disc names none.
std::string TrackPerformer(int32_t Track);

// The notification-area icon's tool tip: "Velora", and while a track with a title plays,
// "Velora - 03 Title - Performer" (without " - Performer" when there is none).
std::string NowPlayingToolTip();
