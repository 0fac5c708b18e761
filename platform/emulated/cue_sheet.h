// CUE sheets: the text that describes a disc image made of BIN files (CDRWIN's format).
// ParseCueSheet reads the text into files, tracks and indexes, checking the order of the
// commands; BuildDiscLayout (disc_layout.h) then places them on the disc.
//
// Understood: FILE (BINARY, MOTOROLA for big-endian audio samples, or WAVE and AIFF for a sound
// file that libsndfile decodes: WAV, W64, AIFF or FLAC, whatever the keyword says; MP3 is
// refused), TRACK nn (the first of any number from 1 to 99, the others counting up) with AUDIO,
// MODE1/2352, MODE2/2352 or MODE1/2048, INDEX nn mm:ss:ff, PREGAP and POSTGAP (silence that
// is not in the file) and FLAGS (DCP, 4CH, PRE, SCMS). TITLE and PERFORMER, of the disc before
// the first TRACK and of a track after it, are kept for the drive's CD-Text; whatever follows
// them, they never make a sheet fail. So do CATALOG (the disc's media catalogue number, 13
// digits) and a track's ISRC (12 characters), kept for the drive's Q sub-channel when they are
// in that form and ignored otherwise. SONGWRITER, REM and CDTEXTFILE are accepted and ignored.
// Commands are matched without regard to case; a FILE path that is not absolute is taken relative
// to the sheet's folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace emulated {

enum class TrackMode : uint8_t { kAudio, kMode1, kMode2 };

// The control nibble of a track, as the TOC reports it (MMC READ TOC, CONTROL field).
inline constexpr uint8_t kControlPreEmphasis = 0x01;
inline constexpr uint8_t kControlCopyPermitted = 0x02;
inline constexpr uint8_t kControlDataTrack = 0x04;
inline constexpr uint8_t kControlFourChannel = 0x08;

struct CueFile {
  std::string path;
  bool bigEndian = false;  // MOTOROLA: audio samples are stored most significant byte first
  bool soundFile = false;  // WAVE or AIFF: sample frames to decode, not raw sectors
  int line = 0;
};

// TITLE and PERFORMER as the sheet writes them: its own bytes, UTF-8 or Latin-1.
struct CueTexts {
  std::string title;
  std::string performer;
};

struct CueIndex {
  int number = 0;
  int file = 0;          // into CueSheet::files
  int64_t position = 0;  // frames from the start of that file
  int line = 0;
};

struct CueTrack {
  int number = 0;
  TrackMode mode = TrackMode::kAudio;
  int sectorSize = 0;  // bytes per frame in the file
  uint8_t control = 0;
  int64_t pregap = 0;             // frames of silence before the track's data
  int64_t postgap = 0;            // frames of silence after it
  std::vector<CueIndex> indexes;  // numbers ascending by one; the first is 0 or 1
  CueTexts texts;
  std::string isrc;  // empty without one
  int line = 0;
};

struct CueSheet {
  std::string cuePath;  // names the sheet in messages
  std::vector<CueFile> files;
  std::vector<CueTrack> tracks;  // numbered n, n + 1, ... up to 99; at least one
  CueTexts texts;                // the disc's
  std::string catalog;           // the media catalogue number, empty without one
};

// Reads the sheet's text. On failure returns false and sets error to
// "<cuePath>:<line>: <what is wrong>".
bool ParseCueSheet(std::string_view text, const std::string& cuePath, CueSheet& sheet,
                   std::string& error);

// For messages about a sheet: "<cuePath>:<line>: ", and a text between single quotes, both
// with control characters escaped, since they come from outside.
std::string SheetPlace(const std::string& cuePath, int line);
std::string Quoted(std::string_view text);

// The CUE position of INDEX 01 of a track (its first INDEX 01 is always present after parsing).
const CueIndex& IndexOne(const CueTrack& track);

}  // namespace emulated
