// The MMC commands and replies about a drive's read speed: GET PERFORMANCE (write speed
// descriptors, type 03h, which carry the read speed of each), the capabilities mode page 2Ah
// (MODE SENSE (10)), which also says whether READ CD gives C2 error pointers, and SET CD SPEED.
// Speeds are in kB/s of 1000 bytes: CD speed 1x is 176.4 kB/s, drives report 4x as 706.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scsi {

inline constexpr uint16_t kSpeedOneX = 176;        // kB/s, 1x rounded down as drives do
inline constexpr uint16_t kSpeedMaximum = 0xFFFF;  // SET CD SPEED: as fast as the drive goes

// GET PERFORMANCE: byte 10 the type; the reply an 8-byte header (data length in bytes 0..3)
// and descriptors of 16 bytes, the read speed in bytes 8..11.
inline constexpr uint8_t kPerformanceWriteSpeed = 0x03;
inline constexpr std::size_t kPerformanceHeader = 8;
inline constexpr std::size_t kWriteSpeedDescriptor = 16;
inline constexpr std::size_t kWriteSpeedReadSpeedAt = 8;
inline constexpr std::size_t kWriteSpeedWriteSpeedAt = 12;

// MODE SENSE (10) of page 2Ah: an 8-byte mode parameter header, then the page; in the page the
// maximum read speed at bytes 8..9, the current one at 14..15, and in byte 5 the C2 pointers
// bit. A reply has room for block descriptors, which drives should not but may send before
// the page.
inline constexpr uint8_t kCapabilitiesPage = 0x2A;
inline constexpr std::size_t kModeHeader10 = 8;
inline constexpr std::size_t kCapabilitiesC2At = 5;
inline constexpr uint8_t kCapabilitiesC2Pointers = 0x10;
inline constexpr std::size_t kCapabilitiesMaxReadSpeedAt = 8;
inline constexpr std::size_t kCapabilitiesCurrentReadSpeedAt = 14;
inline constexpr std::size_t kCapabilitiesPageBytes = 32;
inline constexpr std::size_t kCapabilitiesReply = kModeHeader10 + 64 + kCapabilitiesPageBytes;

}  // namespace scsi
