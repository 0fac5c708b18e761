/*
 * Turns what a rip session gathered into text: a cue sheet, a log and a short AccurateRip summary.
 * The text builders only assemble strings; the two writers name the file after the disc and hand
 * the text to Write, which saves it. Besides the TRipResult they read DiscTitles, and the cue
 * sheet also Tracks, at the moment of the call, so those globals must still describe the disc that
 * was ripped. The log is built for finished, cancelled and failed rips alike and lists just the
 * tracks that were kept.
 */
#include "player/rip_report.h"

#include <cstdio>

#include "platform/file_io.h"
#include "player/rip_names.h"
#include "player/track_table.h"

namespace {

// A cue sheet's quoted text has no escapes: its quotes become apostrophes, line ends blanks.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text)
    quoted += c == '"' ? '\'' : (c == '\n' || c == '\r') ? ' ' : c;
  return quoted + "\"";
}

// Eight digits and the closing null fill the nine bytes exactly. Leading zeros stay, so 0x1A2B
// gives "00001A2B" and the sums line up in the log.
std::string Hex(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

// The reason for not checking comes first, because without an answer from the database
// Track.Verdict still holds its default and says nothing about the track.
std::string VerdictText(const TRipResult& Result, const TRipTrack& Track) {
  if (!Result.AccurateRipNotChecked.empty()) return "not checked: " + Result.AccurateRipNotChecked;
  switch (Track.Verdict.Kind) {
    case TAccurateRipVerdict::kAccurate:
      return std::string("accurate (confidence ") + std::to_string(Track.Verdict.Confidence) +
             (Track.Verdict.V2 ? ", v2)" : ", v1)");
    case TAccurateRipVerdict::kNotAccurate: return "not accurate";
    case TAccurateRipVerdict::kNotInDatabase: break;
  }
  return "not in the database";
}

// Gives Name back on success and an empty string on failure, so callers can store the answer as
// the file's name and test it with empty().
std::string Write(const std::string& Folder, const std::string& Name, const std::string& Text) {
  return platform::WriteFileAtomically(Folder + "/" + Name, Text) ? Name : std::string();
}

}  // namespace

std::string RipBaseName() {
  // The four bytes held back are for ".cue" or ".log": a title cut to 196 bytes still makes a name
  // of at most 200.
  const std::string name = SafeNamePart(DiscTitles.Title, kMaxNameBytes - 4);
  return name.empty() ? "disc" : name;
}

std::string RipAccurateRipSummary(const TRipResult& Result) {
  if (!Result.AccurateRipNotChecked.empty())
    return "AccurateRip not checked: " + Result.AccurateRipNotChecked;
  int accurate = 0;
  int known = 0;
  // A track the database lacks counts in neither sum but does count in the total: with three
  // tracks accurate, one not accurate and one unknown, the text is "3 of 5 tracks accurate".
  for (const TRipTrack& track : Result.Tracks) {
    accurate += track.Verdict.Kind == TAccurateRipVerdict::kAccurate ? 1 : 0;
    known += track.Verdict.Kind != TAccurateRipVerdict::kNotInDatabase ? 1 : 0;
  }
  if (known == 0) return "not in the AccurateRip database";
  return std::to_string(accurate) + " of " + std::to_string(Result.Tracks.size()) +
         " tracks accurate";
}

std::string RipCueSheetText(const TRipResult& Result) {
  std::string cue;
  if (!Result.MusicBrainzDiscId.empty())
    cue += "REM MUSICBRAINZ_DISCID " + Result.MusicBrainzDiscId + "\n";
  if (!Result.CatalogNumber.empty()) cue += "CATALOG " + Result.CatalogNumber + "\n";
  if (!DiscTitles.Performer.empty()) cue += "PERFORMER " + Quoted(DiscTitles.Performer) + "\n";
  if (!DiscTitles.Title.empty()) cue += "TITLE " + Quoted(DiscTitles.Title) + "\n";
  for (const TRipTrack& track : Result.Tracks) {
    // Room for a two-digit track number, padded as in "03", with its closing null and one byte to
    // spare.
    char number[4];
    std::snprintf(number, sizeof number, "%02d", track.Track);
    cue += "FILE " + Quoted(track.FileName) + " WAVE\n";
    cue += std::string("  TRACK ") + number + " AUDIO\n";
    // FLAGS and ISRC are valid only between their TRACK line and its INDEX line, so INDEX has to
    // stay the last line added for a track.
    if (Tracks.Entries[track.Track].PreEmphasis) cue += "    FLAGS PRE\n";
    // Titles and performers are indexed by the player's track number, as Tracks.Entries is, not by
    // position in Result.Tracks.
    const std::string& title = DiscTitles.TrackTitles[track.Track];
    if (!title.empty()) cue += "    TITLE " + Quoted(title) + "\n";
    const std::string& performer = DiscTitles.TrackPerformers[track.Track];
    if (!performer.empty()) cue += "    PERFORMER " + Quoted(performer) + "\n";
    if (!track.Isrc.empty()) cue += "    ISRC " + track.Isrc + "\n";
    cue += "    INDEX 01 00:00:00\n";
  }
  return cue;
}

std::string RipLogText(const TRipOptions& Options, const TRipResult& Result) {
  std::string log = "Velora rip log\n\n";
  log += "Drive: " + (Result.Drive.empty() ? std::string("(unnamed)") : Result.Drive) + "\n";
  log += "Read offset: " + std::to_string(Options.ReadOffset) + " samples\n";
  log += std::string("Format: ") + (Options.Format == TRipFormat::kFlac ? "FLAC" : "WAV") + "\n";
  // Secure is tested first, since C2Pointers is false both when the drive offers none and when
  // secure mode is off; only the former deserves the words about the drive.
  log += std::string("Secure mode: ") +
         (!Options.Secure     ? "off"
          : Result.C2Pointers ? "on, with C2 error pointers"
                              : "on, without C2 error pointers (the drive offers none)") +
         "\n";
  if (!DiscTitles.Title.empty()) log += "Disc: " + DiscTitles.Title + "\n";
  if (!Result.MusicBrainzDiscId.empty())
    log += "MusicBrainz disc ID: " + Result.MusicBrainzDiscId + "\n";
  if (!Result.AccurateRipId.empty()) log += "AccurateRip disc ID: " + Result.AccurateRipId + "\n";
  if (!Result.CatalogNumber.empty())
    log += "Media catalogue number: " + Result.CatalogNumber + "\n";
  bool unreadable = false;
  for (const TRipTrack& track : Result.Tracks) {
    log += "\nTrack " + std::to_string(track.Track) + ": " + track.FileName + "\n";
    if (!track.Isrc.empty()) log += "  ISRC: " + track.Isrc + "\n";
    log += "  CRC32: " + Hex(track.Crc32) + "\n";
    log += "  AccurateRip v1: " + Hex(track.AccurateRipV1) + "\n";
    log += "  AccurateRip v2: " + Hex(track.AccurateRipV2) + "\n";
    log += "  AccurateRip: " + VerdictText(Result, track) + "\n";
    if (track.ZeroSamples > 0) {
      log += "  Zeros beyond the disc's ends (read offset): " + std::to_string(track.ZeroSamples) +
             " samples\n";
    }
    // The count covers every such block while the list stops at kMaxNamedBlocks, so 40 blocks
    // print as "40:", 32 first frames and then " ...". A count of zero prints no line.
    const auto blocks = [&log](const char* what, const std::vector<int64_t>& first, int32_t count) {
      if (count == 0) return;
      log += std::string("  ") + what + " (16 frames from each): " + std::to_string(count) + ":";
      for (int64_t frame : first)
        log += " " + std::to_string(frame);
      log += static_cast<std::size_t>(count) > first.size() ? " ...\n" : "\n";
    };
    blocks("Blocks read again until two reads agreed", track.ReReadBlocks, track.ReReadCount);
    blocks("Blocks whose reads never agreed", track.UnconfirmedBlocks, track.UnconfirmedCount);
    blocks("Blocks with C2 errors in a read", track.C2Blocks, track.C2Count);
    const TUnreadableFrames& bad = track.Unreadable;
    // One track with unreadable frames is enough to change the wording of the result line below.
    // The dots appear once the table of ranges is full; the frame count before the colon is kept
    // apart from the ranges.
    if (bad.Frames > 0) {
      unreadable = true;
      log += "  Unreadable frames, silence in the file: " + std::to_string(bad.Frames) + ":";
      for (int i = 0; i < bad.RangeCount; ++i)
        log += " " + std::to_string(bad.Ranges[i].FirstFrame) + "-" +
               std::to_string(bad.Ranges[i].LastFrame);
      log += bad.RangeCount == TUnreadableFrames::kMaxRanges ? " ...\n" : "\n";
    }
  }
  log += "\nResult: ";
  // Unreadable frames do not make a rip fail; they only change what a finished one is called. The
  // AccurateRip summary is added only when the database answered, as otherwise the reason already
  // stands under each track.
  switch (Result.Status) {
    case TRipResult::kDone: {
      log += unreadable ? "ripped, with unreadable frames as silence" : "ripped, every frame read";
      if (Result.AccurateRipNotChecked.empty()) log += "; " + RipAccurateRipSummary(Result);
      log += "\n";
      break;
    }
    case TRipResult::kCancelled: log += "cancelled; the track being read was not kept\n"; break;
    case TRipResult::kFailed: log += "failed: " + Result.Error + "\n"; break;
  }
  return log;
}

std::string WriteRipCueSheet(const std::string& Folder, const TRipResult& Result) {
  return Write(Folder, RipBaseName() + ".cue", RipCueSheetText(Result));
}

std::string WriteRipLog(const std::string& Folder, const TRipOptions& Options,
                        const TRipResult& Result) {
  return Write(Folder, RipBaseName() + ".log", RipLogText(Options, Result));
}
