/*
 * Searches and edits the in-memory tree of keys and values. Lookups share one linear search that
 * ignores ASCII case, so reading, creating and deleting agree on which names are the same. Paths
 * are lists of names here, converted to and from backslash text at the edges. Returned pointers
 * and references point into the tree's vectors, so adding or erasing siblings can invalidate them.
 */
#include "platform/registry/key_tree.h"

#include <algorithm>
#include <iterator>

namespace platform::reg {

namespace {

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 names compare as they
// are.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

template <typename Items>
auto FindNamed(Items& items, const std::string& name) {
  return std::find_if(items.begin(), items.end(),
                      [&name](const auto& item) { return SameName(item.Name, name); });
}

}  // namespace

bool SameName(const std::string& a, const std::string& b) {
  // With both ends given, std::equal is false for different lengths, so a prefix does not match.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

TKeyPath SplitKeyPath(const std::string& path) {
  TKeyPath names;
  std::string::size_type start = 0;
  while (start <= path.size()) {
    auto end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    // The test drops empty names: "\velora\\Option" gives "velora" and "Option".
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

std::string JoinKeyPath(const TKeyPath& path) {
  std::string joined;
  for (const auto& name : path)
    joined += (joined.empty() ? "" : "\\") + name;
  return joined;
}

TRegKeyNode* FindKey(TRegKeyNode& root, const TKeyPath& path) {
  TRegKeyNode* key = &root;
  for (const auto& name : path) {
    const auto sub = FindNamed(key->SubKeys, name);
    if (sub == key->SubKeys.end()) return nullptr;
    key = &*sub;
  }
  return key;
}

TRegKeyNode& CreateKey(TRegKeyNode& root, const TKeyPath& path) {
  TRegKeyNode* key = &root;
  for (const auto& name : path) {
    auto sub = FindNamed(key->SubKeys, name);
    if (sub == key->SubKeys.end()) {
      key->SubKeys.push_back(TRegKeyNode{name, {}, {}});
      // push_back may move the vector's storage, so the iterator is taken again.
      sub = std::prev(key->SubKeys.end());
    }
    key = &*sub;
  }
  return *key;
}

const TRegValue* FindValue(const TRegKeyNode& key, const std::string& name) {
  const auto value = FindNamed(key.Values, name);
  return value == key.Values.end() ? nullptr : &*value;
}

void SetValue(TRegKeyNode& key, const std::string& name, TRegDataType type,
              const std::string& data) {
  const auto value = FindNamed(key.Values, name);
  if (value == key.Values.end()) {
    key.Values.push_back(TRegValue{name, type, data});
  } else {
    // The stored name is left alone and keeps its first spelling.
    value->Type = type;
    value->Data = data;
  }
}

bool DeleteValue(TRegKeyNode& key, const std::string& name) {
  const auto value = FindNamed(key.Values, name);
  if (value == key.Values.end()) return false;
  key.Values.erase(value);
  return true;
}

std::string DwordBytes(uint32_t number) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8)
    bytes += static_cast<char>((number >> shift) & 0xFF);
  return bytes;
}

uint32_t DwordOf(const std::string& bytes) {
  uint32_t number = 0;
  for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i) {
    // Without the step through unsigned char, a byte from 0x80 up could be sign-extended and set
    // the higher bytes too.
    number |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
  }
  return number;
}

}  // namespace platform::reg
