// A made-up track table for tests of the player commands: track n starts at frame 1000 n and
// lasts 100 n frames, so every range names its track.
#pragma once

#include <string>
#include <vector>

// Tracks holds `count` such tracks.
void FillMadeUpTracks(int count);
// How FakeStreamThread notes the range of made-up track n.
std::string LoadOf(int track);
// ProgramList holds `items` and plays entry `index`.
void SetProgramList(const std::vector<int>& items, int index);
