#include "cdrom/accuraterip_id.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kLeadIn = 150;  // disc ID offsets count from 00:00:00

uint32_t DigitSum(int32_t n) {
  uint32_t sum = 0;
  for (; n > 0; n /= 10)
    sum += static_cast<uint32_t>(n % 10);
  return sum;
}

}  // namespace

TAccurateRipId AccurateRipIdOf(const TDiscId& Disc) {
  TAccurateRipId id;
  id.TrackCount = static_cast<int32_t>(Disc.Offsets.size());
  uint32_t digits = 0;
  for (std::size_t i = 0; i < Disc.Offsets.size(); ++i) {
    const auto start = static_cast<uint32_t>(Disc.Offsets[i] - kLeadIn);
    id.Id1 += start;
    id.Id2 += std::max<uint32_t>(start, 1) * static_cast<uint32_t>(i + 1);
    digits += DigitSum(Disc.Offsets[i] / kFramesPerSecond);
  }
  const auto leadOut = static_cast<uint32_t>(Disc.LeadOut - kLeadIn);
  id.Id1 += leadOut;
  id.Id2 += leadOut * static_cast<uint32_t>(id.TrackCount + 1);
  const int32_t seconds = Disc.Offsets.empty() ? 0
                                               : Disc.LeadOut / kFramesPerSecond -
                                                     Disc.Offsets.front() / kFramesPerSecond;
  id.FreeDbId = ((digits % 0xFF) << 24) | (static_cast<uint32_t>(seconds) << 8) |
                static_cast<uint32_t>(id.TrackCount);
  return id;
}

std::string AccurateRipIdText(const TAccurateRipId& Id) {
  char text[40];
  std::snprintf(text, sizeof text, "%03d-%08x-%08x-%08x", Id.TrackCount, Id.Id1, Id.Id2,
                Id.FreeDbId);
  return text;
}
