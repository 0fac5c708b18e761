// The keys and values of one registry root, held in memory while a call works on them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry/registry.h"

namespace platform::reg {

struct TRegValue {
  std::string Name;
  TRegDataType Type = rdString;
  // The bytes as the registry holds them: text for the string types, four little-endian
  // bytes for rdInteger, anything for rdBinary.
  std::string Data;
};

struct TRegKeyNode {
  std::string Name;
  std::vector<TRegValue> Values;
  std::vector<TRegKeyNode> SubKeys;
};

using TKeyPath = std::vector<std::string>;

// Registry names are compared without regard to ASCII letter case.
bool SameName(const std::string& a, const std::string& b);

// Splits a backslash path into key names; empty names (doubled or outer backslashes) are dropped.
TKeyPath SplitKeyPath(const std::string& path);
std::string JoinKeyPath(const TKeyPath& path);

TRegKeyNode* FindKey(TRegKeyNode& root, const TKeyPath& path);
// Finds the key, creating the missing keys along the path.
TRegKeyNode& CreateKey(TRegKeyNode& root, const TKeyPath& path);

const TRegValue* FindValue(const TRegKeyNode& key, const std::string& name);
// Sets a value's type and data; a new value is added after the others.
void SetValue(TRegKeyNode& key, const std::string& name, TRegDataType type,
              const std::string& data);
bool DeleteValue(TRegKeyNode& key, const std::string& name);

// A REG_DWORD's data: four bytes, least significant first.
std::string DwordBytes(uint32_t number);
// The number of REG_DWORD data; missing bytes count as zero.
uint32_t DwordOf(const std::string& bytes);

}  // namespace platform::reg
