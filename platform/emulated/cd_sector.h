// One CD frame read raw (2352 bytes), and the encoder of MODE1 data sectors as ECMA-130
// lays them out: 12 sync bytes, a 4-byte header (BCD address and mode), 2048 bytes of user
// data, a 4-byte EDC, 8 zero bytes, then 172 bytes of P parity and 104 bytes of Q parity.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/cd_audio.h"

namespace emulated {

inline constexpr std::size_t kMode1UserDataOffset = 16;
inline constexpr std::size_t kMode1UserDataBytes = 2048;

// Builds everything around the user data already at sector[16..2063]: sync, header for
// logical block lba (its disc time lba + 150 in BCD, mode 1), EDC, the zero field and ECC.
void EncodeMode1Sector(int32_t lba, uint8_t* sector);

}  // namespace emulated
