/*
 * Carries out each registry call by loading the root's hive, working on the tree in memory and,
 * after a change, saving it before returning. Between calls the object holds just the root and the
 * current path, so a current key can vanish from the file, and later calls then fail or find
 * nothing. Values of the autostart key bypass the hive and go to the autostart functions.
 */
#include "platform/registry/registry.h"

#include "platform/registry/autostart.h"
#include "platform/registry/hive.h"
#include "platform/registry/key_tree.h"

namespace platform {

using reg::FindKey;
using reg::LoadHive;
using reg::SaveHive;
using reg::TKeyPath;

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
  const TKeyPath path = Resolve(key);
  // Keys on the autostart path count as existing, so they open without the file being read or
  // written.
  if (!reg::IsOnAutostartPath(root_, path)) {
    reg::THive hive = LoadHive(root_);
    if (FindKey(hive.Keys, path) == nullptr) {
      if (!canCreate) return false;
      reg::CreateKey(hive.Keys, path);
      if (!SaveHive(hive)) return false;
    }
  }
  // Set last, so a failed open leaves the current key as it was.
  path_ = path;
  return true;
}

std::string TRegistry::CurrentPath() const {
  return reg::JoinKeyPath(path_);
}

bool TRegistry::KeyExists(const std::string& key) const {
  const TKeyPath path = Resolve(key);
  if (reg::IsOnAutostartPath(root_, path)) return true;
  reg::THive hive = LoadHive(root_);
  return FindKey(hive.Keys, path) != nullptr;
}

TRegDataType TRegistry::GetDataType(const std::string& name) const {
  TRegDataType type = rdUnknown;
  ReadData(name, type);
  return type;
}

std::optional<std::string> TRegistry::ReadString(const std::string& name) const {
  TRegDataType type = rdUnknown;
  auto data = ReadData(name, type);
  // A missing value has type rdUnknown and ends here too.
  if (type != rdString && type != rdExpandString) return std::nullopt;
  return data;
}

std::optional<uint32_t> TRegistry::ReadInteger(const std::string& name) const {
  TRegDataType type = rdUnknown;
  const auto data = ReadData(name, type);
  if (type != rdInteger) return std::nullopt;
  // ReadData reports rdInteger only together with data, so the optional is filled here.
  return reg::DwordOf(*data);
}

bool TRegistry::WriteString(const std::string& name, const std::string& value) {
  return WriteData(name, rdString, value);
}

bool TRegistry::WriteExpandString(const std::string& name, const std::string& value) {
  return WriteData(name, rdExpandString, value);
}

bool TRegistry::WriteInteger(const std::string& name, uint32_t value) {
  return WriteData(name, rdInteger, reg::DwordBytes(value));
}

bool TRegistry::WriteBinaryData(const std::string& name, const std::string& bytes) {
  return WriteData(name, rdBinary, bytes);
}

bool TRegistry::DeleteValue(const std::string& name) {
  if (InAutostartKey()) return reg::DeleteAutostartValue(name);
  reg::THive hive = LoadHive(root_);
  reg::TRegKeyNode* key = CurrentKeyIn(hive);
  // The order matters: the file is written only after a value was really removed.
  return key != nullptr && reg::DeleteValue(*key, name) && SaveHive(hive);
}

// With "velora" current, "Option" gives velora\Option and "\Option" gives Option; an empty key
// gives the current path.
TKeyPath TRegistry::Resolve(const std::string& key) const {
  TKeyPath path = key.starts_with('\\') ? TKeyPath{} : path_;
  for (auto& name : reg::SplitKeyPath(key))
    path.push_back(std::move(name));
  return path;
}

bool TRegistry::InAutostartKey() const {
  return reg::IsAutostartKey(root_, path_);
}

// A key created here exists only in the loaded hive until the caller saves it. The pointer leads
// into `hive` and must not outlive it.
reg::TRegKeyNode* TRegistry::CurrentKeyIn(reg::THive& hive) const {
  // The keys above the Run key always exist, in the file or not.
  if (reg::IsOnAutostartPath(root_, path_)) return &reg::CreateKey(hive.Keys, path_);
  return FindKey(hive.Keys, path_);
}

std::optional<std::string> TRegistry::ReadData(const std::string& name, TRegDataType& type) const {
  if (InAutostartKey()) {
    auto command = reg::ReadAutostartValue(name);
    type = command ? rdString : rdUnknown;
    return command;
  }
  reg::THive hive = LoadHive(root_);
  const reg::TRegKeyNode* key = CurrentKeyIn(hive);
  const reg::TRegValue* value = key == nullptr ? nullptr : reg::FindValue(*key, name);
  type = value == nullptr ? rdUnknown : value->Type;
  return value == nullptr ? std::nullopt : std::optional<std::string>(value->Data);
}

bool TRegistry::WriteData(const std::string& name, TRegDataType type, const std::string& data) {
  // The autostart key takes plain strings only; other types are refused and nothing is written.
  if (InAutostartKey()) return type == rdString && reg::WriteAutostartValue(name, data);
  reg::THive hive = LoadHive(root_);
  reg::TRegKeyNode* key = CurrentKeyIn(hive);
  // A current key that is gone from the file is not created again by a write.
  if (key == nullptr) return false;
  reg::SetValue(*key, name, type, data);
  return SaveHive(hive);
}

}  // namespace platform
