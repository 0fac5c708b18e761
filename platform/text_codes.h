// Text between UTF-8, which the program keeps everything in, and the character codes of the
// outside: ISO 8859-1 and Microsoft's Shift-JIS (CP932, CD-Text's MS-JIS) through glibc's
// iconv, and sheets that should be UTF-8 but now and then are not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The valid UTF-8 sequence at the start of `text`: its length, with its code point in `code`;
// 0 when the first byte starts none (overlong forms, surrogates and code points past U+10FFFF
// are not valid).
std::size_t Utf8Sequence(std::string_view text, uint32_t& code);

// Text that should be UTF-8 (a byte-order mark in front left out): its valid sequences as they
// are, and every other byte taken as the ISO 8859-1 character it is there.
std::string Utf8OrLatin1(std::string_view text);

// `text` in the character code `code` (an iconv name: "ISO-8859-1", "CP932") as UTF-8; a byte
// sequence that the code does not have becomes U+FFFD.
std::string Utf8From(std::string_view text, const char* code);

// UTF-8 `text` in the character code `code`; nullopt when it holds a character that the code
// does not have, or is not UTF-8.
std::optional<std::string> Utf8To(std::string_view text, const char* code);

}  // namespace platform
