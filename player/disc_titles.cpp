/*
 * Builds DiscTitles in layers: the loaded disc's CD-Text first, then a release, from the cache or
 * a lookup callback, filling the gaps in a copy of that text. Loaded keeps the text and disc id
 * between calls, because ShowRelease needs both when an answer comes later.
 */
#include "player/disc_titles.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "cdrom/disc_id.h"
#include "metadata/service_address.h"
#include "metadata/title_cache.h"
#include "metadata/title_lookup.h"
#include "settings/settings.h"

namespace {

std::unique_ptr<TTitleLookup> Lookup;

// What the titles of the loaded disc are made from.
struct TLoadedDisc {
  std::optional<TDiscId> Id;
  TCdText Text;
};
TLoadedDisc Loaded;

// Texts are indexed by TocNumber, DiscTitles by position: if entry 1 has TocNumber 3,
// TrackTitles[1] takes Titles[3].
void Show(const TCdText& text) {
  DiscTitles.Title = text.Titles[0];
  DiscTitles.Performer = text.Performers[0];
  for (int n = 1; n <= Tracks.Count; ++n) {
    DiscTitles.TrackTitles[n] = text.Titles[Tracks.Entries[n].TocNumber];
    DiscTitles.TrackPerformers[n] = text.Performers[Tracks.Entries[n].TocNumber];
  }
}

void ShowRelease(const TReleaseTitles& release) {
  TCdText text = Loaded.Text;
  FillMissingTitles(text, *Loaded.Id, release);
  Show(text);
  DiscTitles.ReleaseId = release.ReleaseId;
  DiscTitles.ReleaseDate = release.Date;
  DiscTitles.DiscNumber = release.DiscNumber;
  DiscTitles.CoverPath = CachedCoverPath(Loaded.Id->Id);
}

void ShowCover(const std::string& path) {
  DiscTitles.CoverPath = path;
}

}  // namespace

void StartTitleLookup() {
  Lookup = std::make_unique<TTitleLookup>(MusicBrainzAddress(), CoverArtAddress());
}

void EndTitleLookup() {
  Lookup.reset();
}

void ShowDiscTitles(const TTocData& Toc, const TCdText& Text) {
  Loaded.Text = Text;
  DiscTitles.ReleaseId.clear();
  DiscTitles.ReleaseDate.clear();
  DiscTitles.DiscNumber = 0;
  Show(Text);
  if (!Lookup) return;
  // Ends the earlier disc's lookup before Loaded.Id changes, so that its answer is not merged with
  // this disc's text.
  Lookup->Forget();
  Loaded.Id = DiscIdOf(Toc);
  if (!Loaded.Id) return;
  const std::optional<TReleaseTitles> cached = ReadCachedTitles(*Loaded.Id);
  // Sets CoverPath from the cache, which the cover check below reads, so it has to come first.
  if (cached) ShowRelease(*cached);
  if (!LookUpTitles) return;
  if (!cached) {
    Lookup->LookUp(*Loaded.Id, ShowRelease, ShowCover);
  } else if (cached->FrontCover && DiscTitles.CoverPath.empty()) {
    // The titles came, the cover did not: it is asked for again.
    Lookup->LookUpCover(Loaded.Id->Id, cached->ReleaseId, ShowCover);
  }
}

void CancelTitleLookup() {
  if (Lookup) Lookup->Forget();
}

bool TitleLookupPending() {
  return Lookup && Lookup->Pending();
}
