/*
 * Holds the one set of effect values the threads share and puts it back to its defaults.
 */
#include "audio/effect_settings.h"

TEffectSettings EffectSettings;

void ResetEffectSettings() {
  // A struct with atomic members cannot be assigned whole, so each value is loaded and stored
  // singly.
  static const TEffectSettings kStart;
  EffectSettings.VocalCancelOn = kStart.VocalCancelOn.load();
  EffectSettings.KeyShiftOn = kStart.KeyShiftOn.load();
  EffectSettings.KeyPosition = kStart.KeyPosition.load();
  EffectSettings.EchoOn = kStart.EchoOn.load();
  EffectSettings.EchoPosition = kStart.EchoPosition.load();
  EffectSettings.EqualizerOn = kStart.EqualizerOn.load();
  for (int b = 0; b < kEqBands; ++b)
    EffectSettings.BandPositions[b] = kStart.BandPositions[b].load();
  EffectSettings.RecordOn = kStart.RecordOn.load();
  EffectSettings.RecordFileName = kStart.RecordFileName;
}
