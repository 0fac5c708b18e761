// The loaded disc's titles as the player shows them (DiscTitles): the disc's CD-Text first, and
// what the MusicBrainz web service knows of the disc for everything the CD-Text leaves empty,
// from the title cache at once or from the service when it answers.
#pragma once

#include <cstdint>

#include "cdrom/cd_rom.h"
#include "cdrom/cd_text.h"
#include "player/track_table.h"

// Makes the lookup that completes the titles; from then on every loaded disc is looked up in
// the cache, and, with LookUpTitles on, asked for at the service when the cache does not know
// it. Until then, and after EndTitleLookup, discs show their CD-Text alone. User-interface
// thread, which must run its event loop for the answers to come.
void StartTitleLookup();
void EndTitleLookup();

// Sets DiscTitles for the disc just loaded (Tracks) from its table of contents and its CD-Text
// (by the disc's own track numbers, each entry's TocNumber).
void ShowDiscTitles(const TTocData& Toc, const TCdText& Text);

// The user switched LookUpTitles off: the lookup under way ends, and nothing it would have
// found is kept or shown.
void CancelTitleLookup();

// The service has been asked for the loaded disc's titles and has not answered yet.
bool TitleLookupPending();
