/*
 * Converts text between UTF-8 and other character codes by two routes. Utf8OrLatin1 decodes by
 * hand, asking Utf8Sequence at each position, while Utf8From and Utf8To share the iconv loop in
 * Convert and differ in what they do at a refused sequence. Nothing is kept between calls: each
 * iconv conversion opens its own descriptor, which Converter closes on every return.
 */
#include "platform/text_codes.h"

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace platform {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// Writes at most three bytes, so code must stay below 0x10000; the one caller passes single bytes.
// 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

struct IconvCloser {
  void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using Converter = std::unique_ptr<void, IconvCloser>;

// iconv_open reports failure as -1, not null. Mapping it to null lets callers test the pointer and
// keeps iconv_close from being called on it.
Converter Open(const char* to, const char* from) {
  const iconv_t cd = iconv_open(to, from);
  return Converter(cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd);
}

// Converts as far as the input goes; at a sequence the converter refuses, `refused` decides:
// true skips one byte (after writing what it wants into the output), false ends with nullopt.
template <typename Refused>
std::optional<std::string> Convert(std::string_view text, const char* to, const char* from,
                                   Refused refused) {
  const Converter converter = Open(to, from);
  if (!converter) return std::nullopt;
  const auto cd = static_cast<iconv_t>(converter.get());
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    char* at = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t result = iconv(cd, &in, &left, &at, &room);
    out.append(buffer, static_cast<std::size_t>(at - buffer));
    // A full buffer (E2BIG) is no refusal: in and left already stand past what was converted, so
    // the next round goes on with an emptied buffer. A sequence cut off at the end of the text
    // does count as refused.
    if (result != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    if (!refused(out)) return std::nullopt;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    ++in;
    --left;
  }
  return out;
}

}  // namespace

std::size_t Utf8Sequence(std::string_view text, uint32_t& code) {
  if (text.empty()) return 0;
  const auto lead = static_cast<uint8_t>(text[0]);
  std::size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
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
    code = (code << 6) | (next & 0x3F);
  }
  // Indexed by length. E0 80 80 decodes to 0, below 0x800, and is refused as overlong; F4 90 80 80
  // gives 0x110000, which only the upper limit catches.
  constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool overlong = code < kSmallest[length];
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

std::string Utf8OrLatin1(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    uint32_t code = 0;
    std::size_t length = Utf8Sequence(text, code);
    // Only one byte is consumed, so the bytes after a false lead are tried again as starts of
    // their own.
    if (length == 0) {
      AppendUtf8(out, static_cast<uint8_t>(text[0]));
      length = 1;
    } else {
      out.append(text.substr(0, length));
    }
    text.remove_prefix(length);
  }
  return out;
}

std::string Utf8From(std::string_view text, const char* code) {
  if (text.empty()) return {};
  auto replace = [](std::string& out) {
    out += kReplacement;
    return true;
  };
  // The callback never refuses, so the empty fallback is reached only when iconv has no converter
  // for the code.
  return Convert(text, "UTF-8", code, replace).value_or(std::string());
}

std::optional<std::string> Utf8To(std::string_view text, const char* code) {
  if (text.empty()) return std::string();
  return Convert(text, code, "UTF-8", [](std::string&) { return false; });
}

}  // namespace platform
