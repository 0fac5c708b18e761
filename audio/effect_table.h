// The effects in the order the streaming thread runs them: vocal cancel, the equalizer, the key
// shift and the echo, after the de-emphasis of pre-emphasised tracks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "audio/effect.h"

using TEffectTable = std::span<const TEffect* const>;

extern const TEffectTable EffectTable;

// The entry whose engine option is Option ("--echo"), or nullptr.
const TEffect* EffectWithOption(std::string_view Option, TEffectTable Table = EffectTable);

// The effect's trackbar positions as they stand, each within its range.
TEffectPositions CurrentPositions(const TEffect& Effect);

// Runs every effect that is switched on over the block, in the table's order; each reads its
// settings at its own step. Allocates nothing.
void ApplyEffectChain(int16_t* Block, int32_t& Length, TEffectTable Table = EffectTable);
// What a range load does to every effect's state.
void LoadRangeIntoEffects(TEffectTable Table = EffectTable);
// Every effect's state as at program start.
void ClearEffectState(TEffectTable Table = EffectTable);
