// Operation codes of the SCSI and MMC commands a CD-ROM drive is sent here.
#pragma once

#include <cstdint>

namespace scsi::op {

inline constexpr uint8_t kTestUnitReady = 0x00;
inline constexpr uint8_t kInquiry = 0x12;
inline constexpr uint8_t kStartStopUnit = 0x1B;
inline constexpr uint8_t kPreventAllowMediumRemoval = 0x1E;
inline constexpr uint8_t kLockUnlockCache = 0x36;
inline constexpr uint8_t kReadSubChannel = 0x42;
inline constexpr uint8_t kReadToc = 0x43;
inline constexpr uint8_t kModeSense10 = 0x5A;
inline constexpr uint8_t kGetPerformance = 0xAC;
inline constexpr uint8_t kSetCdSpeed = 0xBB;
inline constexpr uint8_t kReadCd = 0xBE;

}  // namespace scsi::op
