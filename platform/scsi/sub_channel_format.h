// MMC READ SUB-CHANNEL (42h) for the codes a disc's Q sub-channel carries: the media catalogue
// number (format 02h; the disc's UPC/EAN, 13 digits) and a track's ISRC (format 03h; 12
// characters: country and registrant in letters and digits, then year and designation in
// digits). CDB byte 2 bit 6 (SubQ) asks for the data, byte 3 the format, byte 6 the track,
// bytes 7..8 the allocation length. The reply: a 4-byte header whose bytes 2..3 count the
// bytes after it, then the format code (byte 4), the track (byte 6, ISRC only), the valid
// bit (byte 8 bit 7, MCVal or TCVal) and the code from byte 9; 24 bytes in all.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace scsi {

inline constexpr uint8_t kSubQ = 0x40;
inline constexpr uint8_t kSubChannelCatalogNumber = 0x02;
inline constexpr uint8_t kSubChannelIsrc = 0x03;
inline constexpr std::size_t kSubChannelHeader = 4;
inline constexpr std::size_t kSubChannelCodeReply = 24;
inline constexpr std::size_t kSubChannelFormatAt = 4;
inline constexpr std::size_t kSubChannelTrackAt = 6;
inline constexpr std::size_t kSubChannelValidAt = 8;
inline constexpr uint8_t kSubChannelValid = 0x80;
inline constexpr std::size_t kSubChannelCodeAt = 9;
inline constexpr std::size_t kCatalogNumberDigits = 13;
inline constexpr std::size_t kIsrcCharacters = 12;

namespace sub_channel {

inline bool Digit(char c) {
  return c >= '0' && c <= '9';
}

inline bool DigitOrCapital(char c) {
  return Digit(c) || (c >= 'A' && c <= 'Z');
}

}  // namespace sub_channel

// 13 digits, not all zeros: drives and images without a catalogue number give zeros.
inline bool IsCatalogNumber(std::string_view text) {
  return text.size() == kCatalogNumberDigits &&
         std::all_of(text.begin(), text.end(), sub_channel::Digit) &&
         text.find_first_not_of('0') != std::string_view::npos;
}

inline bool IsIsrc(std::string_view text) {
  return text.size() == kIsrcCharacters &&
         std::all_of(text.begin(), text.begin() + 5, sub_channel::DigitOrCapital) &&
         std::all_of(text.begin() + 5, text.end(), sub_channel::Digit);
}

}  // namespace scsi
