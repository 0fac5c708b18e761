// Writes the demo disc: one .bin holding the audio tracks and, last as on a CD-Extra disc, a
// MODE1 data track behind a two-second pregap, and the .cue sheet that describes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct AudioTrack {
  std::string title;
  int64_t frames = 0;
};

inline constexpr int64_t kDataPregapFrames = 150;
inline constexpr int64_t kDataFrames = 300;

// The sheet for the audio tracks followed by the data track, all in binName.
std::string DemoCueSheet(const std::string& binName, const std::vector<AudioTrack>& tracks);

// Writes cuePath and the .bin beside it (the same name ending in .bin); false with a reason.
bool WriteDemoDisc(const std::string& cuePath, std::string& error);

}  // namespace demo
