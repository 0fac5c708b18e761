// What a tagged file says of its track besides the sound: Vorbis comment fields in order
// (name, value; names spelt as Vorbis comments spell them, e.g. "TITLE") and the
// front cover's picture, as the file that holds it was read (none when Cover is empty).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TTrackTags {
  std::vector<std::pair<std::string, std::string>> Fields;
  std::string Cover;
  std::string CoverMimeType;  // "image/jpeg" or "image/png"
  // The picture's size in pixels and its bits per pixel, as PICTURE blocks state them.
  uint32_t CoverWidth = 0;
  uint32_t CoverHeight = 0;
  uint32_t CoverDepth = 0;
};
