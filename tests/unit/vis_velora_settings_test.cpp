/*
 * Checks how the two choices of the visualization, its view and its colours, travel through a
 * small text file. The environment decides the path, a save writes the file there, and a load
 * parses it back, falling back to defaults rather than reporting an error. Tests that save under
 * the config home make their temporary one first, because the path is worked out from the
 * environment.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "plugins/vis_velora/vis_settings.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

using vis_velora::Colours;
using vis_velora::Settings;
using vis_velora::View;

// Names come in no set order, so a folder with several entries would need sorting before a
// comparison. Dot files are listed too, and a missing folder throws.
std::vector<std::string> Listing(const std::string& Folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(VisVeloraSettings, EveryChoiceSurvivesSaveAndLoad) {
  TempConfigHome home;
  const std::string path = vis_velora::SettingsPath();
  // Stops the test before the first save if the path lies outside the temporary home, so a user's
  // real settings are not overwritten.
  ASSERT_EQ(path, home.file("velora/vis_velora.conf"));
  // All nine pairs go to the same file, so a save that wrote nothing would show up as the previous
  // pair on the next load.
  for (const View view : {View::ScopeAndSpectrum, View::Scope, View::Spectrum}) {
    for (const Colours colours : {Colours::Classic, Colours::Ice, Colours::Ember}) {
      const Settings saved{view, colours};
      ASSERT_TRUE(vis_velora::SaveSettings(path, saved));
      EXPECT_EQ(vis_velora::LoadSettings(path), saved)
          << static_cast<int>(view) << "," << static_cast<int>(colours);
    }
  }
}

TEST(VisVeloraSettings, PathFollowsConfigHomeThenHome) {
  ScopedEnv home("HOME", "/home/someone");
  {
    ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(vis_velora::SettingsPath(), "/home/someone/.config/velora/vis_velora.conf");
  }
  {
    // A relative XDG_CONFIG_HOME is not a base folder.
    ScopedEnv config("XDG_CONFIG_HOME", "relative/place");
    EXPECT_EQ(vis_velora::SettingsPath(), "/home/someone/.config/velora/vis_velora.conf");
  }
  // HOME is still set here, which shows that an absolute XDG_CONFIG_HOME wins over it.
  ScopedEnv config("XDG_CONFIG_HOME", "/elsewhere");
  EXPECT_EQ(vis_velora::SettingsPath(), "/elsewhere/velora/vis_velora.conf");
}

TEST(VisVeloraSettings, MissingFileGivesTheDefaults) {
  TempConfigHome home;
  EXPECT_EQ(vis_velora::LoadSettings(vis_velora::SettingsPath()), Settings{});
  // Pins what the defaults are, since other tests only compare with an empty Settings.
  EXPECT_EQ(Settings{}, (Settings{View::ScopeAndSpectrum, Colours::Classic}));
}

// Each value that cannot be read leaves its own setting at the default and no other.
TEST(VisVeloraSettings, UnreadableValuesGiveTheDefaults) {
  struct Case {
    const char* text;
    Settings expected;
  };
  // Values are case-sensitive, blanks and a carriage return around them are dropped, and the last
  // line needs no newline. When a key is repeated the later line counts even if unreadable:
  // spectrum followed by oscilloscope gives the default view, not spectrum.
  const Case cases[] = {
      {"view=scope\ncolours=ice\n", {View::Scope, Colours::Ice}},
      {"colours=ember\r\nview = spectrum \r\n", {View::Spectrum, Colours::Ember}},
      {"view=Scope\ncolours=ice\n", {View::ScopeAndSpectrum, Colours::Ice}},
      {"view=spectrum\ncolours=purple\n", {View::Spectrum, Colours::Classic}},
      {"view=\ncolours=\n", {}},
      {"view=scope=spectrum\n", {}},
      {"size=big\nview\ncolours=ember", {View::ScopeAndSpectrum, Colours::Ember}},
      {"view=spectrum\nview=oscilloscope\n", {}},
      {"\xff\xfe\x01garbage\nview\x01=scope\n", {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vis_velora::ParseSettings(c.text), c.expected);
    ASSERT_TRUE(WriteFileText(dir.file("vis_velora.conf"), c.text));
    EXPECT_EQ(vis_velora::LoadSettings(dir.file("vis_velora.conf")), c.expected);
  }
}

// The save puts a new file in place of the old one: whoever holds the old file (here a second
// link to it) still sees it whole, and no temporary file stays behind.
TEST(VisVeloraSettings, SaveReplacesTheFileAndLeavesNoTemporary) {
  TempConfigHome home;
  const std::string path = vis_velora::SettingsPath();
  ASSERT_TRUE(vis_velora::SaveSettings(path, {View::Scope, Colours::Ice}));
  const std::string old = ReadFileText(path);
  // A hard link shares the file's contents, so rewriting the file in place would change "held" as
  // well. It lies outside the velora folder to keep it out of the listing below.
  ASSERT_EQ(link(path.c_str(), home.file("held").c_str()), 0);

  ASSERT_TRUE(vis_velora::SaveSettings(path, {View::Spectrum, Colours::Ember}));
  EXPECT_EQ(vis_velora::LoadSettings(path), (Settings{View::Spectrum, Colours::Ember}));
  EXPECT_EQ(ReadFileText(home.file("held")), old);
  EXPECT_EQ(Listing(home.file("velora")), std::vector<std::string>{"vis_velora.conf"});
}

TEST(VisVeloraSettings, SaveFailsWhereNoFolderCanBeMade) {
  TempConfigHome home;
  // A file where the folder should be.
  ASSERT_TRUE(WriteFileText(home.file("velora"), "not a folder"));
  EXPECT_FALSE(vis_velora::SaveSettings(vis_velora::SettingsPath(), {View::Scope, Colours::Ice}));
  // The failed save must leave the obstacle as it was, not delete it to make room.
  EXPECT_EQ(ReadFileText(home.file("velora")), "not a folder");
}

}  // namespace
