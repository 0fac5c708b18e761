// The drive classes over the ASPI layer and the emulated drive: what the player sees of a
// disc image, end to end through request blocks, worker threads and CDBs.
#include <gtest/gtest.h>

#include <vector>

#include "cdrom/drive_list.h"
#include "platform/emulated/emulated_drive.h"
#include "platform/message_box.h"
#include "platform/transports/transport_table.h"
#include "tests/support/disc_image.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr uint32_t kBlockFrames = 16;
// Byte size of a full read; the span a test touches is its start frame up to start + 15.
constexpr uint32_t kBlockBytes = kBlockFrames * kFrameBytes;

// Load comes first in every test, since the drive pointer stays null until then, and ExpectReady
// follows it to use up the unit attention of the new disc. Commands go through the drive, while
// faults are injected behind its back through the emulated pointer.
class EmulatedStackTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The drive goes before the adapters, so it never outlives the layer it sends its commands
    // through.
    drive.reset();
    aspi::InstallHostAdapters({});
  }

  // Loads the images into emulated drives and selects drive 0 with its disc ready.
  void Load(const std::vector<std::string>& cuePaths) {
    auto adapter = std::make_unique<emulated::EmulatedHostAdapter>(cuePaths);
    // Taken before the move below, which leaves the unique_ptr empty. The adapter list owns the
    // object; this pointer only borrows it.
    emulated = adapter.get();
    aspi::HostAdapterList adapters;
    adapters.push_back(std::move(adapter));
    aspi::InstallHostAdapters(std::move(adapters));
    drive = std::make_unique<TCdRom>();
    drive->SelectDevice({0, 0, 0});
  }

  // The first command after a disc arrives fails with unit attention, and reporting it clears it,
  // so the second succeeds. Call this once per arrival: with no attention pending, the first
  // expectation would fail.
  void ExpectReady() {
    EXPECT_FALSE(drive->TestUnitReady());
    EXPECT_EQ(drive->FLastError, Err_SenseUnitAttention);
    EXPECT_TRUE(drive->TestUnitReady()) << ASPIErrorText[drive->FLastError];
  }

  TTocData ReadToc(bool msf) {
    TTocData toc;
    EXPECT_TRUE(drive->ReadTOC(msf, 0, toc)) << ASPIErrorText[drive->FLastError];
    return toc;
  }

  emulated::EmulatedHostAdapter* emulated = nullptr;
  std::unique_ptr<TCdRom> drive;
};

struct TocExpectation {
  uint8_t track;
  bool data;
  // A frame number or a packed MSF value, depending on how the TOC was requested.
  uint32_t address;
};

void ExpectToc(const TTocData& toc, const std::vector<TocExpectation>& expected) {
  // A wrong count ends this helper before the loop can index past the entries, but the calling
  // test carries on. The count includes the lead-out, track 0xAA.
  ASSERT_EQ(toc.Count, static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(toc.Entries[i].TrackNumber, expected[i].track) << i;
    EXPECT_EQ(toc.Entries[i].DataTrack, expected[i].data) << i;
    EXPECT_EQ(toc.Entries[i].Address, expected[i].address) << i;
    EXPECT_EQ(toc.Entries[i].Adr, 1) << i;
  }
}

// Packs minute, second and frame into one byte each, in binary rather than BCD, after adding the
// 150 frame offset. With 75 frames a second, frame 550 becomes 700, which is 9 seconds and 25
// frames, or 0x000919.
uint32_t MsfAddress(uint32_t lba) {
  const uint32_t f = lba + 150;
  return (f / 4500) << 16 | (f / 75 % 60) << 8 | f % 75;
}

TEST_F(EmulatedStackTest, TocOfADiscWithTheDataTrackFirst) {
  const TestDiscImage image({{true, 300}, {false, 150}, {false, 100}});
  Load({image.cuePath()});
  ExpectReady();
  const TTocData toc = ReadToc(false);
  EXPECT_EQ(toc.FirstTrack, 1);
  EXPECT_EQ(toc.LastTrack, 3);
  ExpectToc(toc, {{1, true, 0}, {2, false, 300}, {3, false, 450}, {0xAA, false, 550}});
  const TTocData msf = ReadToc(true);
  EXPECT_TRUE(msf.MSF);
  ExpectToc(msf, {{1, true, MsfAddress(0)},
                  {2, false, MsfAddress(300)},
                  {3, false, MsfAddress(450)},
                  {0xAA, false, MsfAddress(550)}});
  // A literal value checks the packing independently of MsfAddress.
  EXPECT_EQ(msf.Entries[0].Address, 0x000200u);
}

TEST_F(EmulatedStackTest, TocOfADiscWithTheDataTrackLast) {
  const TestDiscImage image({{false, 200}, {false, 4600}, {true, 300, 150}});
  Load({image.cuePath()});
  ExpectReady();
  ExpectToc(ReadToc(false), {{1, false, 0},
                             {2, false, 200},
                             {3, true, static_cast<uint32_t>(image.TrackStart(3))},
                             // The lead-out carries the control bits of the last track.
                             {0xAA, true, static_cast<uint32_t>(image.LeadOut())}});
  // 200 + 4600 frames of audio plus the gap of 150 before the data track.
  EXPECT_EQ(image.TrackStart(3), 4950);
}

TEST_F(EmulatedStackTest, AudioFramesEqualTheImage) {
  // The tracks start at frames 0, 40 and 80. The read at 30 covers 30 to 45 and crosses into track
  // 2; the one at 70 would run to 85, into the data track.
  const TestDiscImage image({{false, 40}, {false, 40}, {true, 30}});
  Load({image.cuePath()});
  ExpectReady();
  std::vector<uint8_t> block(kBlockBytes);
  // Across the boundary of tracks 1 and 2.
  ASSERT_TRUE(drive->ReadCD(30, kBlockFrames, block.data(), kBlockBytes));
  for (uint32_t f = 0; f < kBlockFrames; ++f) {
    const Frame expected = TestDiscImage::ExpectedFrame(static_cast<int32_t>(30 + f));
    ASSERT_TRUE(std::equal(expected.begin(), expected.end(), block.begin() + f * kFrameBytes))
        << "frame " << 30 + f;
  }
  // The data track is never read as audio, and nothing past the lead-out is read at all.
  EXPECT_FALSE(drive->ReadCD(70, kBlockFrames, block.data(), kBlockBytes));
  EXPECT_EQ(drive->FLastError, Err_SenseIllegalRequest);
  EXPECT_FALSE(drive->ReadCD(image.LeadOut() - 1, 2, block.data(), 2 * kFrameBytes));
  EXPECT_EQ(drive->FLastError, Err_SenseIllegalRequest);
}

TEST_F(EmulatedStackTest, TrayOpensAndCloses) {
  const TestDiscImage image({{false, 100}});
  Load({image.cuePath()});
  ExpectReady();
  ASSERT_TRUE(drive->StartStopUnit(false, true, true));
  EXPECT_FALSE(drive->TestUnitReady());
  EXPECT_EQ(drive->FLastError, Err_SenseNotReady);
  // Byte 12 of the sense data is the additional sense code, which tells an empty drive from other
  // not ready states.
  EXPECT_EQ(drive->FSense[12], 0x3A);  // medium not present
  TTocData toc;
  EXPECT_FALSE(drive->ReadTOC(false, 0, toc));
  // A failed read must leave an empty table, not stale entries.
  EXPECT_EQ(toc.Count, 0);
  ASSERT_TRUE(drive->StartStopUnit(true, true, true));
  // Closing the tray counts as a new disc, so unit attention is raised again and has to be used up
  // before the TOC is read.
  ExpectReady();
  EXPECT_EQ(ReadToc(false).Count, 2);
}

TEST_F(EmulatedStackTest, UnreadableFramesAndARemovedDisc) {
  const TestDiscImage image({{false, 200}});
  Load({image.cuePath()});
  ExpectReady();
  // The arguments are the first and last bad frame, so only frame 40 is unreadable: reads of 0 to
  // 15 and 64 to 79 miss it, 32 to 47 hits it.
  emulated->Drive(0).AddUnreadableRange(40, 40);
  std::vector<uint8_t> block(kBlockBytes);
  EXPECT_TRUE(drive->ReadCD(0, kBlockFrames, block.data(), kBlockBytes));
  EXPECT_FALSE(drive->ReadCD(32, kBlockFrames, block.data(), kBlockBytes));
  EXPECT_EQ(drive->FLastError, Err_SenseMediumError);
  EXPECT_TRUE(drive->TestUnitReady());

  // One more read succeeds, then the disc is gone. Frame 80 lies well within the 200 frames, so
  // only the removal can make the second read fail.
  emulated->Drive(0).RemoveDiscAfterReads(1);
  EXPECT_TRUE(drive->ReadCD(64, kBlockFrames, block.data(), kBlockBytes));
  EXPECT_FALSE(drive->ReadCD(80, kBlockFrames, block.data(), kBlockBytes));
  EXPECT_EQ(drive->FLastError, Err_SenseNotReady);
  EXPECT_FALSE(drive->TestUnitReady());
  EXPECT_EQ(drive->FLastError, Err_SenseNotReady);
}

TEST_F(EmulatedStackTest, HungReadTimesOutIsAbortedAndTheDriveGoesOn) {
  const TestDiscImage image({{false, 100}});
  Load({image.cuePath()});
  ExpectReady();
  // 0xBE is the READ CD opcode, so the hang strikes the next ReadCD and no other command.
  emulated->Drive(0).HangNextCommand(0xBE);
  drive->FLongTimeout = 200;
  // The nonzero fill shows that the timed-out read clears the buffer instead of leaving it
  // untouched.
  std::vector<uint8_t> block(kBlockBytes, 0x55);
  EXPECT_FALSE(drive->ReadCD(0, kBlockFrames, block.data(), kBlockBytes));
  EXPECT_EQ(drive->FLastError, Err_NotifyTimeout);
  for (uint8_t byte : block)
    ASSERT_EQ(byte, 0);
  // The abort freed the drive's worker: the next command is answered.
  drive->FLongTimeout = 60000;
  EXPECT_TRUE(drive->ReadCD(0, kBlockFrames, block.data(), kBlockBytes));
  const Frame expected = TestDiscImage::ExpectedFrame(0);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.begin()));
}

TEST(EmulatedDiscoveryTest, ImagesFromTheEnvironmentBecomeTheDriveList) {
  const TestDiscImage first({{false, 75}});
  const TestDiscImage second({{true, 75}, {false, 75}});
  const TempDir dir;
  // The empty item between the two colons must yield no drive, while the missing file still yields
  // one: three drives in all.
  const ScopedEnv images("VELORA_DISC_IMAGES",
                         first.cuePath() + "::" + dir.file("missing.cue") + ":" + second.cuePath());
  std::vector<std::string> messages;
  SetMessageHandler([&](const std::string& text) { messages.push_back(text); });
  aspi::InstallHostAdapters(transports::DiscoverHostAdapters());
  FindCdRomDrives();
  // The handler captures a local vector by reference, so it must be removed before the test ends.
  SetMessageHandler(nullptr);

  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(DriveCount, 3);
  // The adapter number is read, not assumed; what matters is that all three drives share it and
  // differ by target.
  const uint8_t ha = DriveAddresses[0].HaId;
  for (uint8_t i = 0; i < 3; ++i) {
    EXPECT_EQ(DriveAddresses[i].HaId, ha);
    EXPECT_EQ(DriveAddresses[i].Target, i);
    EXPECT_EQ(DriveNames[i], DriveNames[0]);
  }
  EXPECT_EQ(DriveNames[0].size(), 34u);
  // The missing image is a drive without a disc; the others hold theirs.
  ASSERT_TRUE(SelectActiveDrive(1));
  EXPECT_FALSE(CdRom->TestUnitReady());
  EXPECT_EQ(CdRom->FLastError, Err_SenseNotReady);
  ASSERT_TRUE(SelectActiveDrive(2));
  // The result is ignored on purpose: this call absorbs the pending unit attention, which would
  // otherwise fail the TOC read.
  CdRom->TestUnitReady();
  TTocData toc;
  ASSERT_TRUE(CdRom->ReadTOC(false, 0, toc));
  EXPECT_EQ(toc.Count, 3);
  EXPECT_TRUE(toc.Entries[0].DataTrack);

  // No fixture cleans up here, so the global drive is released by hand, again before its adapters.
  CdRom.reset();
  aspi::InstallHostAdapters({});
}

}  // namespace
