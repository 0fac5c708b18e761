// The recorder's file operations on a plain descriptor: create the file for a recording,
// write whole buffers, put the header at the start.
#pragma once

#include <cstdint>
#include <string>

// Opens `Name` for reading and writing, creating it when missing, locks it against every other
// recording and empties it. The lock comes before the truncation, so a file another recording
// still writes is left whole. Returns the descriptor, or -1 (nothing left open) on any failure.
int CreateWavFile(const std::string& Name);

// Writes all of Data at the descriptor's offset, going on after partial writes and
// interruptions. Returns the bytes written: fewer than Length after an error such as a full
// disk.
int32_t WriteFully(int Fd, const void* Data, int32_t Length);

// Writes the 44-byte header claiming DataSize audio bytes at offset 0. True when all of it was
// written.
bool WriteWavHeader(int Fd, uint32_t DataSize);
