// Sense codes the emulated drive answers with, and the fixed-format sense data (SPC,
// response code 0x70) that carries them back in a CHECK CONDITION.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/aspi/host_adapter.h"

namespace aspi {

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

inline void SetCheckCondition(ScsiCommand& command, const SenseCode& code) {
  command.srbStatus = SS_ERR;
  command.haStat = HASTAT_OK;
  command.targStat = STATUS_CHKCOND;
  std::memset(command.sense, 0, sizeof command.sense);
  command.sense[0] = 0x70;  // current error, fixed format
  command.sense[2] = code.key;
  command.sense[7] = 10;  // additional sense length: bytes 8..17
  command.sense[12] = code.asc;
  command.sense[13] = code.ascq;
}

}  // namespace aspi
