// What the lookup service knows of a disc: the release's title, artist and date, the disc's
// place among the release's media, the title and artist of each audio track in the disc's
// order, and whether the release has a front cover.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cdrom/cd_text.h"
#include "cdrom/disc_id.h"

struct TTrackCredit {
  std::string Title;
  std::string Artist;

  bool operator==(const TTrackCredit&) const = default;
};

struct TReleaseTitles {
  std::string ReleaseId;  // the service's release ID, a UUID in lower case
  std::string Album;
  std::string AlbumArtist;
  std::string Date;        // "2006", "2006-01" or "2006-01-30"; empty when the service has none
  int32_t DiscNumber = 0;  // the medium's position in the release from 1; 0 when not told
  std::vector<TTrackCredit> Tracks;  // one per audio track of the disc, in its order
  bool FrontCover = false;

  bool operator==(const TReleaseTitles&) const = default;
};

// Fills what the disc's own CD-Text leaves empty: the disc's title and performer and those of
// its audio tracks, which are Disc.FirstTrack on in the order of Release.Tracks. Texts the
// disc carries stay as they are.
void FillMissingTitles(TCdText& Text, const TDiscId& Disc, const TReleaseTitles& Release);
