// CD-Text as READ TOC format 5 returns it: a 4-byte header (data length big-endian, two
// reserved bytes), then packs of 18 bytes. A pack holds its type, the track number of its
// first character (bit 7: extension flag), a sequence number, the block number with the
// character position, 12 bytes of text and a CRC over the 16 bytes before it. Texts end with
// a NUL and run on from one pack into the next.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scsi {

inline constexpr uint8_t kTocFormatCdText = 5;

inline constexpr std::size_t kCdTextHeaderBytes = 4;
inline constexpr std::size_t kCdTextPackBytes = 18;
inline constexpr std::size_t kCdTextPackTextBytes = 12;
inline constexpr std::size_t kCdTextPackCrcAt = 16;

// Pack bytes 0..3.
inline constexpr std::size_t kPackType = 0;
inline constexpr std::size_t kPackTrack = 1;
inline constexpr std::size_t kPackSequence = 2;
inline constexpr std::size_t kPackBlock = 3;
inline constexpr std::size_t kPackText = 4;

inline constexpr uint8_t kPackExtensionFlag = 0x80;  // in the track byte
inline constexpr uint8_t kPackDoubleByte = 0x80;     // in the block byte
inline constexpr int kPackBlockShift = 4;            // block number: bits 6..4
inline constexpr uint8_t kPackBlockMask = 0x07;
inline constexpr uint8_t kPackPositionMask = 0x0F;  // character position, 15 meaning 15 or more

inline constexpr uint8_t kPackTitle = 0x80;
inline constexpr uint8_t kPackPerformer = 0x81;
inline constexpr uint8_t kPackSizeInfo = 0x8F;

// The block size information (three packs of type 0x8F, track bytes 0, 1, 2) read as one run
// of 36 bytes: the character code, first and last track, copyright flags, the number of packs
// of each type 0x80..0x8F, the last sequence number of each of the eight blocks, and the
// language code of each block.
inline constexpr std::size_t kSizeInfoPacks = 3;
inline constexpr std::size_t kSizeInfoCharacterCode = 0;
inline constexpr std::size_t kSizeInfoFirstTrack = 1;
inline constexpr std::size_t kSizeInfoLastTrack = 2;
inline constexpr std::size_t kSizeInfoPackCounts = 4;
inline constexpr std::size_t kSizeInfoLastSequence = 20;
inline constexpr std::size_t kSizeInfoLanguage = 28;

inline constexpr uint8_t kCharacterCodeLatin1 = 0x00;
inline constexpr uint8_t kCharacterCodeAscii = 0x01;
inline constexpr uint8_t kCharacterCodeMsJis = 0x80;  // Shift-JIS, in double-byte packs
inline constexpr uint8_t kLanguageEnglish = 0x09;
inline constexpr uint8_t kLanguageJapanese = 0x69;

// The tab as a whole text: "the same as the track before".
inline constexpr char kSameAsPrevious = '\t';

// CRC-16/CCITT (polynomial 0x1021, initial value 0) of the pack's first 16 bytes, stored
// inverted and big-endian in bytes 16 and 17.
inline uint16_t CdTextPackCrc(const uint8_t* pack) {
  uint16_t crc = 0;
  for (std::size_t i = 0; i < kCdTextPackCrcAt; ++i) {
    crc = static_cast<uint16_t>(crc ^ (pack[i] << 8));
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return static_cast<uint16_t>(~crc);
}

}  // namespace scsi
