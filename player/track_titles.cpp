/*
 * Builds display texts from DiscTitles for a track position, reading the shared state afresh on
 * each call.
 */
#include "player/track_titles.h"

#include "audio/stream_state.h"
#include "player/pad_two.h"
#include "player/player_commands.h"
#include "player/track_table.h"

std::string TitleAfterNumber(int32_t Track) {
  if (Track < 1 || Track >= kTrackSlots || DiscTitles.TrackTitles[Track].empty()) return {};
  return " " + DiscTitles.TrackTitles[Track];
}

std::string TrackPerformer(int32_t Track) {
  // Slot 0 belongs to no track, and kTrackSlots is one past the last slot.
  if (Track < 1 || Track >= kTrackSlots) return {};
  const std::string& own = DiscTitles.TrackPerformers[Track];
  return own.empty() ? DiscTitles.Performer : own;
}

std::string NowPlayingToolTip() {
  const std::string name = "Velora";
  // psTrackEnd counts as playing, so the title stays in the tip between tracks.
  const bool playing = PlayState == psPlaying || PlayState == psTrackEnd;
  if (!playing || CurrentTrack < 1 || CurrentTrack > Tracks.Count) return name;
  const std::string& title = DiscTitles.TrackTitles[CurrentTrack];
  if (title.empty()) return name;
  std::string tip = name + " - " + PadTwo(std::to_string(CurrentTrack)) + " " + title;
  const std::string performer = TrackPerformer(CurrentTrack);
  if (!performer.empty()) tip += " - " + performer;
  return tip;
}
