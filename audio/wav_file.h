// The recorded file's 44-byte header, written in place at the start of the file.
#pragma once

#include <cstdint>

// Writes the 44-byte header claiming DataSize audio bytes at offset 0. True when all of it was
// written.
bool WriteWavHeader(int Fd, uint32_t DataSize);
