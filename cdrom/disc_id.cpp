#include "cdrom/disc_id.h"

#include <discid/discid.h>

#include <memory>

namespace {

// The sectors from 00:00:00 to the program area, where block address 0 is.
constexpr int32_t kPregap = 150;
// The lead-out of the first session and the lead-in of the second, which an enhanced CD puts
// between its last audio track and its data track.
constexpr int32_t kSessionGap = 11400;
// Far beyond any disc (an hour and a half is 405000 sectors): a reply claiming more is refused.
constexpr uint32_t kMaxSector = 1'000'000;

bool IsTrack(const TTocEntry& entry) {
  return entry.TrackNumber >= 1 && entry.TrackNumber <= 99;
}

}  // namespace

std::optional<TDiscId> DiscIdOf(const TTocData& Toc) {
  if (Toc.MSF || Toc.Count < 2 || Toc.Count > kTocEntries) return std::nullopt;
  TDiscId disc;
  int offsets[100] = {};
  bool audioSeen = false;
  bool audioEnded = false;
  for (int32_t p = 0; p < Toc.Count && !audioEnded; ++p) {
    const TTocEntry& entry = Toc.Entries[p];
    if (entry.Address > kMaxSector) return std::nullopt;
    const int32_t sector = static_cast<int32_t>(entry.Address) + kPregap;
    const bool audio = IsTrack(entry) && !entry.DataTrack;
    // Data tracks in front of the audio (a mixed-mode disc) count as tracks of the disc, as
    // the service and libdiscid count them from the whole table of contents.
    if (audio || (IsTrack(entry) && !audioSeen)) {
      if (!disc.Offsets.empty() &&
          (entry.TrackNumber != disc.LastTrack + 1 || sector <= disc.Offsets.back()))
        return std::nullopt;
      if (disc.Offsets.empty()) disc.FirstTrack = entry.TrackNumber;
      disc.LastTrack = entry.TrackNumber;
      disc.Offsets.push_back(sector);
      offsets[entry.TrackNumber] = sector;
      audioSeen = audioSeen || audio;
      continue;
    }
    if (!audioSeen) continue;  // the lead-out of a disc of data alone
    // The audio ends at the lead-out, or a session gap (the first session's lead-out and the
    // second's lead-in) before a trailing data track, as on an enhanced CD.
    audioEnded = true;
    disc.LeadOut = sector;
    // A data track too close to the audio for a session gap (a single-session image) ends
    // the audio where it starts.
    if (entry.TrackNumber != kLeadOutTrack && sector - kSessionGap > disc.Offsets.back())
      disc.LeadOut = sector - kSessionGap;
  }
  // Audio after a trailing data track would be left out of the ID: such a table is refused.
  for (int32_t p = 0; p < Toc.Count; ++p) {
    const TTocEntry& entry = Toc.Entries[p];
    if (IsTrack(entry) && !entry.DataTrack && entry.TrackNumber > disc.LastTrack)
      return std::nullopt;
  }
  if (!audioSeen || disc.LeadOut <= disc.Offsets.back()) return std::nullopt;
  offsets[0] = disc.LeadOut;
  const std::unique_ptr<DiscId, void (*)(DiscId*)> handle(discid_new(), discid_free);
  if (!handle || !discid_put(handle.get(), disc.FirstTrack, disc.LastTrack, offsets))
    return std::nullopt;
  disc.Id = discid_get_id(handle.get());
  return disc;
}
