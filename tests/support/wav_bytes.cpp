/*
 * Writes and reads little-endian numbers by shifting, so the results do not depend on the
 * machine's byte order or on struct layout.
 */
#include "tests/support/wav_bytes.h"

namespace {

std::string Le(uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i)
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

// The RIFF size leaves out its own 8 bytes of the 44-byte header, hence D + 36; 176400 is 44100
// frames of 4 bytes.
std::string ExpectedWavHeader(uint32_t D) {
  return "RIFF" + Le(D + 36, 4) + "WAVE" + "fmt " + Le(16, 4) + Le(1, 2) + Le(2, 2) + Le(44100, 4) +
         Le(176400, 4) + Le(4, 2) + Le(16, 2) + "data" + Le(D, 4);
}

uint32_t Field32(const std::string& File, std::size_t Offset) {
  uint32_t value = 0;
  // Starts at the highest byte, so 24 00 00 00 in hex gives 0x24.
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(File.at(Offset + i));
  return value;
}

std::string Samples(int32_t Length, int Seed) {
  std::string out(static_cast<std::size_t>(Length), '\0');
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>((i * 7 + Seed * 13) % 251);
  return out;
}
