// The demo disc's instruments. Each adds one note or sound to a piece, starting at a time in
// seconds; pan runs from -1 (left) to +1 (right), gain is the level at full scale 1.0.
#pragma once

#include <cstdint>

#include "tools/demo_disc/synth.h"

namespace demo {

// A sung "ah": harmonics of the note shaped by three vowel formants, with a delayed
// vibrato. Exactly centred, so a vocal canceller removes it.
void AddVoice(Stereo& piece, double start, double seconds, double note, double gain);
// A plucked string (Karplus-Strong), placed at one side for a wide accompaniment.
void AddPluck(Stereo& piece, double start, double note, double pan, double gain, uint32_t seed);
// A soft string pad: the left and right voices are detuned apart, so it sounds wide.
void AddPad(Stereo& piece, double start, double seconds, double note, double gain);
// A bright sawtooth (band-limited, harmonics up to the top of the audio band).
void AddSaw(Stereo& piece, double start, double seconds, double note, double pan, double gain);
// A round bass note, centred.
void AddBass(Stereo& piece, double start, double seconds, double note, double gain);
void AddKick(Stereo& piece, double start, double gain);
void AddSnare(Stereo& piece, double start, double gain, uint32_t seed);
void AddHat(Stereo& piece, double start, double pan, double gain, uint32_t seed);
// A short wooden click, good for hearing an echo's repeats.
void AddClick(Stereo& piece, double start, double pan, double gain);
// Noise through a band-pass that glides by some octaves, different noise on each side.
void AddNoiseSweep(Stereo& piece, double start, double seconds, double fromHz, double octaves,
                   double gain, uint32_t seed);
// A steady sine tone, centred, with short fades.
void AddTone(Stereo& piece, double start, double seconds, double hz, double gain);

}  // namespace demo
