/*
 * Fixes the order of the effects and walks them for the streaming thread: switched-on ones work on
 * the block in turn, while range loads and clears reach every entry that has a hook, on or off.
 */
#include "audio/effect_table.h"

#include <algorithm>

// Each effect's entry, defined beside its processing. A new effect is one more line here, in
// its place in the chain.
extern const TEffect VocalCancelEffect;
extern const TEffect EqualizerEffect;
extern const TEffect KeyShiftEffect;
extern const TEffect EchoEffect;

namespace {

constinit const TEffect* const kEffects[] = {
    &VocalCancelEffect,
    &EqualizerEffect,
    &KeyShiftEffect,
    &EchoEffect,
};

}  // namespace

const TEffectTable EffectTable{kEffects};

const TEffect* EffectWithOption(std::string_view Option, TEffectTable Table) {
  const auto found = std::find_if(Table.begin(), Table.end(), [Option](const TEffect* effect) {
    return Option == effect->Option.Name;
  });
  return found == Table.end() ? nullptr : *found;
}

// Positions past the effect's own trackbars stay 0. With a range of 0..10, a stored 12 comes out
// as 10.
TEffectPositions CurrentPositions(const TEffect& Effect) {
  TEffectPositions positions{};
  std::transform(Effect.Positions.begin(), Effect.Positions.end(), positions.begin(),
                 [&Effect](const std::atomic<int32_t>& position) {
                   return std::clamp(position.load(), Effect.Lowest, Effect.Highest);
                 });
  return positions;
}

// Length goes by reference, so an effect that lengthens the block passes the new length to the
// next one.
void ApplyEffectChain(int16_t* Block, int32_t& Length, TEffectTable Table) {
  for (const TEffect* effect : Table) {
    if (*effect->On) effect->Process(Block, Length, CurrentPositions(*effect));
  }
}

void LoadRangeIntoEffects(TEffectTable Table) {
  for (const TEffect* effect : Table) {
    if (effect->AtRangeLoad) effect->AtRangeLoad();
  }
}

void ClearEffectState(TEffectTable Table) {
  for (const TEffect* effect : Table) {
    if (effect->ClearState) effect->ClearState();
  }
}
