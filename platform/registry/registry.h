// A Windows-style registry for the player's settings: two roots, HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE, each a tree of keys holding typed values, kept as one text file per root
// under $XDG_CONFIG_HOME/velora/ (user.reg, machine.reg).
//
// TRegistry follows the registry class the settings code was written against: it has a root
// and a current key, opens keys by backslash paths and reads and writes named values of the
// current key. Key and value names match without regard to ASCII letter case and keep the
// spelling they were first written with. Every change is saved to disk before the call returns,
// atomically; a call that cannot save returns false and changes nothing. Each call reads the
// file anew, so the files are always the only state.
//
// The Run key of HKEY_LOCAL_MACHINE (Software\Microsoft\Windows\CurrentVersion\Run) is the
// desktop's autostart folder: each of its values is a desktop entry in
// $XDG_CONFIG_HOME/autostart/ that runs the value's command line (see autostart.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

namespace reg {
struct THive;
struct TRegKeyNode;
}  // namespace reg

enum class TRegRoot { CurrentUser, LocalMachine };
inline constexpr TRegRoot HKEY_CURRENT_USER = TRegRoot::CurrentUser;
inline constexpr TRegRoot HKEY_LOCAL_MACHINE = TRegRoot::LocalMachine;

// The value types: REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_BINARY; rdUnknown for a missing value.
enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

class TRegistry {
 public:
  explicit TRegistry(TRegRoot root) : root_(root) {}

  // Makes `key` the current key: a path that begins with '\' starts at the root, any other
  // path at the current key. With canCreate the missing keys along the path are created.
  // False when the key does not exist and may not or could not be created.
  bool OpenKey(const std::string& key, bool canCreate);
  // Makes the root the current key again.
  void CloseKey() { path_.clear(); }
  // The current key's path from the root, e.g. "velora\Option"; empty at the root.
  std::string CurrentPath() const;
  bool KeyExists(const std::string& key) const;

  TRegDataType GetDataType(const std::string& name) const;
  // The text of a REG_SZ or REG_EXPAND_SZ value, unexpanded; nothing for other types.
  std::optional<std::string> ReadString(const std::string& name) const;
  // The number of a REG_DWORD value; nothing for other types.
  std::optional<uint32_t> ReadInteger(const std::string& name) const;

  bool WriteString(const std::string& name, const std::string& value);
  bool WriteExpandString(const std::string& name, const std::string& value);
  bool WriteInteger(const std::string& name, uint32_t value);
  bool WriteBinaryData(const std::string& name, const std::string& bytes);
  // True when the value was there and is gone.
  bool DeleteValue(const std::string& name);

 private:
  std::vector<std::string> Resolve(const std::string& key) const;
  bool InAutostartKey() const;
  reg::TRegKeyNode* CurrentKeyIn(reg::THive& hive) const;
  std::optional<std::string> ReadData(const std::string& name, TRegDataType& type) const;
  bool WriteData(const std::string& name, TRegDataType type, const std::string& data);

  TRegRoot root_;
  std::vector<std::string> path_;
};

}  // namespace platform
