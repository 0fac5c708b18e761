// Sense codes the emulated drive answers with; fixed-format sense data (SPC, response code
// 0x70) carries them back in a CHECK CONDITION.
#pragma once

#include <cstdint>

namespace scsi {

struct SenseCode {
  uint8_t key;
  uint8_t asc;   // additional sense code
  uint8_t ascq;  // additional sense code qualifier
};

inline constexpr SenseCode kNoMediumTrayClosed{0x02, 0x3A, 0x01};
inline constexpr SenseCode kNoMediumTrayOpen{0x02, 0x3A, 0x02};
inline constexpr SenseCode kUnrecoveredReadError{0x03, 0x11, 0x00};
inline constexpr SenseCode kInvalidOpcode{0x05, 0x20, 0x00};
inline constexpr SenseCode kLbaOutOfRange{0x05, 0x21, 0x00};
inline constexpr SenseCode kInvalidFieldInCdb{0x05, 0x24, 0x00};
inline constexpr SenseCode kRemovalPrevented{0x05, 0x53, 0x02};
inline constexpr SenseCode kIllegalModeForTrack{0x05, 0x64, 0x00};
inline constexpr SenseCode kMediumMayHaveChanged{0x06, 0x28, 0x00};

}  // namespace scsi
