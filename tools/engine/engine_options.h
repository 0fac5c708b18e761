// The command line of velora-engine.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "audio/effect_settings.h"
#include "player/player_commands.h"

struct EngineOptions {
  int drive = 0;
  int track = 1;
  TPlayMode mode = pmNormal;
  std::vector<int> program;
  std::string recordFile;  // empty: play through the sound card
  bool vocal = false;
  std::optional<std::array<int, kEqBands>> eq;
  std::optional<int> key;
  std::optional<int> echo;
  std::optional<double> seconds;
  bool verbose = false;  // the log's detail (debug level) on standard error
};

extern const char* const kEngineUsage;

// Parses the arguments; --help prints the usage and ends with 0, a bad argument prints what
// is wrong and the usage and ends with 2.
EngineOptions ParseEngineOptions(int argc, char** argv);
