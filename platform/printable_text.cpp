#include "platform/printable_text.h"

#include <cstdint>

#include "platform/text_codes.h"

namespace platform {

namespace {

void AppendEscaped(std::string& out, uint8_t byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

// The length of the valid UTF-8 sequence at the start of `text` that encodes a printable
// character; 0 for a control character or a byte that starts no valid sequence.
std::size_t PrintableSequence(std::string_view text) {
  uint32_t code = 0;
  const std::size_t length = Utf8Sequence(text, code);
  const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
  return control ? 0 : length;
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
