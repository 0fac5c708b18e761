// Outside files that are not what they should be, in each place the player reads one: a FIFO,
// a link to /dev/zero, a folder, or a regular file past what such a file can hold. Every read
// ends at once, with a clear message or the quiet default, and leaves the file as it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/emulated/cue_image.h"
#include "platform/registry/autostart.h"
#include "platform/registry/registry.h"
#include "tests/support/address_space_limit.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;
using platform::TRegistry;

enum class Odd { kFifo, kZeroDevice, kFolder, kTooLarge };

constexpr char kRunKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr std::size_t kMiB = 1 << 20;

// Runs `read` on a thread of its own. It must end without blocking; the wait is a generous
// bound for that on a busy machine. A read still blocked then, in open() of the FIFO `path`,
// is freed by opening the FIFO's other end (again for each later open), so the test fails
// instead of hanging. The address space is bounded too, so a read without end fails with
// bad_alloc instead of filling memory.
bool EndsWithoutBlocking(const std::function<void()>& read, const std::string& path) {
  ScopedAddressSpaceLimit limit(1024 * kMiB);
  auto done = std::async(std::launch::async, read);
  const bool ended = done.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) close(writer);
  }
  try {
    done.get();
  } catch (const std::exception& error) {
    ADD_FAILURE() << "the read failed: " << error.what();
  }
  return ended;
}

// What a file is, to show it was left alone: its type, a link's target, a regular file's size
// and, when small enough to read, its bytes.
std::string Fingerprint(const std::string& path) {
  const fs::file_status status = fs::symlink_status(path);
  std::string print = std::to_string(static_cast<int>(status.type()));
  if (fs::is_symlink(status)) print += fs::read_symlink(path).string();
  if (fs::is_regular_file(status)) {
    const auto size = fs::file_size(path);
    print += " " + std::to_string(size);
    if (size <= 2 * kMiB) print += ReadFileText(path);
  }
  return print;
}

// `text` with comment lines after it, to one byte past `bytes`.
std::string PaddedPast(std::string text, std::size_t bytes, const std::string& comment) {
  const std::string line = comment + std::string(60, '-') + "\n";
  while (text.size() <= bytes)
    text += line;
  return text;
}

std::string Reason(Odd odd) {
  return odd == Odd::kTooLarge ? "larger than 1 MiB" : "not a regular file";
}

// One place the player reads a file from. `prepare` sets up what is around the file and
// returns where it goes; `tooLarge` writes a good file there grown past its limit; `check`
// reads it through the player's code and checks the outcome.
struct Place {
  const char* name;
  std::string (*prepare)(const TempConfigHome& home);
  void (*tooLarge)(const std::string& path);
  void (*check)(Odd odd, const std::string& path, const TempConfigHome& home);
};

// The settings file: the defaults, nothing saved over it, one clear note.
std::string PrepareSettings(const TempConfigHome& home) {
  fs::create_directories(home.file("velora"));
  return home.file("velora/user.reg");
}

void TooLargeSettings(const std::string& path) {
  TRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("velora\\Option", true) && reg.WriteString("ffspeed", "20"));
  ASSERT_TRUE(WriteFileText(path, PaddedPast(ReadFileText(path), kMiB, ";")));
}

void CheckSettings(Odd odd, const std::string& path, const TempConfigHome&) {
  std::optional<std::string> read = "not read";
  bool saved = true;
  testing::internal::CaptureStderr();
  const bool ended = EndsWithoutBlocking(
      [&] {
        TRegistry reg(HKEY_CURRENT_USER);
        read = reg.OpenKey("velora\\Option", false) ? reg.ReadString("ffspeed") : std::nullopt;
        saved = reg.OpenKey("velora\\Option", true) && reg.WriteString("ffspeed", "5");
      },
      path);
  const std::string note = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(ended);
  EXPECT_EQ(read, std::nullopt);
  EXPECT_FALSE(saved);
  EXPECT_EQ(note, "velora: cannot read " + path + " (" + Reason(odd) +
                      "); the file is left as it is, the defaults are used and no setting is "
                      "saved\n");
}

// The autostart entry: quietly absent.
std::string PrepareAutostart(const TempConfigHome& home) {
  fs::create_directories(home.file("autostart"));
  return platform::reg::AutostartEntryPath("Velora autorun");
}

void TooLargeAutostart(const std::string& path) {
  TRegistry run(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(run.OpenKey(kRunKey, true) && run.WriteString("Velora autorun", "/bin/velora -s"));
  ASSERT_TRUE(WriteFileText(path, PaddedPast(ReadFileText(path), 64 << 10, "#")));
}

void CheckAutostart(Odd, const std::string& path, const TempConfigHome&) {
  std::optional<std::string> read = "not read";
  testing::internal::CaptureStderr();
  const bool ended = EndsWithoutBlocking(
      [&] {
        TRegistry run(HKEY_LOCAL_MACHINE);
        read = run.OpenKey(kRunKey, false) ? run.ReadString("Velora autorun") : "no key";
      },
      path);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(ended);
  EXPECT_EQ(read, std::nullopt);
}

constexpr char kSheet[] = "FILE odd.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n";

// Opens the image and returns its error; empty when it opened or the read did not end.
std::string OpenImageError(const std::string& cue, const std::string& odd) {
  std::string error;
  const bool ended = EndsWithoutBlocking(
      [&] {
        if (emulated::CueImage::Open(cue, error) != nullptr) error.clear();
      },
      odd);
  EXPECT_TRUE(ended);
  return error;
}

// The CUE sheet: the image does not open, and the message names the sheet and why.
std::string PrepareSheet(const TempConfigHome& home) {
  return home.file("odd.cue");
}

void TooLargeSheet(const std::string& path) {
  ASSERT_TRUE(WriteFileText(path, PaddedPast(kSheet, kMiB, "REM ")));
}

void CheckSheet(Odd odd, const std::string& path, const TempConfigHome&) {
  EXPECT_EQ(OpenImageError(path, path), path + ": cannot read the cue sheet: " + Reason(odd));
}

// The BIN file a sheet names: likewise, with the sheet's line that names it.
std::string PrepareBin(const TempConfigHome& home) {
  EXPECT_TRUE(WriteFileText(home.file("odd.cue"), kSheet));
  return home.file("odd.bin");
}

void TooLargeBin(const std::string& path) {
  // One frame more than a CD holds (100 minutes), sparse.
  ASSERT_TRUE(WriteFileText(path, ""));
  fs::resize_file(path, (100 * 60 * 75 + 1) * uint64_t{2352});
}

void CheckBin(Odd odd, const std::string& path, const TempConfigHome& home) {
  const std::string cue = home.file("odd.cue");
  const std::string error = OpenImageError(cue, path);
  if (odd == Odd::kTooLarge) {
    EXPECT_EQ(error, cue + ":1: '" + path + "' is larger than a CD");
  } else {
    EXPECT_EQ(error, cue + ":1: cannot open '" + path + "': not a regular file");
  }
}

const Place kPlaces[] = {
    {"SettingsFile", PrepareSettings, TooLargeSettings, CheckSettings},
    {"AutostartEntry", PrepareAutostart, TooLargeAutostart, CheckAutostart},
    {"CueSheet", PrepareSheet, TooLargeSheet, CheckSheet},
    {"BinFile", PrepareBin, TooLargeBin, CheckBin},
};

void MakeOdd(Odd odd, const Place& place, const std::string& path) {
  switch (odd) {
    case Odd::kFifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
    case Odd::kZeroDevice: fs::create_symlink("/dev/zero", path); break;
    case Odd::kFolder: fs::create_directory(path); break;
    case Odd::kTooLarge: place.tooLarge(path); break;
  }
}

std::string OddName(Odd odd) {
  switch (odd) {
    case Odd::kFifo: return "Fifo";
    case Odd::kZeroDevice: return "LinkToDevZero";
    case Odd::kFolder: return "Folder";
    case Odd::kTooLarge: return "TooLarge";
  }
  return "";
}

void PrintTo(const Place& place, std::ostream* out) {
  *out << place.name;
}

void PrintTo(Odd odd, std::ostream* out) {
  *out << OddName(odd);
}

class OddFileTest : public testing::TestWithParam<std::tuple<Place, Odd>> {};

TEST_P(OddFileTest, ReadEndsAtOnceAndLeavesTheFileAlone) {
  const auto& [place, odd] = GetParam();
  TempConfigHome home;
  const std::string path = place.prepare(home);
  MakeOdd(odd, place, path);
  const std::string before = Fingerprint(path);
  place.check(odd, path, home);
  EXPECT_EQ(Fingerprint(path), before);
}

INSTANTIATE_TEST_SUITE_P(Places, OddFileTest,
                         testing::Combine(testing::ValuesIn(kPlaces),
                                          testing::Values(Odd::kFifo, Odd::kZeroDevice,
                                                          Odd::kFolder, Odd::kTooLarge)),
                         [](const auto& test) {
                           return std::string(std::get<0>(test.param).name) +
                                  OddName(std::get<1>(test.param));
                         });

}  // namespace
