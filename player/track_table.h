// The audio tracks of the loaded disc. Track n (from 1) is entry n, whatever number the disc
// gives it; the player names tracks only by this position.
#pragma once

#include <cstdint>
#include <string>

inline constexpr int kTrackSlots = 101;

struct TTrackEntry {
  int32_t StartFrame = 0;    // logical block address of the first frame
  int32_t LengthFrames = 0;  // up to the next descriptor of the table of contents
  bool PreEmphasis = false;  // mastered with 50/15 us pre-emphasis: played de-emphasised
  uint8_t TocNumber = 0;     // the disc's own number of the track (1..99), as its TOC has it
};

struct TTrackTable {
  int32_t Count = 0;  // 0..99
  // Sum of each track's whole seconds, every track truncated on its own.
  int32_t TotalSeconds = 0;
  // Slots above Count hold whatever an earlier disc left there.
  TTrackEntry Entries[kTrackSlots];
};

// User-interface thread only.
extern TTrackTable Tracks;

// The loaded disc's titles from its CD-Text, completed from the MusicBrainz web service: the
// disc's own and, in entry n, those of track n (the player's numbering, as in Tracks). Empty
// texts where neither has one.
struct TDiscTitles {
  std::string Title;
  std::string Performer;
  std::string TrackTitles[kTrackSlots];
  std::string TrackPerformers[kTrackSlots];
  std::string CoverPath;    // the front cover's file in the title cache, empty without one
  std::string ReleaseId;    // the MusicBrainz release the titles came from, empty without one
  std::string ReleaseDate;  // that release's date ("2006-01-30", "2006-01" or "2006"), or empty
  int32_t DiscNumber = 0;   // the disc's medium in that release, from 1; 0 when not known
};

// User-interface thread only; set by LoadDisc, completed when the service answers.
extern TDiscTitles DiscTitles;

// Selects the active drive, reads its table of contents and keeps the audio tracks: the
// player is then stopped at track 1 (or playing, with AutoPlay), or has no disc.
void LoadDisc();
