#include "player/track_table.h"

#include "cdrom/drive_list.h"
#include "platform/cd_audio.h"
#include "player/disc_titles.h"
#include "player/drive_speed.h"
#include "player/player_commands.h"
#include "settings/settings.h"

TTrackTable Tracks;
TDiscTitles DiscTitles;

namespace {

bool IsAudioTrack(const TTocEntry& entry) {
  return entry.TrackNumber < 100 && !entry.DataTrack;
}

// Keeps the audio descriptors; each runs up to the next descriptor, whatever its kind, so the
// gap before a data track belongs to the audio track in front of it.
void KeepAudioTracks(const TTocData& toc) {
  int32_t kept = 0;
  Tracks.TotalSeconds = 0;
  for (int32_t p = 0; p + 1 < toc.Count; ++p) {
    const TTocEntry& entry = toc.Entries[p];
    if (!IsAudioTrack(entry)) continue;
    ++kept;
    TTrackEntry& track = Tracks.Entries[kept];
    track.StartFrame = static_cast<int32_t>(entry.Address);
    track.LengthFrames = static_cast<int32_t>(toc.Entries[p + 1].Address - entry.Address);
    track.PreEmphasis = entry.PreEmphasis;
    track.TocNumber = entry.TrackNumber;
    // A drive's reply can claim lengths whose seconds do not fit the sum: it wraps as a 32-bit
    // sum, where adding int32_t would be undefined.
    Tracks.TotalSeconds =
        static_cast<int32_t>(static_cast<uint32_t>(Tracks.TotalSeconds) +
                             static_cast<uint32_t>(track.LengthFrames / kFramesPerSecond));
  }
  Tracks.Count = kept;
}

// The disc's CD-Text, completed from the lookup service; a disc or drive without CD-Text
// leaves every text of it empty.
void ReadTitles(const TTocData& toc) {
  TCdText text;
  CdRom->ReadCdText(text);
  ShowDiscTitles(toc, text);
}

}  // namespace

void LoadDisc() {
  SelectActiveDrive(ActiveDrive);
  ForgetDriveSpeeds();
  TTocData toc;
  if (!CdRom) {
    PlayState = psNoDisc;
    return;
  }
  const bool read = CdRom->ReadTOC(false, 0, toc);
  CdRom->DiscLoadFailures_.Note(*CdRom, read);
  if (!read) {
    PlayState = psNoDisc;
    return;
  }
  KeepAudioTracks(toc);
  DiscTitles = TDiscTitles{};
  if (Tracks.Count == 0) {
    PlayState = psNoDisc;
    return;
  }
  ReadTitles(toc);
  PlayState = psStopped;
  RunPlayerCommand(pcRewindToFirst);
  if (AutoPlay) StartPlay();
}
