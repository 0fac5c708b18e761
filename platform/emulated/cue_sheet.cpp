/*
 * Parses the text of a cue sheet into a CueSheet, line by line, and stops at the first error with
 * its file and line. The last file and the last track in the sheet are the current ones, to which
 * later lines add. Titles and codes are taken leniently, while the commands that shape the disc
 * are split into words and checked strictly by their handlers. Whether a track has its INDEX 01 is
 * known only once it ends, so that is checked at the next TRACK and at the end of the sheet. A
 * sheet that passes has at least one track, and its track numbers run without gaps.
 */
#include "platform/emulated/cue_sheet.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "platform/emulated/msf.h"
#include "platform/printable_text.h"
#include "platform/scsi/sub_channel_format.h"

namespace emulated {
namespace {

using scsi::IsCatalogNumber;
using scsi::IsIsrc;

using Words = std::vector<std::string_view>;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Ignores case for ASCII letters only, whatever the locale. The sizes are compared first because
// std::equal reads as many characters from b as a has.
bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Upper(x) == Upper(y); });
}

// Splits the arguments of a command into words; a word that starts with a double quote runs
// to the next double quote. Returns nullopt when a quote is not closed.
std::optional<Words> SplitWords(std::string_view text) {
  // The words are views into text and must not outlive it.
  Words words;
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && IsBlank(text[at]))
      ++at;
    if (at == text.size()) return words;
    std::size_t end = at;
    // A quote groups only at the start of a word: a"b c" gives the two words a"b and c".
    if (text[at] == '"') {
      end = text.find('"', at + 1);
      if (end == std::string_view::npos) return std::nullopt;
      words.push_back(text.substr(at + 1, end - at - 1));
      at = end + 1;
      continue;
    }
    while (end < text.size() && !IsBlank(text[end]))
      ++end;
    words.push_back(text.substr(at, end - at));
    at = end;
  }
}

// A decimal field of 1..maxDigits digits.
std::optional<int> ParseDigits(std::string_view text, std::size_t maxDigits) {
  // The length limit also keeps the value from overflowing. Signs and blanks are refused as
  // non-digits.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// mm:ss:ff, seconds below 60 and frames below 75.
std::optional<int64_t> ParseMsf(std::string_view text) {
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return std::nullopt;
  const std::size_t second = text.find(':', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto minute = ParseDigits(text.substr(0, first), 3);
  const auto seconds = ParseDigits(text.substr(first + 1, second - first - 1), 2);
  // A third colon ends up in this field and is refused there as a non-digit.
  const auto frame = ParseDigits(text.substr(second + 1), 2);
  // 01:59:74 passes, while 00:60:00 and 00:00:75 are refused rather than carried over.
  if (!minute || !seconds || !frame || *seconds >= 60 || *frame >= kFramesPerSecond) {
    return std::nullopt;
  }
  return FramesFromMsf({*minute, *seconds, *frame});
}

struct TrackType {
  std::string_view name;
  TrackMode mode;
  int sectorSize;
};

constexpr std::array<TrackType, 4> kTrackTypes = {{
    {"AUDIO", TrackMode::kAudio, 2352},
    {"MODE1/2352", TrackMode::kMode1, 2352},
    {"MODE2/2352", TrackMode::kMode2, 2352},
    {"MODE1/2048", TrackMode::kMode1, 2048},
}};

struct Flag {
  std::string_view name;
  uint8_t control;
};

// SCMS (serial copy management) lives in the sub-channel, not in the TOC's control nibble.
constexpr std::array<Flag, 4> kFlags = {{
    {"DCP", kControlCopyPermitted},
    {"4CH", kControlFourChannel},
    {"PRE", kControlPreEmphasis},
    {"SCMS", 0},
}};

// Skipped before any splitting into words, so an unclosed quote in a REM line is no error.
constexpr std::array<std::string_view, 3> kIgnoredCommands = {"SONGWRITER", "REM", "CDTEXTFILE"};

// The text of a TITLE or PERFORMER line: the quoted text, up to the line's end when the quote
// is not closed, or else the rest of the line. Sheets in the wild quote carelessly, and a text
// is no reason to refuse a disc.
std::string_view TextArgument(std::string_view rest) {
  while (!rest.empty() && IsBlank(rest.front()))
    rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    // Without a closing quote find gives npos, and substr then takes all that is left.
    return rest.substr(0, rest.find('"'));
  }
  while (!rest.empty() && IsBlank(rest.back()))
    rest.remove_suffix(1);
  return rest;
}

// A code kept only in its form: the drive would give nothing else.
void KeepCode(std::string& into, std::string_view code, bool (*inForm)(std::string_view)) {
  // A code in the wrong form leaves an earlier good one in place.
  if (inForm(code)) into = code;
}

bool HasIndexOne(const CueTrack& track) {
  return std::any_of(track.indexes.begin(), track.indexes.end(),
                     [](const CueIndex& index) { return index.number == 1; });
}

std::string TwoDigits(int value) {
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// Holds the state that lasts from line to line. Line must be called for the lines in order, then
// Finish once; after either returns false, error() has the message and parsing must stop. It
// writes straight into the caller's sheet, which has to outlive it.
class Parser {
 public:
  Parser(const std::string& cuePath, CueSheet& sheet) : sheet_(sheet) { sheet_.cuePath = cuePath; }

  bool Line(int number, std::string_view text);
  bool Finish(int lastLine);
  const std::string& error() const { return error_; }

 private:
  using Handler = bool (Parser::*)(const Words&);
  struct Command {
    std::string_view name;
    Handler handler;
  };

  // Returns false so that a handler can report and leave in one statement.
  bool Fail(const std::string& what) { return FailAt(line_, what); }
  bool FailAt(int line, const std::string& what) {
    error_ = SheetPlace(sheet_.cuePath, line) + what;
    return false;
  }
  bool Expect(const Words& words, std::size_t count, std::string_view usage) {
    return words.size() == count || Fail(std::string(usage));
  }
  // Looks at the last track, so it needs one to exist and must run before the next is appended.
  // The error names the track's own TRACK line, not the line where the lack was noticed.
  bool CheckIndexOne() {
    const CueTrack& track = sheet_.tracks.back();
    if (HasIndexOne(track)) return true;
    return FailAt(track.line, "track " + std::to_string(track.number) + " has no INDEX 01");
  }
  // The pointer is good only until another track is added, which may move the vector's elements.
  CueTrack* CurrentTrack(std::string_view command) {
    if (!sheet_.tracks.empty()) return &sheet_.tracks.back();
    Fail(std::string(command) + " before TRACK");
    return nullptr;
  }
  // Reports a bad time itself; callers only have to return false.
  std::optional<int64_t> Msf(std::string_view text) {
    auto frames = ParseMsf(text);
    if (!frames) Fail("bad time " + Quoted(text) + " (expected mm:ss:ff)");
    return frames;
  }

  bool OnFile(const Words& words);
  bool OnTrack(const Words& words);
  bool OnIndex(const Words& words);
  bool CheckIndexPlace(const CueTrack& track, int number, int64_t position);
  bool OnPregap(const Words& words);
  bool OnPostgap(const Words& words);
  bool OnFlags(const Words& words);

  CueSheet& sheet_;
  std::string error_;
  // Also stored with each file, track and index, so that errors found after parsing can still name
  // the line.
  int line_ = 0;
  bool postgapSeen_ = false;  // in the current track
  bool pregapSeen_ = false;
  // Kept across TRACK lines, because several tracks can lie in one file and their times all count
  // from its start.
  int64_t lastPosition_ = 0;  // of the last INDEX in the current file
};

bool Parser::Line(int number, std::string_view text) {
  line_ = number;
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start]))
    ++start;
  std::size_t end = start;
  while (end < text.size() && !IsBlank(text[end]))
    ++end;
  const std::string_view name = text.substr(start, end - start);
  if (name.empty()) return true;
  // Before the first TRACK the texts are the disc's, afterwards the latest track's. A repeated
  // line replaces the earlier text.
  CueTexts& texts = sheet_.tracks.empty() ? sheet_.texts : sheet_.tracks.back().texts;
  if (SameWord(name, "TITLE")) {
    texts.title = TextArgument(text.substr(end));
    return true;
  }
  if (SameWord(name, "PERFORMER")) {
    texts.performer = TextArgument(text.substr(end));
    return true;
  }
  if (SameWord(name, "CATALOG")) {
    KeepCode(sheet_.catalog, TextArgument(text.substr(end)), IsCatalogNumber);
    return true;
  }
  if (SameWord(name, "ISRC")) {
    // An ISRC before the first TRACK belongs to no track and is dropped without an error.
    if (!sheet_.tracks.empty())
      KeepCode(sheet_.tracks.back().isrc, TextArgument(text.substr(end)), IsIsrc);
    return true;
  }
  for (std::string_view ignored : kIgnoredCommands) {
    if (SameWord(name, ignored)) return true;
  }
  static constexpr std::array<Command, 6> kCommands = {{
      {"FILE", &Parser::OnFile},
      {"TRACK", &Parser::OnTrack},
      {"INDEX", &Parser::OnIndex},
      {"PREGAP", &Parser::OnPregap},
      {"POSTGAP", &Parser::OnPostgap},
      {"FLAGS", &Parser::OnFlags},
  }};
  for (const Command& command : kCommands) {
    if (!SameWord(name, command.name)) continue;
    // Split only for these commands, so that careless quoting in a title never reaches the
    // closing-quote error.
    const auto words = SplitWords(text.substr(end));
    if (!words) return Fail("missing closing quote");
    return (this->*command.handler)(*words);
  }
  return Fail("unknown command " + Quoted(name));
}

bool Parser::Finish(int lastLine) {
  if (sheet_.tracks.empty()) return FailAt(std::max(lastLine, 1), "no TRACK in the sheet");
  return CheckIndexOne();
}

bool Parser::OnFile(const Words& words) {
  if (!Expect(words, 2, "FILE needs a file name and a type")) return false;
  if (words[0].empty()) return Fail("FILE has an empty file name");
  CueFile file;
  file.line = line_;
  if (SameWord(words[1], "MOTOROLA")) {
    file.bigEndian = true;
  } else if (SameWord(words[1], "WAVE") || SameWord(words[1], "AIFF")) {
    file.soundFile = true;
  } else if (SameWord(words[1], "MP3")) {
    return Fail("MP3 files are not supported: " + Quoted(words[0]) +
                " must be decoded to WAV or FLAC first");
  } else if (!SameWord(words[1], "BINARY")) {
    return Fail("unsupported file type " + Quoted(words[1]) + " (BINARY, MOTOROLA, WAVE or AIFF)");
  }
  const std::filesystem::path name(words[0]);
  // A relative name is taken from the sheet's directory, not the working directory: disc.bin in
  // /music/disc.cue becomes /music/disc.bin.
  file.path = name.is_absolute()
                  ? name.string()
                  : (std::filesystem::path(sheet_.cuePath).parent_path() / name).string();
  sheet_.files.push_back(std::move(file));
  // Times in the new file start again from zero. The current track stays open, so its INDEX 00 may
  // lie in one file and its INDEX 01 in the next.
  lastPosition_ = 0;
  return true;
}

bool Parser::OnTrack(const Words& words) {
  if (!Expect(words, 2, "TRACK needs a number and a type")) return false;
  if (sheet_.files.empty()) return Fail("TRACK before FILE");
  if (!sheet_.tracks.empty() && !CheckIndexOne()) return false;
  // Tested before the number is parsed, since 100 has three digits and would be reported as a bad
  // number instead.
  if (!sheet_.tracks.empty() && sheet_.tracks.back().number == 99)
    return Fail("more than 99 tracks");
  const auto number = ParseDigits(words[0], 2);
  if (!number || *number < 1) return Fail("bad track number " + Quoted(words[0]));
  // The first track may have any number from 1 to 99; each later one must follow directly, so 5 is
  // followed by 6.
  const int expected = sheet_.tracks.empty() ? *number : sheet_.tracks.back().number + 1;
  if (*number != expected) {
    return Fail("track number " + std::to_string(*number) + " out of order (expected " +
                std::to_string(expected) + ")");
  }
  const auto type = std::find_if(kTrackTypes.begin(), kTrackTypes.end(),
                                 [&](const TrackType& t) { return SameWord(words[1], t.name); });
  if (type == kTrackTypes.end()) return Fail("unsupported track type " + Quoted(words[1]));
  CueTrack track;
  track.number = *number;
  track.mode = type->mode;
  track.sectorSize = type->sectorSize;
  // FLAGS lines add their bits to this, so a data track keeps its data bit.
  track.control = type->mode == TrackMode::kAudio ? 0 : kControlDataTrack;
  track.line = line_;
  sheet_.tracks.push_back(std::move(track));
  pregapSeen_ = false;
  postgapSeen_ = false;
  return true;
}

bool Parser::OnIndex(const Words& words) {
  CueTrack* track = CurrentTrack("INDEX");
  if (!track || !Expect(words, 2, "INDEX needs a number and a time")) return false;
  const auto number = ParseDigits(words[0], 2);
  if (!number) return Fail("bad index number " + Quoted(words[0]));
  const auto position = Msf(words[1]);
  if (!position || !CheckIndexPlace(*track, *number, *position)) return false;
  // Each index records its file, because a FILE line may come between two indexes of a track.
  const int file = static_cast<int>(sheet_.files.size()) - 1;
  track->indexes.push_back({*number, file, *position, line_});
  // Moved on only once the index is accepted.
  lastPosition_ = *position;
  return true;
}

// Makes the indexes of a track start at 00 or 01 and rise by one, which IndexOne relies on to find
// INDEX 01 by its slot.
bool Parser::CheckIndexPlace(const CueTrack& track, int number, int64_t position) {
  if (postgapSeen_) return Fail("INDEX after POSTGAP");
  if (track.indexes.empty() && number > 1)
    return Fail("the first INDEX of a track must be 00 or 01");
  if (!track.indexes.empty() && number != track.indexes.back().number + 1) {
    return Fail("INDEX " + TwoDigits(number) + " out of order (expected " +
                TwoDigits(track.indexes.back().number + 1) + ")");
  }
  // An equal time is allowed, so INDEX 00 and INDEX 01 may both stand at 00:00:00.
  if (position < lastPosition_) return Fail("INDEX lies before the previous INDEX in the file");
  return true;
}

bool Parser::OnPregap(const Words& words) {
  CueTrack* track = CurrentTrack("PREGAP");
  if (!track || !Expect(words, 1, "PREGAP needs a time")) return false;
  if (!track->indexes.empty()) return Fail("PREGAP after INDEX");
  // A flag is needed because a PREGAP of 00:00:00 is valid, and its length could not show that the
  // line was there.
  if (pregapSeen_) return Fail("second PREGAP in a track");
  const auto frames = Msf(words[0]);
  if (!frames) return false;
  track->pregap = *frames;
  pregapSeen_ = true;
  return true;
}

bool Parser::OnPostgap(const Words& words) {
  CueTrack* track = CurrentTrack("POSTGAP");
  if (!track || !Expect(words, 1, "POSTGAP needs a time")) return false;
  // Once accepted, a POSTGAP closes the track to further INDEX lines, so INDEX 01 has to be there
  // already.
  if (!HasIndexOne(*track)) return Fail("POSTGAP before INDEX 01");
  if (postgapSeen_) return Fail("second POSTGAP in a track");
  const auto frames = Msf(words[0]);
  if (!frames) return false;
  track->postgap = *frames;
  postgapSeen_ = true;
  return true;
}

bool Parser::OnFlags(const Words& words) {
  CueTrack* track = CurrentTrack("FLAGS");
  if (!track) return false;
  if (words.empty()) return Fail("FLAGS needs at least one flag");
  for (std::string_view word : words) {
    const auto flag = std::find_if(kFlags.begin(), kFlags.end(),
                                   [&](const Flag& f) { return SameWord(word, f.name); });
    if (flag == kFlags.end()) return Fail("unknown flag " + Quoted(word));
    // Flags add up over the words of a line and over repeated FLAGS lines.
    track->control |= flag->control;
  }
  return true;
}

}  // namespace

bool ParseCueSheet(std::string_view text, const std::string& cuePath, CueSheet& sheet,
                   std::string& error) {
  // Whatever the caller's sheet held is discarded. After a failure it keeps what was parsed before
  // the bad line.
  sheet = CueSheet{};
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first command's name and make it unknown.
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(3);
  Parser parser(cuePath, sheet);
  int number = 0;
  while (!text.empty()) {
    // A last line without a newline gives npos, which is cut down to the text's size.
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Steps over the newline but not past the end: for a final "AB", end + 1 is 3 and is limited
    // to 2. A newline at the very end adds no extra line.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (!parser.Line(++number, line)) {
      error = parser.error();
      return false;
    }
  }
  if (!parser.Finish(number)) {
    error = parser.error();
    return false;
  }
  return true;
}

std::string SheetPlace(const std::string& cuePath, int line) {
  return platform::PrintableText(cuePath) + ":" + std::to_string(line) + ": ";
}

std::string Quoted(std::string_view text) {
  return "'" + platform::PrintableText(text) + "'";
}

// Needs a track from a sheet that parsed without error; an empty index list must not get here.
// Indexes 00, 01 give slot 1, and 01, 02 give slot 0.
const CueIndex& IndexOne(const CueTrack& track) {
  return track.indexes[track.indexes.front().number == 0 ? 1 : 0];
}

}  // namespace emulated
