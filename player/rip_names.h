// The names of a rip's files: "NN - Title.ext" from the track's title, made safe for every file
// system the folder may be on (FAT, NTFS, ext4, network shares): no folder separators, control
// characters or characters Windows refuses, no reserved device names (CON, NUL, COM1, ...),
// no name of dots alone, no trailing dot or blank, and at most kMaxNameBytes bytes of UTF-8
// (cut between characters).
#pragma once

#include <cstdint>
#include <string>

inline constexpr std::size_t kMaxNameBytes = 200;

// Title as a part of a file name: unsafe characters become "_"; empty when nothing is left.
std::string SafeNamePart(const std::string& Title, std::size_t MaxBytes);

// "03 - Title.flac", or "03.flac" for a track without a title.
std::string RipFileName(int32_t Track, const std::string& Title, const std::string& Extension);
