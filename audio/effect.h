// One effect of the chain, as one entry: the effects panel's settings it reads (its checkbox
// and its trackbars), the engine tool's option that sets them, what it keeps between blocks and
// when that is cleared, and its work on a block. The chain's order is the table's
// (audio/effect_table.h); an effect's entry lives in the file of its processing.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>

// The most trackbars one effect has: the equalizer's bands.
inline constexpr int kMaxEffectPositions = 10;
// The trackbars' positions as an effect's work gets them, each within the entry's range.
using TEffectPositions = std::array<int32_t, kMaxEffectPositions>;

struct TEffectOption {
  const char* Name;   // "--echo"
  const char* Value;  // how the usage names its value, "N"; nullptr for an option without one
  const char* Help;   // the usage's text for it; a '\n' goes on under it
};

struct TEffect {
  const char* Name;
  // The checkbox that switches it on, and its trackbars, read by the streaming thread at the
  // step of the chain where they are used; the effects panel binds its controls of these names
  // to them, one trackbar to each position.
  std::atomic<bool>* On;
  const char* CheckBox;
  std::span<std::atomic<int32_t>> Positions = {};
  std::span<const char* const> TrackBars = {};
  // The trackbars' range: a position outside it is taken as the nearest end, so that no
  // setting can make the block outgrow its buffer or a tap outrun its ring.
  int32_t Lowest = 0;
  int32_t Highest = 0;
  TEffectOption Option;
  // What a range load does to the state it keeps between blocks; nullptr: nothing.
  void (*AtRangeLoad)() = nullptr;
  // Brings that state back to what it is at program start; nullptr: it keeps none.
  void (*ClearState)() = nullptr;
  // Works on Length bytes of Block in place; may change Length within the block buffer.
  void (*Process)(int16_t* Block, int32_t& Length, const TEffectPositions& Positions) = nullptr;
};
