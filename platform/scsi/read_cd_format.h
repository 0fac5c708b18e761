// MMC READ CD (BEh), byte 9: what each frame's transfer holds. For CD-DA the user data bit
// selects the whole 2352-byte frame; the C2 error field (bits 2..1) set to 01b adds the frame's
// C2 error pointers after it: one bit for each of its 2352 bytes, set where the drive could not
// correct the byte, the first byte's bit the most significant of the field's first byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scsi {

inline constexpr uint8_t kReadCdUserDataAndEdc = 0x18;
inline constexpr uint8_t kReadCdC2Field = 0x06;
inline constexpr uint8_t kReadCdC2Pointers = 0x02;
inline constexpr std::size_t kC2PointerBytes = 294;

}  // namespace scsi
