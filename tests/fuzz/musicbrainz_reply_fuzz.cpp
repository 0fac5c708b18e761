// libFuzzer target: any bytes as the MusicBrainz web service's reply for a disc ID, and as a
// file of the title cache. Whatever the bytes, the result is one release or none; a release
// has exactly the disc's number of tracks, a release ID in the service's form, and texts no
// longer than their limit and free of control characters. What the cache's writer makes of a
// release reads back as the same release.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "metadata/musicbrainz_reply.h"
#include "metadata/title_cache.h"

namespace {

TDiscId Disc() {
  TDiscId disc;
  disc.Id = "nljDXdC8B_pDwbdY1vZJvdrAZI4-";
  disc.FirstTrack = 1;
  disc.LastTrack = 4;
  disc.Offsets = {150, 11563, 25174, 45863};
  disc.LeadOut = 55370;
  return disc;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

void CheckText(const std::string& text) {
  const QString decoded = QString::fromStdString(text);
  Check(decoded.size() <= kMaxTitleLength);
  for (const QChar c : decoded)
    Check(c.category() != QChar::Other_Control);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  static const TDiscId disc = Disc();
  if (const auto release = ParseDiscIdReply(bytes, disc)) {
    Check(release->Tracks.size() == disc.Offsets.size());
    Check(IsReleaseId(release->ReleaseId));
    CheckText(release->Album);
    CheckText(release->AlbumArtist);
    for (const TTrackCredit& track : release->Tracks) {
      CheckText(track.Title);
      CheckText(track.Artist);
    }
    Check(ParseCachedTitles(CachedTitlesText(*release)) == release);
  }
  if (const auto cached = ParseCachedTitles(bytes)) Check(IsReleaseId(cached->ReleaseId));
  return 0;
}
