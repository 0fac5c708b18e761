// The MusicBrainz disc ID of a disc: a hash of where its tracks start and where the last
// audio track ends, as the table of contents gives them. Lookup services key their records
// by it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cdrom/cd_rom.h"

struct TDiscId {
  std::string Id;  // 28 characters of [A-Za-z0-9._-]
  // The disc's numbers of its first track (a data track in front of the audio included) and
  // of its last audio track.
  int32_t FirstTrack = 0;
  int32_t LastTrack = 0;
  // Each of those tracks' start and the end of the audio, in sectors counted from 00:00:00
  // (the block address + 150), as the service lists them.
  std::vector<int32_t> Offsets;
  int32_t LeadOut = 0;

  bool operator==(const TDiscId&) const = default;
};

// The disc ID of a table of contents read in block-address form, whatever number its first
// track has. Tracks must carry consecutive numbers. Data tracks in front of the audio (a
// mixed-mode disc) are tracks of the ID, as MusicBrainz and libdiscid count them; a data track
// after the audio ends it 11400 sectors (the first session's lead-out and the second's
// lead-in) before its start, as on an enhanced CD; where that would end the audio before its
// last track starts (a single-session image, such as the demo disc), the audio ends where the
// data track starts. None when there is no audio track, the numbering has a gap, a data track
// stands between audio tracks, or the addresses do not rise.
std::optional<TDiscId> DiscIdOf(const TTocData& Toc);
