/*
 * Turns the frames a recording could not read into a message that names tracks and times. Each
 * noted range is cut at the track ends found in Tracks, one line per piece, and frames counted
 * beyond the noted ranges are added as a bare number. Tracks must still describe the recorded disc
 * at that moment.
 */
#include "player/silence_report.h"

#include <algorithm>
#include <cstdio>

#include "platform/cd_audio.h"
#include "platform/message_box.h"
#include "player/track_table.h"

namespace {

// A position within a track as the display counts it: minutes, seconds and frames.
std::string TrackTime(int64_t Frames) {
  char text[32];
  // At 75 frames a second, 5503 frames give 5503 / 4500 = 1 minute, 73 % 60 = 13 seconds and 28
  // frames left: "01:13.28".
  std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld",
                static_cast<long long>(Frames / (60 * kFramesPerSecond)),
                static_cast<long long>(Frames / kFramesPerSecond % 60),
                static_cast<long long>(Frames % kFramesPerSecond));
  return text;
}

// The track (from 1) that holds Frame, or 0.
int32_t TrackOf(int64_t Frame) {
  for (int32_t t = 1; t <= Tracks.Count; ++t) {
    const TTrackEntry& entry = Tracks.Entries[t];
    if (Frame >= entry.StartFrame && Frame < int64_t{entry.StartFrame} + entry.LengthFrames)
      return t;
  }
  return 0;
}

// One line per track the stretch touches: "track 02 from 01:13.25 to 01:13.28", the end being
// where the sound comes back.
std::string StretchLines(TUnreadableRange Range) {
  std::string lines;
  int64_t first = Range.FirstFrame;
  while (first <= Range.LastFrame) {
    const int32_t track = TrackOf(first);
    char head[64];
    // Without a track there is no time to count from, so the remainder is given in disc frames.
    if (track == 0) {
      std::snprintf(head, sizeof head, "disc frames %lld to %lld\n", static_cast<long long>(first),
                    static_cast<long long>(Range.LastFrame));
      return lines + head;
    }
    const TTrackEntry& entry = Tracks.Entries[track];
    // LastFrame is itself silent, hence + 1: end is the first frame after the piece.
    const int64_t end =
        std::min<int64_t>(Range.LastFrame + 1, int64_t{entry.StartFrame} + entry.LengthFrames);
    std::snprintf(head, sizeof head, "track %02d from ", track);
    lines += head + TrackTime(first - entry.StartFrame) + " to " +
             TrackTime(end - entry.StartFrame) + "\n";
    // TrackOf placed first inside the track, so end lies beyond it and each pass moves on.
    first = end;
  }
  return lines;
}

}  // namespace

std::string SilencedStretchesText(const TUnreadableFrames& Unreadable,
                                  const std::string& FileName) {
  if (Unreadable.Frames <= 0) return {};
  std::string text =
      "The disc could not be read everywhere. These stretches of " + FileName + " are silence:\n";
  int64_t listed = 0;
  for (int i = 0; i < Unreadable.RangeCount; ++i) {
    const TUnreadableRange& range = Unreadable.Ranges[i];
    text += StretchLines(range);
    listed += range.LastFrame - range.FirstFrame + 1;
  }
  // With 500 frames counted and 420 in the ranges, the last line names 80.
  if (listed < Unreadable.Frames) {
    text +=
        "and " + std::to_string(Unreadable.Frames - listed) + " frames (1/75 s each) after them\n";
  }
  return text;
}

void ReportSilencedStretches() {
  const std::string text = SilencedStretchesText(UnreadableFrames, RecordedFileName);
  if (!text.empty()) ShowMessage(text);
}
