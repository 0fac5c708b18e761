// The one audio compression manager metric the player asks for: the largest format record of
// the system (acmMetrics, ACM_METRIC_MAX_SIZE_FORMAT). Only PCM is known here, so it is the
// size of the PCM record itself.
#pragma once

#include <cstddef>

#include "platform/waveout/waveout.h"

namespace waveout {

inline constexpr std::size_t AcmMaxFormatSize() {
  return sizeof(WAVEFORMATEX);
}

}  // namespace waveout
