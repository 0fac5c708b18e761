// What a recorded WAV file should hold, built byte by byte rather than from the recorder's own
// record, for the tests of the recorder and its WAV container.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The header a player expects for 16-bit stereo PCM at 44100 Hz with D data bytes.
std::string ExpectedWavHeader(uint32_t D);
// The little-endian 32-bit number at Offset of a file's bytes.
uint32_t Field32(const std::string& File, std::size_t Offset);
// Bytes that differ from block to block, so a lost, doubled or misplaced block shows.
std::string Samples(int32_t Length, int Seed);
