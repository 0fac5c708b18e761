/*
 * Copies text from left to right, one UTF-8 sequence or one escaped byte at a time.
 * PrintableSequence decides which by decoding the character at the front. PrintableText then drops
 * what was consumed, and AppendEscaped writes the bytes that were refused.
 */
#include "platform/printable_text.h"

#include <cstdint>

namespace platform {

namespace {

void AppendEscaped(std::string& out, uint8_t byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of `text` that encodes a printable
// character; 0 for a control character or a byte that starts no valid sequence.
std::size_t PrintableSequence(std::string_view text) {
  // Reads text[0] unchecked, so the caller must not pass empty text.
  const auto lead = static_cast<uint8_t>(text[0]);
  if (lead < 0x20 || lead == 0x7F) return 0;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[i]);
    if (!IsContinuation(next)) return 0;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
    code = (code << 6) | (next & 0x3F);
  }
  // The smallest code that needs each length; E0 80 80 decodes to 0, below 0x800, and is refused.
  constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = code < kSmallest[length];
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  const bool c1Control = code >= 0x80 && code <= 0x9F;
  if (overlong || surrogate || c1Control || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string PrintableText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = PrintableSequence(text);
    if (length == 0) {
      AppendEscaped(out, static_cast<uint8_t>(text[0]));
      // Only one byte is dropped, so a valid character right behind a broken sequence still
      // survives.
      text.remove_prefix(1);
      continue;
    }
    out.append(text.substr(0, length));
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace platform
