#include "player/rip_names.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace {

bool Unsafe(unsigned char c) {
  if (c < 0x20 || c == 0x7f) return true;
  return std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos;
}

// Windows' device names, which it refuses as names with any extension.
bool Reserved(const std::string& name) {
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ')
    stem.pop_back();
  for (char& c : stem)
    c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  static constexpr std::array<std::string_view, 4> kNames = {"CON", "PRN", "AUX", "NUL"};
  for (std::string_view r : kNames)
    if (stem == r) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '0' && stem[3] <= '9';
}

// The length of the longest prefix of Text within MaxBytes that ends between UTF-8 characters.
std::size_t CutAt(const std::string& Text, std::size_t MaxBytes) {
  if (Text.size() <= MaxBytes) return Text.size();
  std::size_t cut = MaxBytes;
  while (cut > 0 && (static_cast<unsigned char>(Text[cut]) & 0xC0) == 0x80)
    --cut;
  return cut;
}

}  // namespace

std::string SafeNamePart(const std::string& Title, std::size_t MaxBytes) {
  std::string name;
  for (char c : Title)
    name += Unsafe(static_cast<unsigned char>(c)) ? '_' : c;
  name.resize(CutAt(name, MaxBytes));
  // Dots and blanks at either end: hidden files, "." and "..", names Windows cuts.
  const auto first = name.find_first_not_of(". ");
  if (first == std::string::npos) return {};
  name = name.substr(first, name.find_last_not_of(". ") - first + 1);
  if (Reserved(name)) name = "_" + name;
  return name;
}

std::string RipFileName(int32_t Track, const std::string& Title, const std::string& Extension) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d", Track);
  const std::string suffix = "." + Extension;
  const std::string part =
      SafeNamePart(Title, kMaxNameBytes - std::string_view(" - ").size() - 2 - suffix.size());
  return part.empty() ? number + suffix : number + (" - " + part) + suffix;
}
