/*
 * Drives TRegistry against real files in a temporary configuration folder, checking both its
 * answers and the text that ends up in velora/user.reg and velora/machine.reg. The fixture's
 * helpers open a new TRegistry for each write and each read, so a value is read back by a
 * different object than the one that wrote it. Later tests plant damaged files or block saving,
 * then check that the old bytes are still on disk. Where notes on standard error are expected, the
 * capture has to start before the first call that touches the file.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;
using platform::TRegistry;
namespace fs = std::filesystem;

class RegistryTest : public testing::Test {
 protected:
  std::string UserFile() const { return home_.file("velora/user.reg"); }

  // Writes one text value through a fresh registry object.
  static bool WriteText(const std::string& key, const std::string& name, const std::string& text) {
    // False means either step failed: the key could not be opened or created, or the value could
    // not be saved. The && skips the write when there is no open key.
    TRegistry reg(HKEY_CURRENT_USER);
    return reg.OpenKey(key, true) && reg.WriteString(name, text);
  }

  static std::optional<std::string> ReadText(const std::string& key, const std::string& name) {
    TRegistry reg(HKEY_CURRENT_USER);
    // A missing key and a missing or non-text value both come back as nullopt, so a test that
    // expects nullopt does not tell them apart.
    if (!reg.OpenKey(key, false)) return std::nullopt;
    return reg.ReadString(name);
  }

  // The iterator throws if the folder does not exist, and its order is unspecified. Callers expect
  // exactly one file, so the names are not sorted.
  std::vector<std::string> FilesInVeloraFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home_.file("velora"))) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // GoogleTest builds a new fixture object for each test, so no test sees the files of another.
  TempConfigHome home_;
};

TEST_F(RegistryTest, OpeningWithoutCreateFindsNothingAndWritesNothing) {
  TRegistry reg(HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.OpenKey("velora", false));
  EXPECT_FALSE(reg.KeyExists("velora"));
  // A failed open must not move the current key, and a mere lookup must not create the file.
  EXPECT_EQ(reg.CurrentPath(), "");
  EXPECT_FALSE(fs::exists(UserFile()));
}

TEST_F(RegistryTest, CreatedKeysPersistAndPathsResolveRelativeOrAbsolute) {
  TRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("velora", true));
  // Without a leading backslash the path continues from the current key, velora. The leading
  // backslash in the next open starts again at the root and is not part of CurrentPath.
  ASSERT_TRUE(reg.OpenKey("Option", true));
  EXPECT_EQ(reg.CurrentPath(), "velora\\Option");
  ASSERT_TRUE(reg.OpenKey("\\other\\deep", true));
  EXPECT_EQ(reg.CurrentPath(), "other\\deep");
  reg.CloseKey();
  EXPECT_EQ(reg.CurrentPath(), "");

  TRegistry fresh(HKEY_CURRENT_USER);
  EXPECT_TRUE(fresh.KeyExists("velora\\Option"));
  EXPECT_TRUE(fresh.KeyExists("other"));
  // A new object has no current key, so "Option" is looked up at the root, where only velora and
  // other exist.
  EXPECT_FALSE(fresh.KeyExists("Option"));
  EXPECT_FALSE(fs::exists(home_.file("velora/machine.reg")));
}

TEST_F(RegistryTest, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
  ASSERT_TRUE(WriteText("velora\\Option", "ActionCdRom", "1"));
  // Key and value differ from the first write only in case, so this must replace the data and not
  // add an entry. The file then holds the new "2" under the old spelling, and the last check rules
  // out a second entry.
  ASSERT_TRUE(WriteText("VELORA\\option", "ACTIONCDROM", "2"));
  EXPECT_EQ(ReadText("Velora\\OPTION", "actioncdrom"), "2");
  const std::string file = ReadFileText(UserFile());
  EXPECT_NE(file.find("[velora\\Option]"), std::string::npos) << file;
  EXPECT_NE(file.find("\"ActionCdRom\" = sz:\"2\""), std::string::npos) << file;
  EXPECT_EQ(file.find("ACTIONCDROM"), std::string::npos) << file;
}

TEST_F(RegistryTest, OddTextsAndNamesSurviveTheFile) {
  // These hold characters that the file format itself uses, control characters, and bytes that are
  // not valid UTF-8. The last text passes its length, 3 + 1 + 4 = 8, because a plain literal would
  // end at the NUL byte.
  const std::vector<std::string> texts = {
      "a = b",
      "\"quoted\"",
      "line1\nline2\r\n",
      "\xC3\xBCmlaut \xE2\x80\x93 \xE6\x97\xA5",
      "  blanks  ",
      "back\\slash\\",
      "tab\there",
      "",
      "\x01\x1f\x7f",
      "\xff\xfe bytes",
      "100%25 %",
      "; not a comment",
      "[not a key]",
      "\\x41 \\n",
      std::string("nul\0byte", 8),
  };
  // The two backslashes separate three keys: "velora", " odd ] key [%41 " and "x". The %41 must
  // come back as those three characters and not as the letter A, so a percent sign in a name has
  // to be escaped when written.
  const std::string key = "velora\\ odd ] key [%41 \\x";
  for (const auto& text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    // The odd text goes into the name as well as the data, so both are tested. The prefix keeps
    // the name from being empty when the text is.
    const std::string name = "name " + text;
    ASSERT_TRUE(WriteText(key, name, text));
    EXPECT_EQ(ReadText(key, name), text);
  }
  // All values are still there after the later writes rewrote the file.
  for (const auto& text : texts)
    EXPECT_EQ(ReadText(key, "name " + text), text);
}

TEST_F(RegistryTest, ValuesKeepTheirTypes) {
  TRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("types", true));
  ASSERT_TRUE(reg.WriteExpandString("expand", "%HOME%\\music"));
  // 4294967294 is above the signed 32-bit maximum, so this fails if the number passes through a
  // signed type on its way to text and back.
  ASSERT_TRUE(reg.WriteInteger("number", 0xFFFFFFFEu));
  // The explicit length keeps the leading NUL byte, which would otherwise make the string empty.
  ASSERT_TRUE(reg.WriteBinaryData("blob", std::string("\x00\xff\x10", 3)));

  TRegistry fresh(HKEY_CURRENT_USER);
  ASSERT_TRUE(fresh.OpenKey("types", false));
  EXPECT_EQ(fresh.GetDataType("expand"), platform::rdExpandString);
  EXPECT_EQ(fresh.ReadString("expand"), "%HOME%\\music");
  EXPECT_EQ(fresh.GetDataType("number"), platform::rdInteger);
  EXPECT_EQ(fresh.ReadInteger("number"), 0xFFFFFFFEu);
  // Reads do not convert between types: a number is not given as text, nor is a text parsed as a
  // number. The caller gets nullopt, as for a missing value.
  EXPECT_EQ(fresh.ReadString("number"), std::nullopt);
  EXPECT_EQ(fresh.GetDataType("blob"), platform::rdBinary);
  EXPECT_EQ(fresh.ReadString("blob"), std::nullopt);
  EXPECT_EQ(fresh.ReadInteger("expand"), std::nullopt);
  EXPECT_EQ(fresh.GetDataType("missing"), platform::rdUnknown);
  EXPECT_NE(ReadFileText(UserFile()).find("\"blob\" = binary:00ff10"), std::string::npos);
}

TEST_F(RegistryTest, DeleteValueRemovesOnlyThatValue) {
  ASSERT_TRUE(WriteText("k", "keep", "1"));
  ASSERT_TRUE(WriteText("k", "drop", "2"));
  TRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("k", false));
  // The name matches without regard to case, so this removes "drop". The second call then finds
  // nothing and must say so by returning false.
  EXPECT_TRUE(reg.DeleteValue("DROP"));
  EXPECT_FALSE(reg.DeleteValue("drop"));
  EXPECT_EQ(ReadText("k", "drop"), std::nullopt);
  EXPECT_EQ(ReadText("k", "keep"), "1");
}

TEST_F(RegistryTest, RootsAreSeparateFiles) {
  TRegistry machine(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(machine.OpenKey("SYSTEM\\CurrentControlSet\\Services\\Aspi32\\Parameters", true));
  // An empty text is still a value: it reads back as "" and not as nullopt.
  ASSERT_TRUE(machine.WriteString("ExcludeMiniports", ""));
  EXPECT_EQ(machine.ReadString("ExcludeMiniports"), "");
  EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists("SYSTEM"));
  EXPECT_NE(ReadFileText(home_.file("velora/machine.reg")).find("ExcludeMiniports"),
            std::string::npos);
}

TEST_F(RegistryTest, HandEditedFileIsRead) {
  fs::create_directories(home_.file("velora"));
  // Mixes CRLF and LF endings, blanks around headers and signs, both comment marks and leading
  // zeros. The header with nothing between its brackets leads back to the root key.
  ASSERT_TRUE(WriteFileText(UserFile(),
                            "# edited by hand\r\n"
                            "\r\n"
                            "  [velora\\Option]  \r\n"
                            "\t\"ffspeed\"=sz:\"0x14\"   \r\n"
                            "; \"tips\" = sz:\"0\"\r\n"
                            "\"count\" = dword : 007\r\n"
                            "[]\n"
                            "\"at root\" = expand_sz:\"r\"\n"));
  EXPECT_EQ(ReadText("velora\\Option", "ffspeed"), "0x14");
  EXPECT_EQ(ReadText("velora\\Option", "tips"), std::nullopt);
  TRegistry reg(HKEY_CURRENT_USER);
  // No key has been opened yet, so the name is looked up in the root itself.
  EXPECT_EQ(reg.ReadString("at root"), "r");
  ASSERT_TRUE(reg.OpenKey("velora\\Option", false));
  EXPECT_EQ(reg.ReadInteger("count"), 7u);
}

struct BrokenFile {
  const char* text;
  int line;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter, with line
// breaks escaped.
void PrintTo(const BrokenFile& broken, std::ostream* out) {
  *out << testing::PrintToString(broken.text);
}

class BrokenFileTest : public RegistryTest, public testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, IsMovedAsideAndTheRootStartsEmpty) {
  const BrokenFile broken = GetParam();
  fs::create_directories(home_.file("velora"));
  ASSERT_TRUE(WriteFileText(UserFile(), broken.text));

  // The read below is what discovers the fault and prints the note, so the capture has to be
  // running by then.
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadText("velora\\Option", "ffspeed"), std::nullopt);
  const std::string note = testing::internal::GetCapturedStderr();

  const auto names = FilesInVeloraFolder();
  // One file means that the broken one was renamed and that reading alone did not create a new
  // user.reg.
  ASSERT_EQ(names.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  EXPECT_EQ(names[0].rfind("user.reg.broken-", 0), 0u) << names[0];
  const std::string aside = home_.file("velora/" + names[0]);
  EXPECT_EQ(ReadFileText(aside), broken.text);
  EXPECT_NE(note.find(UserFile()), std::string::npos) << note;
  EXPECT_NE(note.find("line " + std::to_string(broken.line)), std::string::npos) << note;
  EXPECT_NE(note.find(aside), std::string::npos) << note;

  // The next write starts a new file and leaves the broken one alone.
  ASSERT_TRUE(WriteText("velora\\Option", "ffspeed", "5"));
  EXPECT_EQ(ReadText("velora\\Option", "ffspeed"), "5");
  EXPECT_EQ(ReadFileText(aside), broken.text);
}

// Some faults lie just past a limit: 4294967296 is one more than 32 bits hold, "abc" is a byte and
// a half, and \x4 lacks its second digit. Two backslashes in a row leave an empty key name between
// them.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenFileTest,
    testing::Values(
        BrokenFile{"[velora\\Option]\n\"ffspeed\" = qword:\"1\"\n", 2},
        BrokenFile{"\"ffspeed\" = sz:\"1\"\n", 1},
        BrokenFile{"[velora]\n\n[velora\\Option]\n\"ffspeed\" = sz:\"10\n", 4},
        BrokenFile{"[velora\\\\Option]\n", 1}, BrokenFile{"[velora\\Option\n", 1},
        BrokenFile{"[velora%zz]\n", 1}, BrokenFile{"[v]\n\"n\" = dword:4294967296\n", 2},
        BrokenFile{"[v]\n\"n\" = dword:-1\n", 2}, BrokenFile{"[v]\n\"n\" = binary:abc\n", 2},
        BrokenFile{"[v]\n\"n\" = sz:\"a\\qb\"\n", 2}, BrokenFile{"[v]\n\"n\" = sz:\"a\\x4\"\n", 2},
        BrokenFile{"[v]\n\"n\" = sz:\"a\" trailing\n", 2}, BrokenFile{"[v]\n\"n\" sz:\"a\"\n", 2},
        BrokenFile{"[v]\nn = sz:\"a\"\n", 2}),
    ([](const auto& test) {
      // Names and cases are paired by position alone, so a new case needs its name at the same
      // index.
      static const char* const kNames[] = {"UnknownType",   "ValueOutsideAKey", "UnclosedText",
                                           "EmptyKeyName",  "UnclosedKey",      "BadEscapeInAKey",
                                           "DwordTooLarge", "NegativeDword",    "OddBinaryDigits",
                                           "UnknownEscape", "ShortHexEscape",   "TextAfterTheValue",
                                           "NoEqualsSign",  "UnquotedName"};
      // A case added without a name here shows up as such.
      return test.index < std::size(kNames) ? std::string(kNames[test.index])
                                            : "Unnamed" + std::to_string(test.index);
    }));

TEST_F(RegistryTest, BrokenFileThatCannotBeMovedAsideIsNeverOverwritten) {
  fs::create_directories(home_.file("velora"));
  const std::string text = "[v]\n\"n\" = bogus:1\n";
  ASSERT_TRUE(WriteFileText(UserFile(), text));
  // Every name the file could be moved to is taken, for the next minute: permissions would
  // not stop root.
  const std::time_t now = std::time(nullptr);
  // Takes 61 seconds, from now - 1 to now + 59, with 99 names for each: the plain one and those
  // ending in -2 to -99. That makes 6039 files, and the read below must happen before these
  // seconds run out.
  for (std::time_t second = now - 1; second < now + 60; ++second) {
    std::tm local{};
    localtime_r(&second, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &local);
    const std::string base = UserFile() + ".broken-" + stamp;
    ASSERT_TRUE(WriteFileText(base, "taken"));
    for (int n = 2; n < 100; ++n)
      ASSERT_TRUE(WriteFileText(base + "-" + std::to_string(n), "taken"));
  }

  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadText("v", "n"), std::nullopt);
  // The write has to fail too, because saving would replace a file whose content was never
  // understood.
  EXPECT_FALSE(WriteText("v", "n", "new"));
  const std::string note = testing::internal::GetCapturedStderr();

  EXPECT_EQ(ReadFileText(UserFile()), text);
  EXPECT_NE(note.find(UserFile() + ", line 2"), std::string::npos) << note;
  EXPECT_NE(note.find("could not move the file aside"), std::string::npos) << note;
}

// Sets up a state in which saving the user file must fail, even for root.
struct SaveBlocker {
  // Becomes the last part of the test's name, so it may hold only letters, digits and underscores
  // and must be unique.
  const char* name;
  void (*block)(const TempConfigHome& home);
};

void MakeFileAFolder(const TempConfigHome& home) {
  // The file has to go first, since a folder cannot be created over it. The inner folder keeps
  // user.reg from being empty, so a plain remove fails as well.
  fs::remove(home.file("velora/user.reg"));
  fs::create_directories(home.file("velora/user.reg/inside"));
}
void PutVeloraFolderUnderAFile(const TempConfigHome& home) {
  // With a regular file in the folder's place, no path below it can be opened or created.
  fs::remove_all(home.file("velora"));
  WriteFileText(home.file("velora"), "a file, not a folder");
}

class SaveFailureTest : public RegistryTest, public testing::WithParamInterface<SaveBlocker> {};

TEST_P(SaveFailureTest, ReportsFailureAndKeepsTheOldState) {
  // Saves once before the blocker runs, so that there is an old state to lose.
  ASSERT_TRUE(WriteText("velora\\Option", "ffspeed", "1"));
  const std::string before = ReadFileText(UserFile());
  GetParam().block(home_);

  // A user file that is a folder cannot be read either: notes go to standard error.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(WriteText("velora\\Option", "ffspeed", "2"));
  EXPECT_FALSE(WriteText("velora\\New", "x", "1"));
  TRegistry reg(HKEY_CURRENT_USER);
  EXPECT_FALSE(reg.OpenKey("velora\\Other", true));
  // The object whose save failed is asked as well: a key that did not reach the disk must not
  // linger in its memory.
  EXPECT_FALSE(reg.KeyExists("velora\\Other"));
  EXPECT_FALSE(reg.KeyExists("velora\\New"));
  testing::internal::GetCapturedStderr();

  if (fs::is_regular_file(UserFile())) {
    EXPECT_EQ(ReadFileText(UserFile()), before);
    EXPECT_EQ(ReadText("velora\\Option", "ffspeed"), "1");
  }
}

INSTANTIATE_TEST_SUITE_P(Blockers, SaveFailureTest,
                         testing::Values(SaveBlocker{"FileIsAFolder", MakeFileAFolder},
                                         SaveBlocker{"FolderIsAFile", PutVeloraFolderUnderAFile}),
                         [](const auto& blocker) { return std::string(blocker.param.name); });

TEST_F(RegistryTest, ConfigHomeUnderARegularFileFailsToSave) {
  ASSERT_TRUE(WriteFileText(home_.file("plain"), "x"));
  // The path leads through the regular file "plain", so creating the folder fails whatever the
  // permissions are.
  ScopedEnv below("XDG_CONFIG_HOME", home_.file("plain/config"));
  EXPECT_FALSE(WriteText("velora", "x", "1"));
  EXPECT_FALSE(TRegistry(HKEY_CURRENT_USER).KeyExists("velora"));
}

TEST_F(RegistryTest, FullDiskLeavesTheOldFileAndNoTemporaryFile) {
  ASSERT_TRUE(WriteText("velora\\Option", "ffspeed", "1"));
  const std::string before = ReadFileText(UserFile());

  {
    // Ten bytes more than the old file leaves no room for 100 more characters, so the write breaks
    // off partway. The block ends before the files are examined.
    ScopedFileSizeLimit limit(before.size() + 10);
    EXPECT_FALSE(WriteText("velora\\Option", "long", std::string(100, 'x')));
  }
  EXPECT_EQ(ReadFileText(UserFile()), before);
  // The exact list also shows that the failed save left no partial file behind.
  EXPECT_EQ(FilesInVeloraFolder(), std::vector<std::string>{"user.reg"});
}

// Saves twice, since the second save has an existing file to replace and the first does not.
TEST_F(RegistryTest, SavingLeavesOnlyTheFile) {
  ASSERT_TRUE(WriteText("velora\\Option", "ffspeed", "1"));
  ASSERT_TRUE(WriteText("velora\\Option", "ffspeed", "2"));
  EXPECT_EQ(FilesInVeloraFolder(), std::vector<std::string>{"user.reg"});
}

}  // namespace
