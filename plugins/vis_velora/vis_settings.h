// vis_velora's two choices and the file that keeps them:
// $XDG_CONFIG_HOME/velora/vis_velora.conf (~/.config/velora/ without XDG_CONFIG_HOME), lines of
// "key=value". Config writes it, Init reads it.
#pragma once

#include <string>
#include <string_view>

namespace vis_velora {

enum class View { ScopeAndSpectrum, Scope, Spectrum };
enum class Colours { Classic, Ice, Ember };

struct Settings {
  View view = View::ScopeAndSpectrum;
  Colours colours = Colours::Classic;

  bool operator==(const Settings&) const = default;
};

// A line that is not "key=value", an unknown key and a value not spelled as FormatSettings
// spells it are passed over: what they would have set keeps its default.
Settings ParseSettings(std::string_view Text);
std::string FormatSettings(const Settings& Value);

// The file's path; empty when neither XDG_CONFIG_HOME nor HOME names a folder.
std::string SettingsPath();
// The file's settings; the defaults when it is missing or unreadable.
Settings LoadSettings(const std::string& Path);
// Replaces the file at once as a whole (a temporary file in its folder, synced, renamed over
// it), making the folder when needed. False when it could not; the old file is then untouched.
bool SaveSettings(const std::string& Path, const Settings& Value);

}  // namespace vis_velora
