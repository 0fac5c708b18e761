/*
 * Runs LoadSettings and SaveSettings on the global setting variables and compares the globals with
 * what reached the registry, the autostart folder and the message handler. The fixture gives each
 * test its own configuration home and sets the globals to values unlike the defaults, so a load
 * that assigns nothing shows up. Settings are read back under HKEY_CURRENT_USER, the autorun
 * command under HKEY_LOCAL_MACHINE. Failures come from real obstacles in the file system, a file
 * size limit or a plain file where a folder is needed, and the checks then show how far the save
 * got before it stopped.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "platform/program_path.h"
#include "platform/registry/registry.h"
#include "tests/support/case_name.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;
using platform::TRegistry;
namespace fs = std::filesystem;

constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// LookUpTitles is not among the arguments, so a test that depends on it must assign it separately.
void SetAll(int32_t drive, bool autoRun, bool autoPlay, bool tips, int32_t ffSpeed) {
  ActiveDrive = drive;
  AutoRun = autoRun;
  AutoPlay = autoPlay;
  ShowTips = tips;
  FFSpeed = ffSpeed;
}

// Opens the key without creating it, so looking does not change what a test is checking. A missing
// key and a missing value both come back as nullopt.
std::optional<std::string> Stored(const std::string& name) {
  TRegistry option(HKEY_CURRENT_USER);
  if (!option.OpenKey("velora\\Option", false)) return std::nullopt;
  return option.ReadString(name);
}

// Gives nullopt when either the key or the value is missing, which the tests take as "no autorun
// entry is registered".
std::optional<std::string> RunValue() {
  TRegistry run(HKEY_LOCAL_MACHINE);
  if (!run.OpenKey(kRunKey, false)) return std::nullopt;
  return run.ReadString("Velora autorun");
}

class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The handler keeps a pointer to this fixture, so TearDown has to remove it before the fixture
    // is destroyed.
    SetMessageHandler([this](const std::string& text) { messages_.push_back(text); });
    SetAll(77, true, true, false, 77);  // nothing like the defaults
    LookUpTitles = false;
  }
  void TearDown() override { SetMessageHandler(nullptr); }

  // Makes every later save of the user file fail (as on a full disk, even for root), leaving
  // the file readable.
  void BlockUserFileSaves() { saveBlock_.emplace(0); }

  TempConfigHome home_;
  std::vector<std::string> messages_;
  // Empty until BlockUserFileSaves fills it. Members are destroyed in reverse order, so the limit
  // ends before home_ is cleaned up.
  std::optional<ScopedFileSizeLimit> saveBlock_;
};

TEST_F(SettingsTest, FirstStartTakesTheDefaultsAndLeavesAnEmptyVeloraKey) {
  LoadSettings();
  EXPECT_EQ(ActiveDrive, 0);
  EXPECT_FALSE(AutoRun);
  EXPECT_FALSE(AutoPlay);
  EXPECT_TRUE(ShowTips);
  EXPECT_EQ(FFSpeed, 10);
  EXPECT_TRUE(LookUpTitles);

  TRegistry reg(HKEY_CURRENT_USER);
  EXPECT_TRUE(reg.KeyExists("velora"));
  EXPECT_FALSE(reg.KeyExists("velora\\Option"));
  // No value lines at all: the key is empty.
  EXPECT_EQ(ReadFileText(home_.file("velora/user.reg")).find('"'), std::string::npos);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SettingsTest, ReadingNeverCreatesTheOptionKey) {
  LoadSettings();
  // The second load finds the velora key that the first one left, so both starting states are
  // covered.
  LoadSettings();
  EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists("velora\\Option"));
}

// The name serves twice: it is the registry value to write, and it tells Loaded which global to
// compare.
struct ReadCase {
  const char* name;
  const char* text;
  int32_t expected;  // Booleans as 0 or 1
};

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << c.name << " = \"" << c.text << "\"";
}

// Booleans convert to 0 or 1 on return. A name not listed falls through to FFSpeed, so a new
// setting needs its own line here before it can appear in the table.
int32_t Loaded(const std::string& name) {
  if (name == "actioncdrom") return ActiveDrive;
  if (name == "aunrun") return AutoRun;
  if (name == "aunplay") return AutoPlay;
  if (name == "tips") return ShowTips;
  if (name == "lookup") return LookUpTitles;
  return FFSpeed;
}

class SettingReadTest : public SettingsTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(SettingReadTest, TextIsReadAsAnInteger) {
  TRegistry option(HKEY_CURRENT_USER);
  ASSERT_TRUE(option.OpenKey("velora\\Option", true));
  ASSERT_TRUE(option.WriteString(GetParam().name, GetParam().text));
  // The globals still hold the values from SetUp here. A bad ffspeed that yields 10 therefore
  // proves that the default was assigned, because an untouched global would still be 77.
  LoadSettings();
  EXPECT_EQ(Loaded(GetParam().name), GetParam().expected);
}

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Both 0x and $ introduce hexadecimal, so "$14" is 1 * 16 + 4 = 20. Text that is not entirely a
// number, or does not fit int32_t, gives that setting's default: 10 for ffspeed, 0 for actioncdrom
// and aunrun, 1 for tips and lookup. "0x80000000" is refused and does not wrap to a negative
// number. For a boolean, a number other than zero counts as true, so tips "2" and "-1" both give
// 1. Test names may hold only letters, digits and underscores, hence Spelled.
INSTANTIATE_TEST_SUITE_P(
    Texts, SettingReadTest,
    testing::Values(
        ReadCase{"ffspeed", "0x14", 20}, ReadCase{"ffspeed", "0X14", 20},
        ReadCase{"ffspeed", "$14", 20}, ReadCase{"ffspeed", "$fF", 255},
        ReadCase{"ffspeed", "abc", 10}, ReadCase{"ffspeed", "", 10}, ReadCase{"ffspeed", "0x", 10},
        ReadCase{"ffspeed", "$", 10}, ReadCase{"ffspeed", "0x-1", 10},
        ReadCase{"ffspeed", "0x1g", 10}, ReadCase{"ffspeed", "2", 2}, ReadCase{"ffspeed", "0", 0},
        ReadCase{"ffspeed", "-5", -5}, ReadCase{"ffspeed", "+7", 7}, ReadCase{"ffspeed", "007", 7},
        ReadCase{"ffspeed", "--5", 10}, ReadCase{"ffspeed", " 5", 10},
        ReadCase{"ffspeed", "5 ", 10}, ReadCase{"ffspeed", "1.5", 10},
        ReadCase{"ffspeed", "2147483647", kMax}, ReadCase{"ffspeed", "2147483648", 10},
        ReadCase{"ffspeed", "-2147483648", kMin}, ReadCase{"ffspeed", "-2147483649", 10},
        ReadCase{"ffspeed", "0x7FFFFFFF", kMax}, ReadCase{"ffspeed", "0x80000000", 10},
        ReadCase{"ffspeed", "$FFFFFFFF", 10}, ReadCase{"ffspeed", "99999999999999999999999", 10},
        ReadCase{"actioncdrom", "-1", -1}, ReadCase{"actioncdrom", "x", 0},
        ReadCase{"actioncdrom", "3", 3}, ReadCase{"tips", "2", 1}, ReadCase{"tips", "0", 0},
        ReadCase{"tips", "x", 1}, ReadCase{"tips", "", 1}, ReadCase{"tips", "-1", 1},
        ReadCase{"aunrun", "x", 0}, ReadCase{"aunrun", "1", 1}, ReadCase{"aunrun", "0x1", 1},
        ReadCase{"aunplay", "$0", 0}, ReadCase{"aunplay", "7", 1}, ReadCase{"lookup", "0", 0},
        ReadCase{"lookup", "x", 1}),
    [](const auto& test) { return std::string(test.param.name) + "_" + Spelled(test.param.text); });

TEST_F(SettingsTest, ValuesOfOtherTypes) {
  TRegistry option(HKEY_CURRENT_USER);
  ASSERT_TRUE(option.OpenKey("velora\\Option", true));
  ASSERT_TRUE(option.WriteInteger("ffspeed", 20));
  // An integer value is taken as 32 raw bits, so 0xFFFFFFFF becomes -1, whereas the text
  // "$FFFFFFFF" is out of range and gives the default.
  ASSERT_TRUE(option.WriteInteger("actioncdrom", 0xFFFFFFFFu));
  ASSERT_TRUE(option.WriteExpandString("aunplay", "$1"));
  // The explicit length is needed: without it the string would end at the zero byte and be empty.
  ASSERT_TRUE(option.WriteBinaryData("tips", std::string("\0", 1)));

  testing::internal::CaptureStderr();
  LoadSettings();
  const std::string notes = testing::internal::GetCapturedStderr();

  EXPECT_EQ(FFSpeed, 20);
  EXPECT_EQ(ActiveDrive, -1);
  EXPECT_TRUE(AutoPlay);
  EXPECT_TRUE(ShowTips);  // its default: binary data is no setting
  // The wrong type is noted on stderr only; the user gets no message box, and the load goes on
  // with the default.
  EXPECT_EQ(notes, "velora: Invalid data type for 'tips'\n");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SettingsTest, SaveWritesTheFiveAsTextAndLoadReadsThemBack) {
  SetAll(-1, false, true, false, -7);
  LookUpTitles = false;
  EXPECT_TRUE(SaveSettings());
  EXPECT_EQ(Stored("lookup"), "0");
  EXPECT_EQ(Stored("actioncdrom"), "-1");
  EXPECT_EQ(Stored("aunrun"), "0");
  EXPECT_EQ(Stored("aunplay"), "1");
  EXPECT_EQ(Stored("tips"), "0");
  EXPECT_EQ(Stored("ffspeed"), "-7");

  // Each global now differs from its saved value, so a setting that the load skips cannot pass by
  // chance.
  SetAll(5, true, false, true, 5);
  LookUpTitles = true;
  LoadSettings();
  EXPECT_FALSE(LookUpTitles);
  EXPECT_EQ(ActiveDrive, -1);
  EXPECT_FALSE(AutoRun);
  EXPECT_TRUE(AutoPlay);
  EXPECT_FALSE(ShowTips);
  EXPECT_EQ(FFSpeed, -7);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SettingsTest, TheAutorunEntryFollowsTheSetting) {
  SetAll(0, true, false, true, 10);
  ASSERT_TRUE(SaveSettings());
  // The test program's own path has no quotes or backslashes, so plain quoting is expected.
  EXPECT_EQ(RunValue(), "\"" + ProgramFilePath() + "\" -s");
  EXPECT_TRUE(fs::exists(home_.file("autostart/velora-autorun.desktop")));

  // Switching the setting off has to take back both traces of the entry, the Run value and the
  // desktop file.
  AutoRun = false;
  ASSERT_TRUE(SaveSettings());
  EXPECT_EQ(RunValue(), std::nullopt);
  EXPECT_FALSE(fs::exists(home_.file("autostart/velora-autorun.desktop")));
  EXPECT_TRUE(messages_.empty());
}

// The entry starts the command name when the first "velora" on the search path is this program
// (the package's bin/velora symlink), and the program's own path otherwise.
TEST_F(SettingsTest, TheAutorunEntryRunsTheCommandNameWhenThePathFindsThisProgram) {
  struct Case {
    const char* name;
    std::vector<std::string> targets;  // the "velora" of each folder on the path, in order
    bool byName;
  };
  // "self" stands for this test program and "" for a folder without a velora. With another program
  // first on the path, the bare name would start that one, so the full path is expected although
  // our own link follows.
  const Case cases[] = {
      {"OurSymlink", {"self"}, true},
      {"OurSymlinkAfterAFolderWithout", {"", "self"}, true},
      {"AnotherProgramFirst", {"/bin/true", "self"}, false},
      {"NoneOnThePath", {""}, false},
  };
  SetAll(0, true, false, true, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir bins;
    std::string path;
    for (std::size_t i = 0; i < c.targets.size(); ++i) {
      const std::string folder = bins.path() + "/" + std::to_string(i);
      fs::create_directory(folder);
      if (!c.targets[i].empty()) {
        fs::create_symlink(c.targets[i] == "self" ? ProgramFilePath() : c.targets[i],
                           folder + "/velora");
      }
      // Two targets give "<bins>/0:<bins>/1", so the order of the targets is the search order.
      path += (path.empty() ? "" : ":") + folder;
    }
    // Replaces the whole search path for this round, so a velora installed on the machine cannot
    // influence the result.
    ScopedEnv env("PATH", path);
    ASSERT_TRUE(SaveSettings());
    const std::string program = c.byName ? "velora" : ProgramFilePath();
    EXPECT_EQ(RunValue(), "\"" + program + "\" -s");
    const std::string entry = ReadFileText(home_.file("autostart/velora-autorun.desktop"));
    // The newlines around the text make it match a complete line. The command is unquoted here,
    // while the Run value above quotes the program.
    EXPECT_NE(entry.find("\nExec=" + program + " -s\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=velora\n"), std::string::npos) << entry;
  }
}

TEST_F(SettingsTest, SavingWithAutorunOffAndNoEntryTouchesNothingThere) {
  SetAll(0, false, false, true, 10);
  EXPECT_TRUE(SaveSettings());
  // Not even the folder may appear when there is no entry to write or remove.
  EXPECT_FALSE(fs::exists(home_.file("autostart")));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SettingsTest, AFailureAtTheRunKeyIsSwallowed) {
  // The autostart folder is a file: the entry cannot be written, whoever runs the test.
  ASSERT_TRUE(WriteFileText(home_.file("autostart"), "not a folder"));
  SetAll(0, true, false, true, 10);
  // The save still reports success and stores aunrun as 1, although no Run value came about.
  EXPECT_TRUE(SaveSettings());
  EXPECT_EQ(Stored("aunrun"), "1");
  EXPECT_EQ(RunValue(), std::nullopt);
  EXPECT_TRUE(messages_.empty());

  // Flipped first, so that true after the load can only come from the stored text.
  AutoRun = false;
  LoadSettings();
  EXPECT_TRUE(AutoRun);
}

TEST_F(SettingsTest, FailingToCreateOptionEndsTheSave) {
  // Creates the velora key while writing still works. Without this the save would already fail at
  // velora and show a different message.
  LoadSettings();
  BlockUserFileSaves();
  SetAll(1, true, true, true, 1);
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(messages_, std::vector<std::string>{"Failed to create key velora\\Option"});
  EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists("velora\\Option"));
  // AutoRun is on, so a missing Run value shows that the save ended before it reached the autorun
  // entry.
  EXPECT_EQ(RunValue(), std::nullopt);
}

TEST_F(SettingsTest, FailingToSetAValueKeepsTheStoredValues) {
  SetAll(1, false, false, true, 10);
  // This save creates the keys and values, so the next one gets past key creation and fails at the
  // first value it writes. It also has autorun off, so a Run value found later could only come
  // from the failed save.
  ASSERT_TRUE(SaveSettings());
  BlockUserFileSaves();
  SetAll(2, true, true, false, 20);
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(messages_, std::vector<std::string>{"Failed to set data for 'actioncdrom'"});
  EXPECT_EQ(Stored("actioncdrom"), "1");
  EXPECT_EQ(Stored("ffspeed"), "10");
  EXPECT_EQ(RunValue(), std::nullopt);
}

TEST_F(SettingsTest, FailingToCreateVeloraEndsTheSave) {
  ASSERT_TRUE(WriteFileText(home_.file("plain"), "x"));
  // The configuration home lies beneath a plain file, so no folder can be created there. Loading
  // copes with this silently and takes the defaults; only saving reports it.
  ScopedEnv below("XDG_CONFIG_HOME", home_.file("plain/config"));
  LoadSettings();
  EXPECT_EQ(FFSpeed, 10);
  EXPECT_TRUE(messages_.empty());
  EXPECT_FALSE(SaveSettings());
  EXPECT_EQ(messages_, std::vector<std::string>{"Failed to create key velora"});
}

TEST_F(SettingsTest, SaveStopsAtTheFirstValueThatCannotBeWritten) {
  LoadSettings();
  // The size of the file that holds the first two values: the third one does not fit.
  std::uintmax_t sizeWithTwoValues = 0;
  {
    // While this object lives, the registry works in a second configuration home. It has to be
    // created before the key is opened, and home_ is in force again after the block.
    TempConfigHome reference;
    TRegistry option(HKEY_CURRENT_USER);
    ASSERT_TRUE(option.OpenKey("velora\\Option", true));
    ASSERT_TRUE(option.WriteString("actioncdrom", "3"));
    ASSERT_TRUE(option.WriteString("aunrun", "1"));
    sizeWithTwoValues = fs::file_size(reference.file("velora/user.reg"));
  }
  // The first two values must be as long as those in the reference file, "3" and "1", or the
  // measured size would not end exactly after them.
  SetAll(3, true, true, true, 10);
  bool saved = true;
  {
    // Covers the save alone and is lifted before the checks. The file may grow to its size with
    // two values, so adding the third fails. This relies on actioncdrom, aunrun and aunplay being
    // written first, in that order; a change of order needs a new reference.
    ScopedFileSizeLimit limit(sizeWithTwoValues);
    saved = SaveSettings();
  }
  EXPECT_FALSE(saved);
  EXPECT_EQ(messages_, std::vector<std::string>{"Failed to set data for 'aunplay'"});
  EXPECT_EQ(Stored("actioncdrom"), "3");
  EXPECT_EQ(Stored("aunrun"), "1");
  EXPECT_EQ(Stored("aunplay"), std::nullopt);
  EXPECT_EQ(Stored("ffspeed"), std::nullopt);
  EXPECT_EQ(RunValue(), std::nullopt);
}

}  // namespace
