#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry/command_line.h"
#include "platform/registry/registry.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait_until.h"

// Declared outside the unnamed namespace, where it would get internal linkage and no longer name
// the C library's variable.
extern char** environ;

namespace {

using platform::HKEY_LOCAL_MACHINE;
using platform::QuoteWindowsArgument;
using platform::SplitWindowsCommandLine;
using platform::TRegistry;
namespace fs = std::filesystem;
using Args = std::vector<std::string>;

constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

struct SplitCase {
  const char* line;
  Args args;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of SplitCase.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const SplitCase& c, std::ostream* out) {
  *out << c.line;
}

class SplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, FollowsTheWindowsRules) {
  EXPECT_EQ(SplitWindowsCommandLine(GetParam().line), GetParam().args);
}

// Backslashes count as escapes just before a quote. In a\\\"b the three give one backslash and a
// literal quote; in a\\"b c" the two give one backslash and the quote opens, which keeps the blank
// inside the argument.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitTest,
    testing::Values(SplitCase{R"("C:\Program Files\Velora\velora.exe" -s)",
                              {R"(C:\Program Files\Velora\velora.exe)", "-s"}},
                    SplitCase{"  a\t b  ", {"a", "b"}}, SplitCase{"", {}},
                    SplitCase{R"("" -s)", {"", "-s"}}, SplitCase{R"(a\b\\c)", {R"(a\b\\c)"}},
                    SplitCase{R"(a\"b)", {R"(a"b)"}}, SplitCase{R"(a\\\"b)", {R"(a\"b)"}},
                    SplitCase{R"(a\\"b c")", {R"(a\b c)"}},
                    SplitCase{R"("a""b" c)", {R"(a"b)", "c"}}, SplitCase{R"(x"y z"w)", {"xy zw"}},
                    SplitCase{R"("open)", {"open"}}),
    ([](const auto& test) {
      // The names follow the order of the cases above, and gtest accepts letters, digits and
      // underscores in them. The lambda stands in parentheses because the preprocessor would take
      // the commas between these braces as macro separators.
      static const char* const kNames[] = {"QuotedPathWithABlankThenASwitch",
                                           "BlanksAndTabsSeparate",
                                           "Empty",
                                           "EmptyQuotedArgument",
                                           "BackslashesOutsideQuotesStay",
                                           "BackslashQuoteIsAQuote",
                                           "ThreeBackslashesAndAQuote",
                                           "TwoBackslashesThenAnOpeningQuote",
                                           "DoubledQuoteInsideQuotes",
                                           "QuotesInsideAWord",
                                           "UnclosedQuote"};
      // A case added without a name here shows up as such.
      return test.index < std::size(kNames) ? std::string(kNames[test.index])
                                            : "Unnamed" + std::to_string(test.index);
    }));

TEST(QuoteWindowsArgumentTest, QuotesAlwaysAndEscapesOnlyBeforeQuotes) {
  EXPECT_EQ(QuoteWindowsArgument("/usr/bin/velora"), R"("/usr/bin/velora")");
  EXPECT_EQ(QuoteWindowsArgument(R"(C:\Program Files\v.exe)"), R"("C:\Program Files\v.exe")");
  EXPECT_EQ(QuoteWindowsArgument(R"(a"b)"), R"("a\"b")");
  EXPECT_EQ(QuoteWindowsArgument(R"(a\"b)"), R"("a\\\"b")");
  EXPECT_EQ(QuoteWindowsArgument(R"(dir\)"), R"("dir\\")");
  EXPECT_EQ(QuoteWindowsArgument(""), R"("")");
}

TEST(QuoteWindowsArgumentTest, ReadsBackAsTheSamePath) {
  for (const std::string path :
       {"/opt/my app/velora", R"(/a"b/c)", R"(/x\"y/z)", R"(/ends\)", R"(/ends\\)", R"(/q"")",
        "/$HOME/`id`/100%/'s'", "\t/tab", "/\xC3\xBC/\xE6\x97\xA5"}) {
    // The added -s shows whether the closing quote still closes: after a badly escaped final
    // backslash it would be glued to the path instead of being a second argument.
    EXPECT_EQ(SplitWindowsCommandLine(QuoteWindowsArgument(path) + " -s"), (Args{path, "-s"}))
        << path;
  }
}

class RunKeyTest : public testing::Test {
 protected:
  std::string EntryFile(const std::string& name) const { return home_.file("autostart/" + name); }

  // False when the key does not open or the value is refused. Read uses a registry object of its
  // own, so the value is not served from the one that wrote it.
  static bool Write(const std::string& name, const std::string& command) {
    TRegistry run(HKEY_LOCAL_MACHINE);
    return run.OpenKey(kRunKey, true) && run.WriteString(name, command);
  }

  static std::optional<std::string> Read(const std::string& name) {
    TRegistry run(HKEY_LOCAL_MACHINE);
    if (!run.OpenKey(kRunKey, false)) return std::nullopt;
    return run.ReadString(name);
  }

  TempConfigHome home_;
};

TEST_F(RunKeyTest, TheKeyAndItsParentsAlwaysExist) {
  TRegistry run(HKEY_LOCAL_MACHINE);
  // The spelling differs from kRunKey in case on purpose, as key names are compared without regard
  // to case.
  EXPECT_TRUE(run.KeyExists("SOFTWARE\\microsoft"));
  EXPECT_TRUE(run.OpenKey(kRunKey, false));
  EXPECT_EQ(run.ReadString("Velora autorun"), std::nullopt);
  EXPECT_FALSE(run.DeleteValue("Velora autorun"));
  // Looking up, opening and deleting an absent value must leave no folder behind.
  EXPECT_FALSE(fs::exists(home_.file("autostart")));
  EXPECT_FALSE(fs::exists(home_.file("velora")));
}

TEST_F(RunKeyTest, AValueIsADesktopEntryThatReadsBackExactly) {
  const std::string command = R"("/opt/my app/velora" -s)";
  ASSERT_TRUE(Write("Velora autorun", command));
  const std::string entry = ReadFileText(EntryFile("velora-autorun.desktop"));
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u) << entry;
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nName=Velora\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=velora\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nExec=\"/opt/my app/velora\" -s\n"), std::string::npos) << entry;
  EXPECT_EQ(Read("VELORA AUTORUN"), command);

  TRegistry run(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(run.OpenKey(kRunKey, false));
  EXPECT_EQ(run.GetDataType("Velora autorun"), platform::rdString);
  EXPECT_TRUE(run.DeleteValue("velora autorun"));
  EXPECT_FALSE(fs::exists(EntryFile("velora-autorun.desktop")));
  EXPECT_FALSE(run.DeleteValue("Velora autorun"));
}

// Blanks at the ends, tabs, line breaks and needless quotes would be lost or changed if the value
// were rebuilt from its split arguments or from the Exec line, so the exact text has to survive
// separately.
TEST_F(RunKeyTest, OddCommandsReadBackExactly) {
  for (const std::string command :
       {R"(  "/a b/v" -s  )", R"("/q\"uote\\" -s)", "\"/new\nline\" -s", "\"/tab\there\" -s",
        R"(/plain -s --x="y z" 100%)", "\"/\xC3\xBC\\\\server\\share\" -s"}) {
    ASSERT_TRUE(Write("Velora autorun", command)) << command;
    EXPECT_EQ(Read("Velora autorun"), command);
  }
}

// The command is in Windows quoting; exec is the text expected after "Exec=" in the file.
struct ExecCase {
  const char* command;
  const char* exec;
};

void PrintTo(const ExecCase& c, std::ostream* out) {
  *out << c.command;
}

// RunKeyTest brings the temporary home and Write, the second base the parameter.
class ExecLineTest : public RunKeyTest, public testing::WithParamInterface<ExecCase> {};

TEST_P(ExecLineTest, IsEscapedByTheDesktopEntryRules) {
  ASSERT_TRUE(Write("Velora autorun", GetParam().command));
  const std::string entry = ReadFileText(EntryFile("velora-autorun.desktop"));
  // The line breaks on both sides make this match the whole line, so extra text at its end fails.
  EXPECT_NE(entry.find("\nExec=" + std::string(GetParam().exec) + "\n"), std::string::npos)
      << entry;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExecLineTest,
    testing::Values(
        ExecCase{R"("/usr/bin/velora" -s)", "/usr/bin/velora -s"},
        ExecCase{R"("/opt/a\"b/velora" -s)", R"("/opt/a\\"b/velora" -s)"},
        ExecCase{R"("/opt/$x`y\z/velora" -s)", R"("/opt/\\$x\\`y\\\\z/velora" -s)"},
        ExecCase{R"(velora "50%" "a b" 'q' ~ "")", R"(velora 50%% "a b" "'q'" "~" "")"},
        // A '%' in the program's own path goes through the shell (see desktop_entry.cpp).
        ExecCase{R"("/opt/50%/velora" -s)",
                 R"(/bin/sh -c "exec \\"\\$0\\" \\"\\$@\\"" /opt/50%%/velora -s)"}),
    ([](const auto& test) {
      static const char* const kNames[] = {"PlainPath", "QuoteInThePath",
                                           "DollarBacktickAndBackslashInThePath",
                                           "ArgumentsThatNeedQuoting", "PercentInTheProgramPath"};
      // A case added without a name here shows up as such.
      return test.index < std::size(kNames) ? std::string(kNames[test.index])
                                            : "Unnamed" + std::to_string(test.index);
    }));

TEST_F(RunKeyTest, OtherValueNamesMapToOwnEntriesAndNeverToOtherPrograms) {
  fs::create_directories(home_.file("autostart"));
  // A foreign entry with the name that Steam would map to without the prefix; it has to stay
  // untouched.
  ASSERT_TRUE(WriteFileText(EntryFile("steam.desktop"), "someone else's"));
  ASSERT_TRUE(Write("Steam", "\"/usr/bin/steam\""));
  ASSERT_TRUE(Write("My Tool/2", "\"/usr/bin/tool\""));
  EXPECT_EQ(ReadFileText(EntryFile("steam.desktop")), "someone else's");
  EXPECT_TRUE(fs::exists(EntryFile("velora-steam.desktop")));
  // The name is put in lower case, the blank becomes a hyphen and the slash an underscore, so it
  // cannot lead into a subfolder.
  EXPECT_TRUE(fs::exists(EntryFile("velora-my-tool_2.desktop")));
  EXPECT_EQ(Read("steam"), "\"/usr/bin/steam\"");
}

TEST_F(RunKeyTest, WritesThatCannotWorkFail) {
  EXPECT_FALSE(Write("Velora autorun", ""));
  // The first argument is empty, so there is no program to start even though the command is not.
  EXPECT_FALSE(Write("Velora autorun", R"("" -s)"));
  TRegistry run(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(run.OpenKey(kRunKey, false));
  EXPECT_FALSE(run.WriteInteger("Velora autorun", 1));
  // The refusals above come before the folder is created.
  EXPECT_FALSE(fs::exists(home_.file("autostart")));

  // A plain file in the folder's place keeps the entry from being written; the failed write must
  // then leave no readable value.
  ASSERT_TRUE(WriteFileText(home_.file("autostart"), "a file, not a folder"));
  EXPECT_FALSE(Write("Velora autorun", R"("/usr/bin/velora" -s)"));
  EXPECT_EQ(Read("Velora autorun"), std::nullopt);
}

// Runs a program found on PATH and returns its exit status; -1 when it could not start.
int RunProgram(const Args& args) {
  // The pointers lead into the strings of args, which outlive the call. The list has to end with a
  // null pointer.
  std::vector<char*> argv;
  for (const auto& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A child ended by a signal has no exit status and also counts as -1.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool WaitForFile(const std::string& path) {
  // The launched program runs on its own; give it ample time to write its report.
  return HandleMessagesUntil([&] { return fs::exists(path); }, "the launched program's report");
}

class GioLaunchTest : public testing::TestWithParam<const char*> {};

TEST_P(GioLaunchTest, TheEntryStartsExactlyTheProgramWithTheSwitch) {
  if (RunProgram({"gio", "help"}) < 0) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  TempConfigHome home;
  const std::string folder = home.file(GetParam());
  fs::create_directories(folder);
  // The name itself holds quotes, a blank, a dollar, backticks and a backslash, so each layer of
  // escaping is put to the test whatever the folder.
  const std::string program = folder + "/run \"me\" $1 `x` \\ now.sh";
  const std::string report = home.file("argv.txt");
  // The script writes to a .part file and renames it when done, so the report appears complete and
  // WaitForFile cannot find it half written.
  ASSERT_TRUE(WriteFileText(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$#\" \"$@\" > '" + report +
                                         ".part' && mv '" + report + ".part' '" + report + "'\n"));
  fs::permissions(program, fs::perms::owner_all);

  TRegistry run(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(run.OpenKey(kRunKey, true));
  ASSERT_TRUE(run.WriteString("Velora autorun", QuoteWindowsArgument(program) + " -s"));

  ASSERT_EQ(RunProgram({"gio", "launch", home.file("autostart/velora-autorun.desktop")}), 0);
  ASSERT_TRUE(WaitForFile(report));
  // One line each for the program's path, the number of arguments and the argument. A path split
  // at a blank or an expanded $1 would change them.
  EXPECT_EQ(ReadFileText(report), program + "\n1\n-s\n");
}

// The first folder has no percent sign, so the entry starts the program directly; the second has
// some, with %f looking like a field code, and takes the way through the shell.
INSTANTIATE_TEST_SUITE_P(Paths, GioLaunchTest,
                         testing::Values("we ird \"q\" $HOME `id` back\\slash 'x' ;|&",
                                         "50% done %f \"q\" $x `y` \\z"),
                         [](const auto& test) {
                           return std::string(test.index == 0 ? "ShellCharacters"
                                                              : "PercentsAndFieldCodes");
                         });

}  // namespace
