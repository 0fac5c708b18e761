// The effect settings of the effects panel as plain atomic values: the panel's controls write
// them on the user-interface thread, the streaming thread reads each one where the chain uses
// it. Every run starts from these defaults; nothing is saved. Each effect's entry of the effect
// table (audio/effect_table.h) names its checkbox and trackbars here.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

inline constexpr int kEqBands = 10;

struct TEffectSettings {
  std::atomic<bool> VocalCancelOn{false};  // CheckBox1
  std::atomic<bool> KeyShiftOn{false};     // CheckBox2
  std::atomic<int32_t> KeyPosition{0};     // TrackBar2, -5..5
  std::atomic<bool> EchoOn{false};         // CheckBox3
  std::atomic<int32_t> EchoPosition{0};    // TrackBar3, 0..10
  std::atomic<bool> EqualizerOn{false};    // CheckBox6
  // TrackBar4 (31 Hz) to TrackBar13 (16000 Hz), 0..10; 0 is the top of the scale, gain 5.
  std::array<std::atomic<int32_t>, kEqBands> BandPositions{5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  std::atomic<bool> RecordOn{false};  // CheckBox4
  // Edit1: the WAV file name. Read and written on the user-interface thread only.
  std::string RecordFileName;
};

extern TEffectSettings EffectSettings;

// EffectSettings back at the values above, as every run starts. User-interface thread.
void ResetEffectSettings();
