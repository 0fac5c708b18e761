/*
 * Fills the gaps in a disc's CD-Text from a looked-up release, text by text, so a title from the
 * disc can stand beside a looked-up performer.
 */
#include "metadata/release_titles.h"

namespace {

void FillIfEmpty(std::string& text, const std::string& found) {
  if (text.empty()) text = found;
}

}  // namespace

void FillMissingTitles(TCdText& Text, const TDiscId& Disc, const TReleaseTitles& Release) {
  FillIfEmpty(Text.Titles[0], Release.Album);
  FillIfEmpty(Text.Performers[0], Release.AlbumArtist);
  for (std::size_t i = 0; i < Release.Tracks.size(); ++i) {
    // With FirstTrack 2, Tracks[0] fills entry 2; tracks beyond LastTrack are ignored.
    const std::size_t track = static_cast<std::size_t>(Disc.FirstTrack) + i;
    if (Disc.FirstTrack < 1 || track > static_cast<std::size_t>(Disc.LastTrack)) break;
    FillIfEmpty(Text.Titles[track], Release.Tracks[i].Title);
    FillIfEmpty(Text.Performers[track], Release.Tracks[i].Artist);
  }
}
