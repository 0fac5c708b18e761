/*
 * Builds test-name fragments from numbers and text, with Spelled falling back on Hex for
 * characters that have no word of their own.
 */
#include "tests/support/case_name.h"

#include <cctype>

std::string Hex(unsigned long Value, int Digits) {
  std::string text(Digits, '0');
  // Fills from the right, four bits a digit: 0x1A5 in two digits gives "A5", the higher digit
  // dropped.
  for (int i = Digits - 1; i >= 0; --i, Value >>= 4)
    text[i] = "0123456789ABCDEF"[Value & 15];
  return text;
}

std::string Spelled(std::string_view Text) {
  if (Text.empty()) return "Empty";
  std::string name;
  for (char c : Text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      name += c;
      continue;
    }
    switch (c) {
      case ' ': name += "Space"; break;
      case '-': name += "Minus"; break;
      case '+': name += "Plus"; break;
      case '.': name += "Dot"; break;
      case '$': name += "Dollar"; break;
      default: name += "Char" + Hex(static_cast<unsigned char>(c)); break;
    }
  }
  return name;
}
