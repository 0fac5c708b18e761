// The demo disc made at build time, read three ways: by libcdio's cd-info and cd-paranoia
// (independent readers of CUE/BIN images) and by the emulated drive. They must agree.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/emulated/cd_sector.h"
#include "platform/emulated/emulated_drive.h"
#include "platform/scsi/byte_order.h"
#include "tests/support/file_text.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

using namespace aspi;
using namespace emulated;
using namespace scsi;
using Bytes = std::vector<uint8_t>;

namespace {

// DriveToc and CdInfoToc both return this form, so the two readings compare with ==. The lead-out
// is an entry too, numbered 0xAA, which is 170 in decimal.
struct TocEntry {
  int number;
  uint32_t lba;
  bool data;
  bool operator==(const TocEntry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TocEntry& entry) {
  return out << "{" << entry.number << ", " << entry.lba << ", " << entry.data << "}";
}

// GoogleTest builds a new fixture for each test, so the disc is freshly loaded each time. The
// constructor takes the UNIT ATTENTION because Command expects SS_COMP from the first command it
// sends.
class DemoDiscTest : public ::testing::Test {
 protected:
  // Takes the UNIT ATTENTION of the freshly loaded disc (an all-zero CDB is TEST UNIT READY).
  DemoDiscTest() {
    ScsiCommand testUnitReady;
    adapter_.Execute(testUnitReady);
  }

  // Returns as many bytes as the drive reported transferred, so a short reply shows in the size. A
  // bad status is recorded and the test goes on.
  Bytes Command(const Bytes& cdb, uint32_t length) {
    ScsiCommand command;
    std::copy(cdb.begin(), cdb.end(), command.cdb);
    Bytes data(length);
    command.data = data.data();
    command.dataLength = length;
    adapter_.Execute(command);
    EXPECT_EQ(command.srbStatus, SS_COMP) << "opcode " << int(cdb[0]);
    data.resize(command.transferred);
    return data;
  }

  std::vector<TocEntry> DriveToc() {
    // The allocation length 0x0324 is 804 bytes: a 4-byte header and 100 descriptors of 8, enough
    // for 99 tracks and the lead-out. The MSF bit is clear, so addresses come as LBAs.
    const Bytes toc = Command({0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, 804);
    std::vector<TocEntry> entries;
    for (std::size_t at = 4; at + 8 <= toc.size(); at += 8) {
      entries.push_back({toc[at + 2], BigEndian32(&toc[at + 4]), (toc[at + 1] & 0x04) != 0});
    }
    return entries;
  }

  // Builds a READ CD with the start address in bytes 2 to 5, the sector count in 6 to 8 and the
  // wanted fields in byte 9. The buffer allows kFrameBytes a sector.
  Bytes ReadFrames(uint32_t first, uint32_t count, uint8_t selection) {
    Bytes cdb{0xBE, 0, 0, 0, 0, 0, 0, 0, 0, selection, 0, 0};
    PutBigEndian32(&cdb[2], first);
    PutBigEndian24(&cdb[6], count);
    return Command(cdb, count * static_cast<uint32_t>(kFrameBytes));
  }

  EmulatedHostAdapter adapter_{{VELORA_DEMO_CUE}};
};

TEST_F(DemoDiscTest, FiveAudioTracksThenData) {
  const std::vector<TocEntry> toc = DriveToc();
  ASSERT_EQ(toc.size(), 7u);
  for (int t = 0; t < 5; ++t)
    EXPECT_FALSE(toc[t].data) << "track " << t + 1;
  EXPECT_TRUE(toc[5].data);
  for (int t = 0; t < 5; ++t) {
    // 75 sectors make a second. The subtraction is unsigned, so a falling address gives a huge
    // length and fails the upper limit.
    const double seconds = (toc[t + 1].lba - toc[t].lba) / 75.0;
    EXPECT_GE(seconds, 15.0);
    EXPECT_LE(seconds, 45.0);
  }
  EXPECT_LT(toc[6].lba * kFrameBytes, 30u << 20);
}

TEST_F(DemoDiscTest, DataSectorsAreValidMode1Sectors) {
  const uint32_t start = DriveToc()[5].lba;
  for (uint32_t lba : {start, start + 1, start + 150}) {
    Bytes sector = ReadFrames(lba, 1, 0xF8);
    ASSERT_EQ(sector.size(), kFrameBytes);
    // Keeps the 2048 user bytes, 16 to 2063, and clears the sync, header and check bytes around
    // them. The encoder has to rebuild those from the address and the data to match the sector
    // read.
    Bytes reencoded = sector;
    std::fill(reencoded.begin(), reencoded.begin() + 16, 0);
    std::fill(reencoded.begin() + 2064, reencoded.end(), 0);
    EncodeMode1Sector(static_cast<int32_t>(lba), reencoded.data());
    EXPECT_EQ(sector, reencoded) << "sector " << lba;
  }
}

// cd-info prints lines like "  1: 00:02:00  000000 audio  false  no    2        no", the
// lead-out as track 170.
std::vector<TocEntry> CdInfoToc(const std::string& report) {
  std::vector<TocEntry> entries;
  std::istringstream lines(report);
  std::string text;
  while (std::getline(lines, text)) {
    std::istringstream words(text);
    std::string number, time, type;
    uint32_t lba = 0;
    // Headings and messages drop out here, since the third word must be a number. The size check
    // leaves at least one character before the colon for stoi, which stops at the colon.
    if (!(words >> number >> time >> lba >> type) || number.size() < 2 || number.back() != ':' ||
        time.size() != 8 || time[2] != ':' ||
        (type != "audio" && type != "data" && type != "leadout")) {
      continue;
    }
    const int track = std::stoi(number);
    entries.push_back({track == 170 ? 0xAA : track, lba, type == "data"});
  }
  return entries;
}

TEST_F(DemoDiscTest, TrackStartsEqualWhatCdInfoReads) {
  if (!OnPath("cd-info")) GTEST_SKIP() << "cd-info (package libcdio-utils) is not installed";
  const std::string report = Output(
      "cd-info --no-header --no-device-info --no-analyze --quiet "
      "--cue-file " +
      Quote(VELORA_DEMO_CUE) + " 2>&1");
  std::vector<TocEntry> drive = DriveToc();
  drive.back().data = false;  // cd-info lists the lead-out without a type
  EXPECT_EQ(CdInfoToc(report), drive) << report;
}

TEST_F(DemoDiscTest, TrackOneEqualsWhatCdParanoiaRips) {
  if (!OnPath("cd-paranoia")) GTEST_SKIP() << "cd-paranoia is not installed";
  TempDir dir;
  const std::string rip = dir.file("track1.raw");
  const std::string command =
      "cd-paranoia --quiet --output-raw-little-endian --force-cdrom-device " +
      Quote(VELORA_DEMO_CUE) + " 1 " + Quote(rip) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string ripped = ReadFileText(rip);
  const std::vector<TocEntry> toc = DriveToc();
  const uint32_t frames = toc[1].lba - toc[0].lba;
  ASSERT_EQ(ripped.size(), frames * kFrameBytes);
  Bytes read;
  // Reads at most 16 sectors a command; a track of 40 would go as 16, 16 and 8.
  for (uint32_t lba = toc[0].lba; lba < toc[1].lba; lba += 16) {
    const Bytes block = ReadFrames(lba, std::min(16u, toc[1].lba - lba), 0x18);
    read.insert(read.end(), block.begin(), block.end());
  }
  // Comparing inside EXPECT_TRUE keeps a failure from printing both tracks byte by byte.
  EXPECT_TRUE(Bytes(ripped.begin(), ripped.end()) == read) << "the rip differs from READ CD";
}

}  // namespace
