/*
 * Writes the player's global tables directly, with numbers that can be told apart by track.
 */
#include "tests/support/made_up_tracks.h"

#include "player/player_commands.h"
#include "player/track_table.h"

void FillMadeUpTracks(int count) {
  Tracks = {};
  Tracks.Count = count;
  // Tracks count from 1 and entry 0 stays zeroed. Track 3 becomes {3000, 300}, which LoadOf(3)
  // gives as "load 3000 300".
  for (int n = 1; n <= count; ++n)
    Tracks.Entries[n] = {1000 * n, 100 * n};
}

std::string LoadOf(int track) {
  return "load " + std::to_string(1000 * track) + " " + std::to_string(100 * track);
}

void SetProgramList(const std::vector<int>& items, int index) {
  ProgramList.Count = static_cast<int32_t>(items.size());
  for (std::size_t i = 0; i < items.size(); ++i)
    ProgramList.Items[i] = items[i];
  ProgramList.Index = index;
}
