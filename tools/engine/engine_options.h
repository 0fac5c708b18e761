// The command line of velora-engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio/effect.h"
#include "player/player_commands.h"

// An effect switched on by its option, with the positions its value gave.
struct EffectChoice {
  const TEffect* effect;
  TEffectPositions positions;
};

struct EngineOptions {
  int drive = 0;
  int track = 1;
  TPlayMode mode = pmNormal;
  std::vector<int> program;
  std::string recordFile;             // empty: play through the sound card
  std::vector<EffectChoice> effects;  // in the order given
  std::optional<double> seconds;
  std::string ripFolder;  // --rip: rip the disc into this folder instead of playing
  bool ripWav = false;
  std::optional<int> readOffset;  // none: the drive's setting
  bool findOffset = false;
  bool secure = false;
  bool verbose = false;  // the log's detail (debug level) on standard error
};

// The usage text, --help's output.
std::string EngineUsage();

// Parses the arguments; --help prints the usage and ends with 0, a bad argument prints what
// is wrong and the usage and ends with 2.
EngineOptions ParseEngineOptions(int argc, char** argv);
