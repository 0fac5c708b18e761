/*
 * Holds the player's options as global variables and moves them to and from the registry as named
 * values. Loading and the read-offset lookup go through ReadSettingInteger, saving goes through
 * WriteSetting, and both open the section key afresh for each value. Until LoadSettings runs the
 * globals hold their defaults; changes to them reach the registry only through SaveSettings, which
 * then also sets or removes the log-in entry.
 */
#include "settings/settings.h"

#include <utility>

#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/program_path.h"
#include "platform/registry/command_line.h"
#include "platform/registry/registry.h"
#include "settings/integer_text.h"

using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;
using platform::TRegistry;

namespace {

// What every setting is until it is loaded, and when it is missing or unreadable.
constexpr int32_t kDefaultActiveDrive = 0;
constexpr bool kDefaultAutoRun = false;
constexpr bool kDefaultAutoPlay = false;
constexpr bool kDefaultShowTips = true;
constexpr int32_t kDefaultFFSpeed = 10;
constexpr bool kDefaultLookUpTitles = true;
constexpr bool kDefaultQuietDrive = true;
constexpr bool kDefaultNotifyTracks = false;

}  // namespace

int32_t ActiveDrive = kDefaultActiveDrive;
bool AutoRun = kDefaultAutoRun;
bool AutoPlay = kDefaultAutoPlay;
bool ShowTips = kDefaultShowTips;
int32_t FFSpeed = kDefaultFFSpeed;
bool LookUpTitles = kDefaultLookUpTitles;
bool QuietDrive = kDefaultQuietDrive;
bool NotifyTracks = kDefaultNotifyTracks;

namespace {

constexpr char kSettingsKey[] = "velora";
constexpr char kSectionKey[] = "velora\\Option";
constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Identifies the entry when it is removed as well as when it is written, so an entry stored under
// another name would stay behind.
constexpr char kAutorunName[] = "Velora autorun";

// A setting stored as text is read by ParseIntegerText; one stored as a 32-bit number, as
// another tool may write it, is taken as that number. Any other type is reported on standard
// error, not in a message box, so that start-up goes on, and takes the default.
int32_t ReadSettingInteger(const std::string& name, int32_t fallback) {
  TRegistry section(HKEY_CURRENT_USER);
  if (!section.OpenKey(kSectionKey, false)) return fallback;
  // Text that is present settles the result: "0x10" gives 16, while "abc" gives the fallback with
  // nothing logged.
  if (const auto text = section.ReadString(name)) return ParseIntegerText(*text).value_or(fallback);
  // The cast keeps the low 32 bits as a signed number, so 0xFFFFFFFF is read as -1.
  if (const auto number = section.ReadInteger(name)) return static_cast<int32_t>(*number);
  if (section.GetDataType(name) != platform::rdUnknown) {
    platform::Log(platform::LogLevel::warning, "velora: Invalid data type for '%s'", name.c_str());
  }
  return fallback;
}

// Any number but zero is true, so "2" and "-1" count as on; text that is no number, such as "yes",
// keeps the fallback, which passes through as 1 or 0.
bool ReadSettingBool(const std::string& name, bool fallback) {
  return ReadSettingInteger(name, fallback ? 1 : 0) != 0;
}

bool WriteSetting(const std::string& name, const std::string& text) {
  TRegistry section(HKEY_CURRENT_USER);
  if (!section.OpenKey(kSectionKey, true)) {
    ShowMessage(std::string("Failed to create key ") + kSectionKey);
    return false;
  }
  if (!section.WriteString(name, text)) {
    ShowMessage("Failed to set data for '" + name + "'");
    return false;
  }
  return true;
}

std::string BoolText(bool value) {
  return value ? "1" : "0";
}

}  // namespace

void LoadSettings() {
  // Nothing to report if the key cannot be made: every setting then takes its default.
  TRegistry(HKEY_CURRENT_USER).OpenKey(kSettingsKey, true);
  ActiveDrive = ReadSettingInteger("actioncdrom", kDefaultActiveDrive);
  AutoRun = ReadSettingBool("aunrun", kDefaultAutoRun);
  AutoPlay = ReadSettingBool("aunplay", kDefaultAutoPlay);
  ShowTips = ReadSettingBool("tips", kDefaultShowTips);
  FFSpeed = ReadSettingInteger("ffspeed", kDefaultFFSpeed);
  QuietDrive = ReadSettingBool("quietdrive", kDefaultQuietDrive);
  NotifyTracks = ReadSettingBool("notify", kDefaultNotifyTracks);
  LoadLookUpSetting();
}

// Each model has a value of its own, the prefix followed by the model text, so saving and reading
// must pass the same spelling. A result of 0 may also be a stored 0 or unreadable text.
int32_t ReadOffsetSetting(const std::string& Model) {
  return ReadSettingInteger("readoffset " + Model, 0);
}

// Stored as signed decimal, which ParseIntegerText accepts: -6 is written as "-6" and read back as
// -6.
bool SaveReadOffsetSetting(const std::string& Model, int32_t Samples) {
  return WriteSetting("readoffset " + Model, std::to_string(Samples));
}

void LoadLookUpSetting() {
  LookUpTitles = ReadSettingBool("lookup", kDefaultLookUpTitles);
}

void ResetSettings() {
  ActiveDrive = kDefaultActiveDrive;
  AutoRun = kDefaultAutoRun;
  AutoPlay = kDefaultAutoPlay;
  ShowTips = kDefaultShowTips;
  FFSpeed = kDefaultFFSpeed;
  LookUpTitles = kDefaultLookUpTitles;
  QuietDrive = kDefaultQuietDrive;
  NotifyTracks = kDefaultNotifyTracks;
}

bool SaveSettings() {
  if (!TRegistry(HKEY_CURRENT_USER).OpenKey(kSettingsKey, true)) {
    ShowMessage(std::string("Failed to create key ") + kSettingsKey);
    return false;
  }
  // These names must match the ones the load functions read, odd spellings included, or a saved
  // value would not be found again. A new setting needs an entry here, a read in LoadSettings and
  // a line in ResetSettings.
  const std::pair<const char*, std::string> values[] = {
      {"actioncdrom", std::to_string(ActiveDrive)},
      {"aunrun", BoolText(AutoRun)},
      {"aunplay", BoolText(AutoPlay)},
      {"tips", BoolText(ShowTips)},
      {"ffspeed", std::to_string(FFSpeed)},
      {"lookup", BoolText(LookUpTitles)},
      {"quietdrive", BoolText(QuietDrive)},
      {"notify", BoolText(NotifyTracks)},
  };
  for (const auto& [name, text] : values) {
    // WriteSetting has already shown the message, so none is added here.
    if (!WriteSetting(name, text)) return false;
  }
  // The switch is appended after quoting so that it stays a separate argument and does not become
  // part of the program's path.
  const std::string command = platform::QuoteWindowsArgument(ProgramCommand()) + " -s";
  SetAutorun(kAutorunName, command, AutoRun);
  return true;
}

void SetAutorun(const std::string& Name, const std::string& Command, bool Enable) {
  TRegistry run(HKEY_LOCAL_MACHINE);
  if (Enable) {
    if (run.OpenKey(kRunKey, true)) run.WriteString(Name, Command);
  } else if (run.OpenKey(kRunKey, false)) {
    run.DeleteValue(Name);
  }
}
