// The settings the effect benchmarks run every effect of the table at: the equalizer with every
// band in use (gains 5, 2.5, 1.5, 1, 0.5, 0.125, 2.25, 1, 0.25, 0.0625 from 31 Hz up), the key
// shift at -5 (the longest block) and the echo at 10 (the longest delay). An effect not named
// here runs at its panel's defaults.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "audio/effect_table.h"

struct TBenchPositions {
  std::string_view effect;
  std::initializer_list<int32_t> positions;
};

inline constexpr TBenchPositions kBenchPositions[] = {
    {"equalizer", {0, 2, 4, 5, 6, 8, 3, 5, 7, 9}},
    {"key shift", {-5}},
    {"echo", {10}},
};

// The benchmark positions of the effect named Effect; none for one not named above.
inline std::initializer_list<int32_t> BenchPositions(std::string_view Effect) {
  for (const TBenchPositions& bench : kBenchPositions) {
    if (bench.effect == Effect) return bench.positions;
  }
  return {};
}

// Switches Effect on at its benchmark positions.
inline void SwitchOnForBench(const TEffect& Effect) {
  *Effect.On = true;
  std::copy(BenchPositions(Effect.Name).begin(), BenchPositions(Effect.Name).end(),
            Effect.Positions.begin());
}
