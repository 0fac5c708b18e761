#include "tools/demo_disc/tracks.h"

#include <array>

#include "tools/demo_disc/instruments.h"

namespace demo {
namespace {

using Chord = std::array<double, 3>;

// C, A minor, F, G, and G's neighbours, around middle C.
constexpr Chord kC{60, 64, 67};
constexpr Chord kAm{57, 60, 64};
constexpr Chord kF{53, 57, 60};
constexpr Chord kG{55, 59, 62};

struct Note {
  double beat;   // from the start of the phrase
  double beats;  // length
  double pitch;  // MIDI note number
};

// A centred voice over plucked strings hard left and right and a wide pad: with vocal cancel
// on, the voice disappears and the accompaniment stays.
constexpr double kVoiceBeat = 0.5;
constexpr Note kVoiceMelody[] = {
    {0, 2, 64},  {2, 2, 67},  {4, 3, 69},  {7, 1, 67},  {8, 2, 65},  {10, 2, 64},
    {12, 4, 62}, {16, 1, 64}, {17, 1, 64}, {18, 2, 67}, {20, 2, 72}, {22, 2, 69},
    {24, 2, 69}, {26, 2, 65}, {28, 4, 67}, {32, 2, 67}, {34, 2, 64}, {36, 2, 60},
    {38, 2, 64}, {40, 2, 65}, {42, 2, 62}, {44, 4, 60},
};

void AddAccompanimentBar(Stereo& piece, double start, const Chord& chord, int bar) {
  for (double note : chord)
    AddPad(piece, start, 2.1, note - 12, 0.08);
  for (int step = 0; step < 8; ++step) {
    const double note = chord[static_cast<std::size_t>(step % 3)] + 12 * (step / 4);
    AddPluck(piece, start + step * 0.25, note, -1.0, 0.15, static_cast<uint32_t>(bar * 16 + step));
  }
  for (int step = 0; step < 4; ++step) {
    const double note = chord[static_cast<std::size_t>(2 - step % 3)] + 12;
    AddPluck(piece, start + 0.25 + step * 0.5, note, 1.0, 0.15,
             static_cast<uint32_t>(bar * 16 + 8 + step));
  }
}

Stereo VoiceOverStrings() {
  Stereo piece(34);
  const Chord progression[] = {kC, kAm, kF, kG};
  for (int bar = 0; bar < 16; ++bar) {
    AddAccompanimentBar(piece, bar * 2.0, progression[bar % 4], bar);
  }
  for (const Note& note : kVoiceMelody) {
    AddVoice(piece, 4.0 + note.beat * kVoiceBeat, note.beats * kVoiceBeat - 0.05, note.pitch, 1.1);
  }
  piece.Normalize(0.89);
  return piece;
}

// Short, dry hits with rests between them: each repeat of an echo is heard on its own.
Stereo DrumsWithRests() {
  Stereo piece(22);
  constexpr double kBeat = 0.6;
  for (int bar = 0; bar < 8; ++bar) {
    const double start = bar * 4 * kBeat;
    const bool sparse = bar % 2 == 1;
    AddKick(piece, start, 0.9);
    AddSnare(piece, start + kBeat, 0.5, static_cast<uint32_t>(bar * 8 + 1));
    AddKick(piece, start + 2 * kBeat, 0.9);
    if (!sparse) AddSnare(piece, start + 3 * kBeat, 0.5, static_cast<uint32_t>(bar * 8 + 2));
    const int hats = sparse ? 5 : 8;
    for (int step = 0; step < hats; ++step) {
      AddHat(piece, start + step * kBeat / 2, step % 2 ? 0.5 : -0.5, 0.25,
             static_cast<uint32_t>(bar * 8 + step + 100));
    }
    AddClick(piece, start + 3.5 * kBeat, bar % 4 < 2 ? -0.8 : 0.8, 0.4);
  }
  AddKick(piece, 19.2, 0.9);
  AddClick(piece, 19.8, 0.0, 0.5);
  piece.Normalize(0.89);
  return piece;
}

// Bright sawtooth chords and noise gliding over seven octaves, with a low kick: energy in
// every band of an equalizer, and clear pitches for the key shift.
Stereo ChordsAndNoise() {
  Stereo piece(24);
  const Chord progression[] = {kC, kF, kG, kAm, kF, kG, kC, kC};
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& chord = progression[bar];
    for (std::size_t voice = 0; voice < chord.size(); ++voice) {
      const double pan = -0.5 + 0.5 * static_cast<double>(voice);
      AddSaw(piece, bar * 3.0, 2.9, chord[voice], pan, 0.12);
    }
    AddSaw(piece, bar * 3.0, 2.9, chord[0] - 24, 0.0, 0.15);
    AddKick(piece, bar * 3.0, 0.7);
  }
  for (int sweep = 0; sweep < 6; ++sweep) {
    const bool up = sweep % 2 == 0;
    AddNoiseSweep(piece, sweep * 4.0, 4.0, up ? 100 : 12800, up ? 7 : -7, 0.35,
                  static_cast<uint32_t>(sweep + 1));
  }
  piece.Normalize(0.89);
  return piece;
}

// One steady tone at the centre of each equalizer band, low to high.
Stereo TonesAcrossTheBands() {
  Stereo piece(15);
  constexpr double kBands[] = {31, 62, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
  for (int band = 0; band < 10; ++band)
    AddTone(piece, band * 1.5, 1.4, kBands[band], 0.7);
  piece.Normalize(0.7);
  return piece;
}

// A little song: plucked tune, pad, bass and light drums.
constexpr double kSongBeat = 0.5;
constexpr Note kSongPhrase[] = {
    {0, 1, 72},     {1, 0.5, 74}, {1.5, 0.5, 76}, {2, 1, 79},  {3, 1, 76},    {4, 1.5, 74},
    {5.5, 0.5, 71}, {6, 2, 67},   {8, 1, 69},     {9, 1, 72},  {10, 1, 76},   {11, 1, 74},
    {12, 1, 72},    {13, 1, 69},  {14, 2, 72},    {16, 1, 76}, {17, 0.5, 79}, {17.5, 0.5, 81},
    {18, 1, 79},    {19, 1, 76},  {20, 1, 74},    {21, 1, 76}, {22, 1, 74},   {23, 1, 71},
    {24, 1, 72},    {25, 1, 69},  {26, 1, 67},    {27, 1, 69}, {28, 4, 72},
};

void AddSongBar(Stereo& piece, double start, const Chord& chord, int bar) {
  for (double note : chord)
    AddPad(piece, start, 2.1, note, 0.07);
  AddBass(piece, start, 0.9, chord[0] - 24, 0.35);
  AddBass(piece, start + 1.0, 0.9, chord[0] - 24 + (bar % 2 ? 7 : 12), 0.3);
  if (bar < 2) return;
  AddKick(piece, start, 0.5);
  AddKick(piece, start + 1.0, 0.5);
  AddSnare(piece, start + 0.5, 0.22, static_cast<uint32_t>(bar * 4 + 1));
  AddSnare(piece, start + 1.5, 0.22, static_cast<uint32_t>(bar * 4 + 2));
  for (int step = 0; step < 4; ++step) {
    AddHat(piece, start + step * 0.5 + 0.25, 0.3, 0.12,
           static_cast<uint32_t>(bar * 4 + step + 200));
  }
}

Stereo LittleSong() {
  Stereo piece(40);
  const Chord progression[] = {kC, kG, kAm, kF};
  for (int bar = 0; bar < 18; ++bar)
    AddSongBar(piece, bar * 2.0, progression[bar % 4], bar);
  for (double note : kC)
    AddPad(piece, 36.0, 3.5, note, 0.09);
  AddBass(piece, 36.0, 3.0, 36, 0.35);
  for (int pass = 0; pass < 2; ++pass) {
    const double start = 4.0 + pass * 16.0;
    uint32_t seed = static_cast<uint32_t>(pass * 100 + 1000);
    for (const Note& note : kSongPhrase) {
      AddPluck(piece, start + note.beat * kSongBeat, note.pitch, -0.2, 0.35, seed++);
      if (pass == 1)
        AddPluck(piece, start + note.beat * kSongBeat, note.pitch + 12, 0.4, 0.12, seed++);
    }
  }
  piece.Normalize(0.89);
  return piece;
}

}  // namespace

const std::vector<Piece>& DemoPieces() {
  static const std::vector<Piece> pieces = {
      {"Voice over strings", VoiceOverStrings},
      {"Drums with rests", DrumsWithRests},
      {"Chords and noise", ChordsAndNoise},
      {"Tones across the bands", TonesAcrossTheBands},
      {"A little song", LittleSong},
  };
  return pieces;
}

}  // namespace demo
