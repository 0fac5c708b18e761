// The emulated drive answered through the host adapter contract: real CDBs in, the data,
// status and sense a real MMC drive gives out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/emulated/cd_sector.h"
#include "platform/emulated/emulated_drive.h"
#include "platform/scsi/byte_order.h"
#include "tests/support/disc_image.h"

using namespace aspi;
using namespace emulated;
using namespace scsi;
using Bytes = std::vector<uint8_t>;
using Sense = std::tuple<int, int, int>;

namespace {

// Each triple is sense key, ASC and ASCQ, held as ints so it compares directly with what
// Answer::Code() returns. Three zeros stand for a command that ended without a sense report.
const Sense kGood{0, 0, 0};
const Sense kUnitAttention{0x06, 0x28, 0x00};
// The two "no disc" senses share key and ASC. Only the last byte tells a closed tray (01) from an
// open one (02), so the tray tests depend on that byte.
const Sense kNoDiscTrayClosed{0x02, 0x3A, 0x01};
const Sense kNoDiscTrayOpen{0x02, 0x3A, 0x02};
const Sense kInvalidField{0x05, 0x24, 0x00};
const Sense kOutOfRange{0x05, 0x21, 0x00};
const Sense kIllegalMode{0x05, 0x64, 0x00};
const Sense kInvalidOpcode{0x05, 0x20, 0x00};
const Sense kRemovalPrevented{0x05, 0x53, 0x02};
const Sense kReadError{0x03, 0x11, 0x00};

// What a test needs of a finished command, copied out of the ScsiCommand so that it outlives the
// command and its buffer.
struct Answer {
  uint8_t srbStatus = 0;
  uint8_t haStat = 0;
  uint8_t targStat = 0;
  Bytes sense;
  Bytes data;  // the bytes transferred

  // Sense key, ASC and ASCQ of a CHECK CONDITION; all zero for GOOD.
  Sense Code() const {
    // The sense bytes are read only when the command did not complete. A cancelled command or an
    // absent target also gets past this check with no sense of its own to rely on, so tests of
    // those cases compare srbStatus instead of Code().
    if (srbStatus == SS_COMP) return kGood;
    // Fixed-format sense: the key is the low half of byte 2, whose upper bits are flags and are
    // masked off; ASC and ASCQ are bytes 12 and 13.
    return {sense[2] & 0x0F, sense[12], sense[13]};
  }
};

// Runs one command to its end on the calling thread. The length is the host's buffer size and is
// separate from the allocation length inside the CDB, so a test can make either one the smaller.
// Length 0 means a command without a data phase.
Answer Send(HostAdapter& adapter, const Bytes& cdb, uint32_t length = 0, uint8_t target = 0) {
  ScsiCommand command;
  command.target = target;
  std::copy(cdb.begin(), cdb.end(), command.cdb);
  command.cdbLength = static_cast<uint8_t>(cdb.size());
  Bytes buffer(length);
  command.dataIn = length > 0;
  command.data = buffer.data();
  command.dataLength = length;
  adapter.Execute(command);
  Answer answer{command.srbStatus, command.haStat, command.targStat,
                Bytes(command.sense, command.sense + 18), buffer};
  // Cut down to the count the adapter reports, so data.size() is the number of bytes transferred
  // and an unfilled tail of the buffer cannot pass as an answer.
  answer.data.resize(command.transferred);
  return answer;
}

// Builds a READ CD: the address in bytes 2 to 5, the frame count in bytes 6 to 8, the wanted parts
// of the sector in byte 9. In the selection, 0x10 asks for user data, 0xF8 for the whole raw
// sector, and 0x02 or 0x04 adds error information. Byte 1 carries the expected sector type: 0x04
// for CD-DA, 0x08 for Mode 1.
Bytes ReadCdCdb(int32_t lba, uint32_t count, uint8_t selection = 0x18, uint8_t byte1 = 0) {
  Bytes cdb{0xBE, byte1, 0, 0, 0, 0, 0, 0, 0, selection, 0, 0};
  // A negative address wraps to its two's complement, so -1 goes out as FF FF FF FF and tests the
  // range check.
  PutBigEndian32(&cdb[2], static_cast<uint32_t>(lba));
  PutBigEndian24(&cdb[6], count);
  return cdb;
}

// Sends READ CD of frame 0, which the drive's hang fault holds, and cancels it once it hangs.
Answer CancelHungRead(EmulatedHostAdapter& adapter) {
  Answer hung;
  std::thread worker([&] { hung = Send(adapter, ReadCdCdb(0, 1), kFrameBytes); });
  // The cancel must come after the command hangs. One sent earlier is ignored, and the join below
  // would then wait for ever.
  adapter.Drive(0).WaitUntilHung();
  adapter.Cancel();
  // The worker writes the local answer by reference, so it has to end before that answer is
  // returned.
  worker.join();
  return hung;
}

// Builds a READ TOC/PMA/ATIP of format 0. The default allocation of 804 bytes holds the largest
// table: a 4-byte header and 100 descriptors of 8 bytes, for 99 tracks and the lead-out.
Bytes TocCdb(bool msf, uint8_t startTrack, uint16_t allocation = 804) {
  Bytes cdb{0x43, static_cast<uint8_t>(msf ? 0x02 : 0x00), 0, 0, 0, 0, startTrack, 0, 0, 0};
  PutBigEndian16(&cdb[7], allocation);
  return cdb;
}

const Bytes kTestUnitReady{0x00, 0, 0, 0, 0, 0};
// The next three are START STOP UNIT commands that differ in byte 4: bit 0x02 moves the tray and
// bit 0x01 says start. So 0x02 ejects, 0x03 loads and 0x01 spins up without touching the tray.
const Bytes kOpenTray{0x1B, 0x01, 0, 0, 0x02, 0};
const Bytes kCloseTray{0x1B, 0x01, 0, 0, 0x03, 0};
const Bytes kSpinUp{0x1B, 0, 0, 0, 0x01, 0};
const Bytes kPreventRemoval{0x1E, 0, 0, 0, 0x01, 0};
const Bytes kAllowRemoval{0x1E, 0, 0, 0, 0x00, 0};

// The bytes of frames first..first+count-1 as the image holds them.
Bytes ExpectedFrames(int32_t first, int32_t count) {
  Bytes bytes;
  for (int32_t lba = first; lba < first + count; ++lba) {
    const Frame frame = TestDiscImage::ExpectedFrame(lba);
    bytes.insert(bytes.end(), frame.begin(), frame.end());
  }
  return bytes;
}

// A disc of two audio tracks and a data track with a pregap: 0..99, 100..(20 pregap)..319,
// data 320..(10 pregap)..379, lead-out 380.
class EmulatedDriveTest : public ::testing::Test {
 protected:
  EmulatedDriveTest() : disc_({{false, 100, 0}, {false, 200, 20}, {true, 50, 10}}) {}

  // The adapter with the disc loaded and the first UNIT ATTENTION taken.
  EmulatedHostAdapter& ReadyAdapter() {
    // Any command but INQUIRY would get the pending UNIT ATTENTION instead of its result, so this
    // one is spent on it and its answer dropped.
    Send(adapter_, kTestUnitReady);
    return adapter_;
  }

  // Must stay declared before the adapter: members are built in this order, and the adapter opens
  // the cue sheet this image writes.
  TestDiscImage disc_;
  EmulatedHostAdapter adapter_{{disc_.cuePath()}};
};

TEST_F(EmulatedDriveTest, UnitAttentionOnceAfterLoadNotClearedByInquiry) {
  // INQUIRY comes first on purpose: it succeeds while the attention is pending and must leave it
  // for the next command.
  EXPECT_EQ(Send(adapter_, {0x12, 0, 0, 0, 36, 0}, 36).Code(), kGood);
  const Answer first = Send(adapter_, kTestUnitReady);
  EXPECT_EQ(first.Code(), kUnitAttention);
  EXPECT_EQ(first.srbStatus, SS_ERR);
  EXPECT_EQ(first.haStat, HASTAT_OK);
  EXPECT_EQ(first.targStat, STATUS_CHKCOND);
  EXPECT_EQ(first.sense[0], 0x70);
  // Ten additional bytes after the first eight make the 18 that Send() copies.
  EXPECT_EQ(first.sense[7], 10);
  const Answer second = Send(adapter_, kTestUnitReady);
  EXPECT_EQ(second.Code(), kGood);
  EXPECT_EQ(second.targStat, STATUS_GOOD);
}

TEST_F(EmulatedDriveTest, AnyCommandButInquiryReportsThePendingUnitAttention) {
  // The first read fetches nothing and only takes the attention; the same read repeated then
  // succeeds.
  EXPECT_EQ(Send(adapter_, ReadCdCdb(0, 1), kFrameBytes).Code(), kUnitAttention);
  EXPECT_EQ(Send(adapter_, ReadCdCdb(0, 1), kFrameBytes).Code(), kGood);
}

TEST_F(EmulatedDriveTest, TrayOpenThenClosedWithTheDisc) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  EXPECT_EQ(Send(adapter, kOpenTray).Code(), kGood);
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kNoDiscTrayOpen);
  EXPECT_EQ(Send(adapter, TocCdb(false, 0), 804).Code(), kNoDiscTrayOpen);
  EXPECT_EQ(Send(adapter, ReadCdCdb(0, 1), kFrameBytes).Code(), kNoDiscTrayOpen);
  // Spinning up does not pull the tray in, so the drive still reports it open.
  EXPECT_EQ(Send(adapter, kSpinUp).Code(), kNoDiscTrayOpen);
  EXPECT_EQ(Send(adapter, kCloseTray).Code(), kGood);
  // Closing the tray over a disc counts as a new medium, so the attention is raised again, once.
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kUnitAttention);
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kGood);
  EXPECT_EQ(Send(adapter, kSpinUp).Code(), kGood);
  EXPECT_EQ(Send(adapter, kCloseTray).Code(), kGood);
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kGood) << "closing a closed tray changes nothing";
}

TEST_F(EmulatedDriveTest, PreventedRemovalKeepsTheTrayClosed) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  EXPECT_EQ(Send(adapter, kPreventRemoval).Code(), kGood);
  EXPECT_EQ(Send(adapter, kOpenTray).Code(), kRemovalPrevented);
  // The lock also holds against the drive's own eject call, which reports the refusal by returning
  // false.
  EXPECT_FALSE(adapter.Drive(0).OpenTray());
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kGood);
  EXPECT_EQ(Send(adapter, kAllowRemoval).Code(), kGood);
  EXPECT_EQ(Send(adapter, kOpenTray).Code(), kGood);
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kNoDiscTrayOpen);
}

TEST_F(EmulatedDriveTest, DiscsLoadedByTheUser) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  TestDiscImage other({{false, 30, 0}});
  // Loading with the tray closed swaps the disc in place; the host learns of it only through the
  // UNIT ATTENTION.
  ASSERT_TRUE(adapter.Drive(0).LoadDisc(other.cuePath()));
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kUnitAttention) << "a medium change";
  const Answer toc = Send(adapter, TocCdb(false, 0), 804);
  // A 4-byte header and two descriptors of 8 bytes, track 1 and the lead-out. The lead-out's
  // descriptor starts at 12 and its address 4 bytes later.
  ASSERT_EQ(toc.data.size(), 20u);
  EXPECT_EQ(BigEndian32(&toc.data[12 + 4]), 30u);

  ASSERT_TRUE(adapter.Drive(0).OpenTray());
  // A disc laid in an open tray is not ready yet. It becomes the medium, with its attention, when
  // the tray closes.
  ASSERT_TRUE(adapter.Drive(0).LoadDisc(disc_.cuePath()));
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kNoDiscTrayOpen);
  adapter.Drive(0).CloseTray();
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kUnitAttention);

  ::testing::internal::CaptureStderr();
  // A load that fails does not fall back on the disc that was in the drive: the drive is left
  // empty.
  EXPECT_FALSE(adapter.Drive(0).LoadDisc(disc_.cuePath() + ".missing"));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(".missing"), std::string::npos);
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kNoDiscTrayClosed);
}

TEST(EmulatedDriveEmptyTest, BrokenImageLeavesAnEmptyDriveAndSaysWhy) {
  TestDiscImage disc({ImageTrack{}});
  const std::string cue =
      disc.WriteFile("broken.cue", "FILE \"disc.bin\" BINARY\nTRACK 01 AUDIO\n");
  ::testing::internal::CaptureStderr();
  // The sheet is read while the adapter is constructed, so the capture of stderr has to begin
  // before this. A bad sheet costs the disc, not the drive.
  EmulatedHostAdapter adapter({cue});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "velora: " + cue + ":2: track 1 has no INDEX 01\n");
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kNoDiscTrayClosed) << "no UNIT ATTENTION";
  EXPECT_EQ(Send(adapter, kSpinUp).Code(), kNoDiscTrayClosed);
  EXPECT_EQ(Send(adapter, kOpenTray).Code(), kGood);
  // Without a disc, closing the tray raises no attention: the next command goes straight to "no
  // disc".
  EXPECT_EQ(Send(adapter, kCloseTray).Code(), kGood);
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kNoDiscTrayClosed);
}

TEST_F(EmulatedDriveTest, InquiryData) {
  const Answer full = Send(adapter_, {0x12, 0, 0, 0, 100, 0}, 100);
  ASSERT_EQ(full.Code(), kGood);
  // The additional length of 91 counts what follows byte 4, so the whole answer is 5 + 91 = 96
  // bytes, less than the 100 asked for.
  ASSERT_EQ(full.data.size(), 96u);
  EXPECT_EQ(full.data[0], 0x05) << "CD-ROM";
  EXPECT_EQ(full.data[1], 0x80) << "removable";
  EXPECT_EQ(full.data[3] & 0x0F, 0x02);
  EXPECT_EQ(full.data[4], 91) << "additional length";
  // Three space-padded fields in a row: 8 bytes of vendor, 16 of product and 4 of revision.
  EXPECT_EQ(std::string(full.data.begin() + 8, full.data.begin() + 36),
            "VELORA  EMULATED CD-ROM 1.0 ");
  // The smaller of the CDB's allocation length and the host's buffer limits the transfer: here the
  // allocation of 36, below the buffer of 20.
  EXPECT_EQ(Send(adapter_, {0x12, 0, 0, 0, 36, 0}, 100).data.size(), 36u);
  EXPECT_EQ(Send(adapter_, {0x12, 0, 0, 0, 100, 0}, 20).data.size(), 20u);
  // Byte 1 asks for a vital product data page, which the drive does not offer. The refusal arrives
  // although an attention is still pending.
  EXPECT_EQ(Send(adapter_, {0x12, 0x01, 0x80, 0, 100, 0}, 100).Code(), kInvalidField);
}

// The TOC the test disc must give, in LBA form.
Bytes ExpectedLbaToc(const TestDiscImage& disc) {
  // The length field leaves out its own two bytes: 2 for the first and last track numbers and 4
  // descriptors of 8 bytes give 34.
  Bytes toc{0, 34, 1, 3};
  // 0x10 marks audio and 0x14 data. The lead-out takes the control bits of the last track, here
  // the data track.
  const uint8_t controls[] = {0x10, 0x10, 0x14, 0x14};
  const int32_t addresses[] = {disc.TrackStart(1), disc.TrackStart(2), disc.TrackStart(3),
                               disc.LeadOut()};
  const uint8_t numbers[] = {1, 2, 3, 0xAA};
  for (int i = 0; i < 4; ++i) {
    Bytes descriptor{0, controls[i], numbers[i], 0, 0, 0, 0, 0};
    PutBigEndian32(&descriptor[4], static_cast<uint32_t>(addresses[i]));
    toc.insert(toc.end(), descriptor.begin(), descriptor.end());
  }
  return toc;
}

TEST_F(EmulatedDriveTest, TocInLbaForm) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  // The table must give INDEX 01, not the pregap: 100 + 20 = 120 for track 2, and 320 + 10 = 330
  // for track 3.
  ASSERT_EQ(disc_.TrackStart(2), 120);
  ASSERT_EQ(disc_.TrackStart(3), 330);
  EXPECT_EQ(Send(adapter, TocCdb(false, 0), 804).data, ExpectedLbaToc(disc_));
  // Start track 0 and start track 1 mean the same whole table.
  EXPECT_EQ(Send(adapter, TocCdb(false, 1), 804).data, ExpectedLbaToc(disc_));
}

TEST_F(EmulatedDriveTest, TocFromAStartTrackAndTruncated) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  const Bytes all = ExpectedLbaToc(disc_);
  // Three descriptors are left, so the length is 2 + 3 * 8 = 26, while the first and last track
  // numbers still describe the whole disc. The copy below skips the 4-byte header and track 1's 8
  // bytes.
  Bytes fromTwo{0, 26, 1, 3};
  fromTwo.insert(fromTwo.end(), all.begin() + 12, all.end());
  EXPECT_EQ(Send(adapter, TocCdb(false, 2), 804).data, fromTwo);
  Bytes leadOutOnly{0, 10, 1, 3};
  leadOutOnly.insert(leadOutOnly.end(), all.end() - 8, all.end());
  EXPECT_EQ(Send(adapter, TocCdb(false, 0xAA), 804).data, leadOutOnly);
  // A buffer of 12 bytes cuts the data but not the header, which still announces the full length
  // of 34. That is how a host learns how much there is.
  EXPECT_EQ(Send(adapter, TocCdb(false, 0), 12).data, Bytes(all.begin(), all.begin() + 12));
  EXPECT_EQ(Send(adapter, TocCdb(false, 0), 804, 0).data.size(), all.size());
  // One past the last track is refused, although 0xAA, a larger number, is accepted as the
  // lead-out.
  EXPECT_EQ(Send(adapter, TocCdb(false, 4), 804).Code(), kInvalidField);
}

TEST_F(EmulatedDriveTest, TocFormatsOtherThanZeroAreRefused) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  Bytes sessionInfo = TocCdb(false, 0);
  // The format sits in the low bits of byte 2. Older commands put it in the top two bits of byte
  // 9, which the second half of the test covers.
  sessionInfo[2] = 0x01;
  EXPECT_EQ(Send(adapter, sessionInfo, 804).Code(), kInvalidField);
  Bytes oldStyleFormat = TocCdb(false, 0);
  oldStyleFormat[9] = 0x40;
  EXPECT_EQ(Send(adapter, oldStyleFormat, 804).Code(), kInvalidField);
}

TEST(EmulatedDriveMsfTest, TocInMsfForm) {
  // The lengths make each of the minute, second and frame fields non-zero somewhere in the table,
  // at 75 frames a second with the 150-frame offset added.
  TestDiscImage disc({{false, 4400, 0}, {false, 100, 0}});
  EmulatedHostAdapter adapter({disc.cuePath()});
  Send(adapter, kTestUnitReady);
  // 0 + 150 = 00:02:00, 4400 + 150 = 01:00:50, 4500 + 150 = 01:02:00
  const Bytes expected{0, 26, 1, 2, 0, 0x10, 1, 0,    0,    0, 2, 0, 0, 0x10,
                       2, 0,  0, 1, 0, 50,   0, 0x10, 0xAA, 0, 0, 1, 2, 0};
  EXPECT_EQ(Send(adapter, TocCdb(true, 0), 804).data, expected);
}

TEST(EmulatedDriveFullDiscTest, NinetyNineTracksFillTheTocBuffer) {
  TestDiscImage disc(std::vector<ImageTrack>(99, ImageTrack{false, 2, 0}));
  EmulatedHostAdapter adapter({disc.cuePath()});
  Send(adapter, kTestUnitReady);
  const Answer toc = Send(adapter, TocCdb(false, 0), 804);
  // The header and 100 descriptors fill the buffer exactly: 4 + 100 * 8 = 804, of which the length
  // field counts 802.
  ASSERT_EQ(toc.data.size(), 804u);
  EXPECT_EQ(BigEndian16(&toc.data[0]), 802);
  EXPECT_EQ(toc.data[3], 99);
  EXPECT_EQ(toc.data[4 + 98 * 8 + 2], 99);
  // Tracks of 2 frames without gaps put track 99 at 98 * 2 = 196 and the lead-out at 198.
  EXPECT_EQ(BigEndian32(&toc.data[4 + 98 * 8 + 4]), 196u);
  EXPECT_EQ(toc.data[4 + 99 * 8 + 2], 0xAA);
  EXPECT_EQ(BigEndian32(&toc.data[4 + 99 * 8 + 4]), 198u);
}

TEST_F(EmulatedDriveTest, ReadCdReturnsTheImagesFrames) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  // Frames 95 to 99 belong to track 1 and 100 to 110 to the pregap of track 2. Both sides are
  // audio, so one read may cross the boundary.
  const Answer across = Send(adapter, ReadCdCdb(95, 16), 16 * kFrameBytes);
  ASSERT_EQ(across.Code(), kGood);
  EXPECT_EQ(across.data, ExpectedFrames(95, 16)) << "across the start of track 2";
  // An audio frame has no headers or error correction fields to leave out, so each of these
  // selections yields the same 2352 bytes.
  for (uint8_t selection : {0x10, 0xF8, 0xF0}) {
    const Answer audio = Send(adapter, ReadCdCdb(7, 2, selection), 2 * kFrameBytes);
    EXPECT_EQ(audio.data, ExpectedFrames(7, 2)) << "selection " << int(selection);
  }
  EXPECT_EQ(Send(adapter, ReadCdCdb(3, 1, 0x18, 0x04), kFrameBytes).data, ExpectedFrames(3, 1))
      << "expected sector type CD-DA";
  // Selecting no part of the sector is a valid request that succeeds and transfers nothing.
  const Answer nothing = Send(adapter, ReadCdCdb(7, 2, 0x00), 2 * kFrameBytes);
  EXPECT_EQ(nothing.Code(), kGood);
  EXPECT_TRUE(nothing.data.empty());
}

TEST_F(EmulatedDriveTest, DataSectorsOnlyRawOrUserData) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  EXPECT_EQ(Send(adapter, ReadCdCdb(340, 2, 0xF8), 2 * kFrameBytes).data, ExpectedFrames(340, 2));
  const Answer user = Send(adapter, ReadCdCdb(340, 1, 0x10), 2048);
  const Bytes frame = ExpectedFrames(340, 1);
  // A Mode 1 sector starts with 12 sync bytes and a 4-byte header, so its 2048 bytes of user data
  // begin at 16.
  EXPECT_EQ(user.data, Bytes(frame.begin() + 16, frame.begin() + 16 + 2048));
  // 0x18, the selection that suits audio, is refused on a data sector. A player that reads past
  // its audio tracks therefore gets an error, not data played as sound.
  EXPECT_EQ(Send(adapter, ReadCdCdb(340, 1, 0x18), kFrameBytes).Code(), kIllegalMode);
  // Frames 315 to 330: the first five are audio, the others lie in the data track from its pregap
  // at 320. One frame of the wrong kind refuses the whole read.
  EXPECT_EQ(Send(adapter, ReadCdCdb(315, 16, 0x18), 16 * kFrameBytes).Code(), kIllegalMode)
      << "a read that runs from audio into the data track's pregap";
  EXPECT_EQ(Send(adapter, ReadCdCdb(340, 1, 0xF8, 0x04), kFrameBytes).Code(), kIllegalMode)
      << "CD-DA expected";
  EXPECT_EQ(Send(adapter, ReadCdCdb(10, 1, 0xF8, 0x08), kFrameBytes).Code(), kIllegalMode)
      << "Mode 1 expected";
  EXPECT_EQ(Send(adapter, ReadCdCdb(340, 1, 0xF8, 0x08), kFrameBytes).Code(), kGood);
}

TEST_F(EmulatedDriveTest, ReadCdFieldsAndRange) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  const int32_t leadOut = disc_.LeadOut();
  // The lead-out address is the first one past the end: with the lead-out at 380, frame 379 is the
  // last that can be read.
  EXPECT_EQ(Send(adapter, ReadCdCdb(leadOut - 1, 1, 0xF8), kFrameBytes).Code(), kGood);
  EXPECT_EQ(Send(adapter, ReadCdCdb(leadOut - 1, 2, 0xF8), 2 * kFrameBytes).Code(), kOutOfRange);
  EXPECT_EQ(Send(adapter, ReadCdCdb(leadOut, 1), kFrameBytes).Code(), kOutOfRange);
  EXPECT_EQ(Send(adapter, ReadCdCdb(-1, 1), kFrameBytes).Code(), kOutOfRange);
  // The largest count that fits the field. The range is judged by the CDB and not by the small
  // buffer, so this is refused instead of being cut to one frame.
  EXPECT_EQ(Send(adapter, ReadCdCdb(0, 0xFFFFFF), kFrameBytes).Code(), kOutOfRange);
  Bytes subChannel = ReadCdCdb(0, 1);
  // Byte 10 selects sub-channel data, which READ CD does not deliver here.
  subChannel[10] = 0x01;
  EXPECT_EQ(Send(adapter, subChannel, kFrameBytes).Code(), kInvalidField);
  EXPECT_EQ(Send(adapter, ReadCdCdb(0, 1, 0x1C), kFrameBytes).Code(), kInvalidField)
      << "C2 pointers with the block error byte";
  EXPECT_EQ(Send(adapter, ReadCdCdb(0, 1, 0x18, 0x18), kFrameBytes).Code(), kInvalidField)
      << "reserved sector type";
}

TEST_F(EmulatedDriveTest, ShortBufferTakesWhatFits) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  // 3000 bytes take frame 50 whole (2352) and the first 648 bytes of frame 51. The cut is not an
  // error.
  const Answer answer = Send(adapter, ReadCdCdb(50, 2), 3000);
  ASSERT_EQ(answer.Code(), kGood);
  const Bytes frames = ExpectedFrames(50, 2);
  EXPECT_EQ(answer.data, Bytes(frames.begin(), frames.begin() + 3000));
}

TEST_F(EmulatedDriveTest, UnreadableFramesGiveMediumError) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  // Both ends of the range are included, so 10, 11 and 12 fail. The reads below touch it from
  // either side: 8 and 9 pass, 9 and 10 fail, 12 fails, 13 onwards passes.
  adapter.Drive(0).AddUnreadableRange(10, 12);
  EXPECT_EQ(Send(adapter, ReadCdCdb(8, 2), 2 * kFrameBytes).Code(), kGood);
  EXPECT_EQ(Send(adapter, ReadCdCdb(9, 2), 2 * kFrameBytes).Code(), kReadError);
  EXPECT_EQ(Send(adapter, ReadCdCdb(12, 1), kFrameBytes).Code(), kReadError);
  EXPECT_EQ(Send(adapter, ReadCdCdb(13, 16), 16 * kFrameBytes).Code(), kGood);
  adapter.Drive(0).ClearFaults();
  EXPECT_EQ(Send(adapter, ReadCdCdb(10, 1), kFrameBytes).Code(), kGood);
}

TEST_F(EmulatedDriveTest, DiscRemovedAfterSomeReads) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  // Only READ CD commands count. The TEST UNIT READY between the two reads uses none up, and the
  // second read still delivers its data before the disc goes.
  adapter.Drive(0).RemoveDiscAfterReads(2);
  EXPECT_EQ(Send(adapter, ReadCdCdb(0, 16), 16 * kFrameBytes).Code(), kGood);
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kGood);
  EXPECT_EQ(Send(adapter, ReadCdCdb(16, 16), 16 * kFrameBytes).Code(), kGood);
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kNoDiscTrayClosed);
  EXPECT_EQ(Send(adapter, ReadCdCdb(32, 16), 16 * kFrameBytes).Code(), kNoDiscTrayClosed);
  EXPECT_EQ(Send(adapter, kOpenTray).Code(), kGood);
  // Moving the tray out and in does not bring the disc back, unlike a tray opened with the disc
  // still in it.
  EXPECT_EQ(Send(adapter, kCloseTray).Code(), kGood);
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kNoDiscTrayClosed) << "the disc is gone";
}

TEST_F(EmulatedDriveTest, DiscRemovedAtOnce) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  adapter.Drive(0).RemoveDisc();
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kNoDiscTrayClosed);
  EXPECT_EQ(Send(adapter, TocCdb(false, 0), 804).Code(), kNoDiscTrayClosed);
}

TEST_F(EmulatedDriveTest, HungCommandEndsWhenCancelled) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  // The fault waits for its opcode and then fires once: other commands pass while it is armed, and
  // the next READ CD after the hang runs normally.
  adapter.Drive(0).HangNextCommand(0xBE);
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kGood) << "another opcode";
  const Answer hung = CancelHungRead(adapter);
  EXPECT_EQ(hung.srbStatus, SS_ABORTED);
  EXPECT_TRUE(hung.data.empty());
  EXPECT_EQ(Send(adapter, ReadCdCdb(0, 1), kFrameBytes).Code(), kGood) << "the hang was one";
}

TEST_F(EmulatedDriveTest, HungCommandRunsWhenTheFaultIsCleared) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  // Without an opcode the fault takes whichever command comes next.
  adapter.Drive(0).HangNextCommand();
  Answer held;
  std::thread worker([&] { held = Send(adapter, ReadCdCdb(5, 1), kFrameBytes); });
  // If the fault were cleared before the command reached it, the read would succeed without ever
  // being held and the test would prove nothing.
  adapter.Drive(0).WaitUntilHung();
  // Clearing the faults lets the held command go on to its normal result, where Cancel() would
  // abort it.
  adapter.Drive(0).ClearFaults();
  worker.join();
  EXPECT_EQ(held.Code(), kGood);
  EXPECT_EQ(held.data, ExpectedFrames(5, 1));
}

TEST_F(EmulatedDriveTest, SlowCommandCanBeCancelled) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  // Far longer than the test may run, so only a cancel can end the command.
  adapter.Drive(0).SetDelay(std::chrono::hours(1));
  std::atomic<bool> done = false;
  Answer slow;
  std::thread worker([&] {
    slow = Send(adapter, kTestUnitReady);
    done = true;
  });
  // A cancel that arrives before the command has started is ignored, so repeat it.
  while (!done) {
    adapter.Cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The answer is a plain object written by the worker, so it is read only after the join.
  worker.join();
  EXPECT_EQ(slow.srbStatus, SS_ABORTED);
}

TEST_F(EmulatedDriveTest, UnknownCommandsAreRefused) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  EXPECT_EQ(Send(adapter, {0x36, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Code(), kInvalidOpcode);
  // The 6-byte MODE SENSE is refused even for the capabilities page; the 10-byte form in
  // ReadSpeedCommands is the one that works.
  EXPECT_EQ(Send(adapter, {0x1A, 0, 0x2A, 0, 64, 0}, 64).Code(), kInvalidOpcode);
  // REQUEST SENSE is not needed, since each failed command already brings its sense bytes with it.
  EXPECT_EQ(Send(adapter, {0x03, 0, 0, 0, 18, 0}, 18).Code(), kInvalidOpcode);
}

// The speeds: 4x to 48x by GET PERFORMANCE (the fastest first) and the capabilities page,
// whose current speed follows SET CD SPEED (down to an offered one); other pages and
// performance types are refused.
TEST_F(EmulatedDriveTest, ReadSpeedCommands) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  const auto performance = Send(adapter, {0xAC, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0x03, 0}, 520);
  // An 8-byte header and one 16-byte descriptor for each of seven speeds. The request allows 32
  // descriptors, hence the buffer of 8 + 32 * 16 = 520.
  ASSERT_EQ(performance.data.size(), 8u + 7 * 16);
  // The read speed lies 8 bytes into a descriptor, in kB/s. Single speed is about 176.4, so 48x
  // gives 8467 and 4x gives 706.
  EXPECT_EQ(BigEndian32(&performance.data[8 + 8]), 8467u);
  EXPECT_EQ(BigEndian32(&performance.data[8 + 6 * 16 + 8]), 706u);
  const Bytes modeSense{0x5A, 0, 0x2A, 0, 0, 0, 0, 0, 40, 0};
  // The page follows an 8-byte mode header, and its current read speed is at offset 14.
  EXPECT_EQ(BigEndian16(&Send(adapter, modeSense, 40).data[8 + 14]), 8467);
  // Asks for 0x0500 = 1280 kB/s, which is not an offered speed, so the drive settles on 706, the
  // next one below.
  EXPECT_EQ(Send(adapter, {0xBB, 0, 0x05, 0x00, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}).Code(), kGood);
  EXPECT_EQ(BigEndian16(&Send(adapter, modeSense, 40).data[8 + 14]), 706);
  // The record keeps the speed as it was asked for, not the one the drive chose.
  EXPECT_EQ(adapter.Drive(0).SpeedsAsked(), std::vector<uint16_t>{0x0500});
  EXPECT_EQ(Send(adapter, {0x5A, 0, 0x01, 0, 0, 0, 0, 0, 40, 0}, 40).Code(), kInvalidField);
  EXPECT_EQ(Send(adapter, {0xAC, 0x10, 0, 0, 0, 0, 0, 0, 0, 32, 0x00, 0}, 520).Code(),
            kInvalidField);
}

TEST(EmulatedDriveMotorolaTest, BigEndianSamplesAreSwappedDataIsNot) {
  // The second argument stores the audio samples with their high byte first, as a MOTOROLA sheet
  // declares. The drive must still answer in the usual low-byte-first order.
  TestDiscImage disc({{false, 20, 0}, {true, 10, 0}}, true);
  EmulatedHostAdapter adapter({disc.cuePath()});
  Send(adapter, kTestUnitReady);
  EXPECT_EQ(Send(adapter, ReadCdCdb(3, 2), 2 * kFrameBytes).data, ExpectedFrames(3, 2));
  // Frame 22 lies in the data track, which starts at 20. Swapping its byte pairs would corrupt the
  // sector.
  EXPECT_EQ(Send(adapter, ReadCdCdb(22, 1, 0xF8), kFrameBytes).data, ExpectedFrames(22, 1));
}

TEST(EmulatedDriveSilenceTest, PregapIsSilenceOutsideTheFile) {
  TestDiscImage disc({{false, 20, 0}, {false, 10, 0}});
  const std::string cue = disc.WriteFile("gap.cue",
                                         "FILE disc.bin BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                                         "TRACK 02 AUDIO\nPREGAP 00:00:05\nINDEX 01 00:00:20\n");
  EmulatedHostAdapter adapter({cue});
  Send(adapter, kTestUnitReady);
  // Frames 18 to 26 of the disc: two from the end of track 1, five of silence that exist only in
  // the sheet, two from track 2.
  const Answer answer = Send(adapter, ReadCdCdb(18, 9), 9 * kFrameBytes);
  Bytes expected = ExpectedFrames(18, 2);
  expected.resize(expected.size() + 5 * kFrameBytes, 0);
  // Past the gap the disc runs 5 frames ahead of the file, so disc frames 25 and 26 are file
  // frames 20 and 21.
  const Bytes after = ExpectedFrames(20, 2);
  expected.insert(expected.end(), after.begin(), after.end());
  EXPECT_EQ(answer.data, expected);
}

TEST(EmulatedDriveIsoTest, UserDataOnlyImagesGiveWholeSectors) {
  TestDiscImage disc({ImageTrack{}});
  std::string sectors(3 * 2048, '\0');
  // i * 7 repeats every 256 bytes and would make all three sectors alike. Adding the sector number
  // tells them apart, so a read from the wrong sector is noticed.
  for (std::size_t i = 0; i < sectors.size(); ++i)
    sectors[i] = static_cast<char>(i * 7 + i / 2048);
  disc.WriteFile("iso.bin", sectors);
  const std::string cue = disc.WriteFile("iso.cue",
                                         "FILE iso.bin BINARY\nTRACK 01 MODE1/2048\n"
                                         "INDEX 01 00:00:00\n");
  EmulatedHostAdapter adapter({cue});
  Send(adapter, kTestUnitReady);
  const Answer user = Send(adapter, ReadCdCdb(1, 2, 0x10), 2 * 2048);
  EXPECT_EQ(user.data, Bytes(sectors.begin() + 2048, sectors.end()));
  const Answer raw = Send(adapter, ReadCdCdb(2, 1, 0xF8), kFrameBytes);
  ASSERT_EQ(raw.data.size(), kFrameBytes);
  // The drive makes up what the image lacks: 12 sync bytes, the address and the mode. Sector 2 is
  // at 2 + 150 = 152 frames, that is 00:02:02, and the last byte says Mode 1.
  const Bytes header{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                     0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x02, 0x02, 0x01};
  EXPECT_EQ(Bytes(raw.data.begin(), raw.data.begin() + 16), header);
  EXPECT_EQ(Bytes(raw.data.begin() + 16, raw.data.begin() + 16 + 2048),
            Bytes(sectors.begin() + 4096, sectors.end()));
}

TEST(EmulatedAdapterTest, IdentityAndDevices) {
  TestDiscImage one({ImageTrack{}});
  TestDiscImage two({{false, 30, 0}});
  EmulatedHostAdapter adapter({one.cuePath(), two.cuePath()});
  const AdapterIdentity identity = adapter.Identity();
  EXPECT_EQ(identity.managerId, "Velora");
  EXPECT_EQ(identity.identifier, "Emulated CD-ROM");
  // Each image becomes one target with a single unit, so target 2 and unit 1 do not exist.
  EXPECT_EQ(identity.maxTargets, 2);
  EXPECT_EQ(adapter.DeviceType(0, 0), 5);
  EXPECT_EQ(adapter.DeviceType(1, 0), 5);
  EXPECT_EQ(adapter.DeviceType(2, 0), kNoDevice);
  EXPECT_EQ(adapter.DeviceType(0, 1), kNoDevice);
  // Each target has an attention of its own to take before its table can be read.
  Send(adapter, kTestUnitReady, 0, 1);
  const Answer toc = Send(adapter, TocCdb(false, 0xAA), 804, 1);
  EXPECT_EQ(BigEndian32(&toc.data[8]), 30u) << "target 1 holds the second image";
  EXPECT_EQ(Send(adapter, kTestUnitReady, 0, 2).srbStatus, SS_NO_DEVICE);
}

TEST(EmulatedAdapterTest, FromTheEnvironment) {
  TestDiscImage one({{false, 40, 0}});
  TestDiscImage two({ImageTrack{}});
  {
    ScopedEnv images("VELORA_DISC_IMAGES", std::nullopt);
    EXPECT_TRUE(MakeEmulatedAdaptersFromEnvironment().empty());
  }
  {
    // A list of separators alone counts as no images, the same as the variable not being set.
    ScopedEnv images("VELORA_DISC_IMAGES", "::");
    EXPECT_TRUE(MakeEmulatedAdaptersFromEnvironment().empty());
  }
  // The empty entries at the ends and in the middle are skipped and take no drive number, so the
  // second image is drive 1.
  ScopedEnv images("VELORA_DISC_IMAGES", ":" + one.cuePath() + "::" + two.cuePath() + ":");
  // Each entry is a drive number, a colon and a fault. Four of them are bad: one without a drive,
  // an unknown fault, a drive that is not there and an opcode that is not hexadecimal. Each is
  // reported and skipped while the others still apply.
  ScopedEnv faults("VELORA_DISC_FAULTS",
                   "0:unreadable=10-12,x,0:bogus=1,5:slow=1,1:remove-after-reads=1,0:hang=ZZ");
  ::testing::internal::CaptureStderr();
  const HostAdapterList adapters = MakeEmulatedAdaptersFromEnvironment();
  const std::string notes = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(adapters.size(), 1u);
  HostAdapter* adapter = adapters.front().get();
  EXPECT_EQ(adapter->Identity().maxTargets, 2);
  for (const char* ignored : {"'x'", "'0:bogus=1'", "'5:slow=1'", "'0:hang=ZZ'"}) {
    EXPECT_NE(notes.find(ignored), std::string::npos) << ignored;
  }
  EXPECT_EQ(notes.find("unreadable"), std::string::npos);
  Send(*adapter, kTestUnitReady);
  EXPECT_EQ(Send(*adapter, ReadCdCdb(11, 1), kFrameBytes).Code(), kReadError);
  EXPECT_EQ(Send(*adapter, ReadCdCdb(13, 1), kFrameBytes).Code(), kGood);
  Send(*adapter, kTestUnitReady, 0, 1);
  // The one read the fault allows succeeds; the disc is gone right after it.
  EXPECT_EQ(Send(*adapter, ReadCdCdb(0, 1), kFrameBytes, 1).Code(), kGood);
  EXPECT_EQ(Send(*adapter, kTestUnitReady, 0, 1).Code(), kNoDiscTrayClosed);
}

// The target count is a byte: images past what one adapter can hold go to the next, and the
// faults number the drives across adapters as the images stand in the list.
TEST(EmulatedAdapterTest, MoreImagesThanTargetsFillFurtherAdapters) {
  TestDiscImage disc({ImageTrack{}});
  std::string list;
  for (int i = 0; i < 300; ++i)
    list += disc.cuePath() + ":";
  ScopedEnv images("VELORA_DISC_IMAGES", list);
  // Drives count from 0 across the adapters. The first holds 0 to 254, so drive 256 is target 1 of
  // the second.
  ScopedEnv faults("VELORA_DISC_FAULTS", "256:remove");
  const HostAdapterList adapters = MakeEmulatedAdaptersFromEnvironment();
  ASSERT_EQ(adapters.size(), 2u);
  EXPECT_EQ(adapters[0]->Identity().maxTargets, 255);
  EXPECT_EQ(adapters[1]->Identity().maxTargets, 45);
  EXPECT_EQ(adapters[0]->DeviceType(254, 0), DTYPE_CDROM);
  EXPECT_EQ(adapters[1]->DeviceType(44, 0), DTYPE_CDROM);
  EXPECT_EQ(adapters[1]->DeviceType(45, 0), kNoDevice);
  // The same target on the first adapter keeps its disc, which shows that the fault's number was
  // not cut down to a byte or applied to each adapter.
  EXPECT_EQ(Send(*adapters[0], kTestUnitReady, 0, 1).Code(), kUnitAttention);
  EXPECT_EQ(Send(*adapters[1], kTestUnitReady, 0, 1).Code(), kNoDiscTrayClosed);
}

TEST(DriveFaultsTest, HangAndRemoveFromText) {
  TestDiscImage disc({ImageTrack{}});
  EmulatedHostAdapter adapter({disc.cuePath()});
  // The opcode is read as hexadecimal in either case, so "be" is READ CD, the command
  // CancelHungRead() sends.
  ApplyDriveFaults("0:hang=be", {&adapter});
  const Answer hung = CancelHungRead(adapter);
  EXPECT_EQ(hung.srbStatus, SS_ABORTED);
  ApplyDriveFaults("0:remove", {&adapter});
  EXPECT_EQ(Send(adapter, kTestUnitReady).Code(), kNoDiscTrayClosed);
}

// READ SUB-CHANNEL gives the sheet's CATALOG and each track's ISRC, valid where the sheet has
// them; formats it does not know and tracks the disc lacks are refused.
TEST(EmulatedSubChannelTest, CodesOfTheSheet) {
  TestDiscImage disc({ImageTrack{}});
  const std::string cue = disc.WriteFile(
      "codes.cue", "CATALOG 0724384260927\nFILE \"" + disc.binPath() +
                       "\" BINARY\nTRACK 01 AUDIO\nISRC GBAYE0601498\nINDEX 01 00:00:00\n"
                       "TRACK 02 AUDIO\nINDEX 01 00:00:40\n");
  // Target 0 has the sheet with codes; target 1 has the plain sheet, for the case of no catalog
  // number.
  EmulatedHostAdapter adapter({cue, disc.cuePath()});
  const auto subChannel = [&](uint8_t subQ, uint8_t format, uint8_t track, uint8_t target = 0) {
    // Takes the attention of whichever target is asked; on later calls it changes nothing.
    Send(adapter, kTestUnitReady, 0, target);
    return Send(adapter, {0x42, 0, subQ, format, 0, 0, track, 0, 24, 0}, 24, target);
  };
  const auto code = [](const Answer& a) {
    // The code starts after the valid flag in byte 8. The 13 characters fit a catalog number; an
    // ISRC has 12, so its test cuts the last one off.
    return std::string(a.data.begin() + 9, a.data.begin() + 22);
  };
  const Answer catalog = subChannel(0x40, 0x02, 0);
  ASSERT_EQ(catalog.Code(), kGood);
  ASSERT_EQ(catalog.data.size(), 24u);
  // The header's length of 20 counts what follows its 4 bytes. Then come the format and, in byte
  // 8, the top bit that marks the catalog number as present.
  EXPECT_EQ(Bytes(catalog.data.begin(), catalog.data.begin() + 9),
            (Bytes{0, 0x15, 0, 20, 0x02, 0, 0, 0, 0x80}));
  EXPECT_EQ(code(catalog), "0724384260927");
  const Answer isrc = subChannel(0x40, 0x03, 1);
  ASSERT_EQ(isrc.Code(), kGood);
  EXPECT_EQ(Bytes(isrc.data.begin() + 4, isrc.data.begin() + 9), (Bytes{0x03, 0x30, 1, 0, 0x80}));
  EXPECT_EQ(code(isrc).substr(0, 12), "GBAYE0601498");
  // A missing code is not an error: the command succeeds and only the valid flag is clear.
  const Answer none = subChannel(0x40, 0x03, 2);
  ASSERT_EQ(none.Code(), kGood);
  EXPECT_EQ(none.data[8], 0) << "track 2 has no ISRC";
  EXPECT_EQ(subChannel(0x40, 0x03, 3).Code(), kInvalidField) << "no track 3";
  EXPECT_EQ(subChannel(0x40, 0x01, 0).Code(), kInvalidField) << "current position";
  EXPECT_EQ(subChannel(0x00, 0x02, 0).data, (Bytes{0, 0x15, 0, 0})) << "SubQ off: the header";
  EXPECT_EQ(subChannel(0x40, 0x02, 0, 1).data[8], 0) << "a sheet without CATALOG";
}

// READ CD with C2 error pointers: 294 bytes after each frame, clear for a frame read right,
// set for a flaky frame's first read and for every read of a C2 error; a drive with no-c2
// refuses them and its capabilities page says so.
TEST_F(EmulatedDriveTest, C2PointersAfterEachFrame) {
  EmulatedHostAdapter& adapter = ReadyAdapter();
  const Bytes modeSense{0x5A, 0, 0x2A, 0, 0, 0, 0, 0, 40, 0};
  // This bit of the capabilities page announces C2 pointers. The checked access makes a short
  // answer fail the test instead of reading past its end.
  EXPECT_EQ(Send(adapter, modeSense, 40).data.at(8 + 5) & 0x10, 0x10);
  // One bit for each of the 2352 bytes of a frame: 2352 / 8 = 294.
  constexpr std::size_t kC2 = 294;
  // Pointers follow their own frame instead of being gathered at the end, so frame i starts at i *
  // 2646.
  constexpr std::size_t kStride = kFrameBytes + kC2;
  const auto frame = [&](const Answer& a, int i) {
    return Bytes(a.data.begin() + i * kStride, a.data.begin() + i * kStride + kFrameBytes);
  };
  const auto pointers = [&](const Answer& a, int i) {
    return Bytes(a.data.begin() + i * kStride + kFrameBytes, a.data.begin() + (i + 1) * kStride);
  };
  const Answer clean = Send(adapter, ReadCdCdb(50, 2, 0x1A), 2 * kStride);
  ASSERT_EQ(clean.Code(), kGood);
  ASSERT_EQ(clean.data.size(), 2 * kStride);
  EXPECT_EQ(frame(clean, 0), ExpectedFrames(50, 1));
  EXPECT_EQ(frame(clean, 1), ExpectedFrames(51, 1));
  EXPECT_EQ(pointers(clean, 0), Bytes(kC2, 0));
  EXPECT_EQ(pointers(clean, 1), Bytes(kC2, 0));

  Bytes spoiledPointers(kC2, 0);
  std::fill_n(spoiledPointers.begin(), 8, 0xFF);  // the first 64 bytes read wrong
  // Applied only after the reads above, so the next read of frame 51 is its first under the fault.
  ApplyDriveFaults("0:flaky=51,0:c2=60", {&adapter});
  const Answer first = Send(adapter, ReadCdCdb(50, 2, 0x1A), 2 * kStride);
  EXPECT_EQ(pointers(first, 0), Bytes(kC2, 0));
  EXPECT_NE(frame(first, 1), ExpectedFrames(51, 1));
  EXPECT_EQ(pointers(first, 1), spoiledPointers);
  const Answer again = Send(adapter, ReadCdCdb(50, 2, 0x1A), 2 * kStride);
  // The flaky frame comes right on its second read and its pointers clear with it, so a repeated
  // read can repair it.
  EXPECT_EQ(frame(again, 1), ExpectedFrames(51, 1));
  EXPECT_EQ(pointers(again, 1), Bytes(kC2, 0));
  const Answer bad = Send(adapter, ReadCdCdb(60, 1, 0x1A), kStride);
  const Answer badAgain = Send(adapter, ReadCdCdb(60, 1, 0x1A), kStride);
  EXPECT_NE(frame(bad, 0), ExpectedFrames(60, 1));
  EXPECT_NE(frame(badAgain, 0), frame(bad, 0)) << "each read of a C2 error differs";
  EXPECT_EQ(pointers(bad, 0), spoiledPointers);
  EXPECT_EQ(pointers(badAgain, 0), spoiledPointers);
  // Without pointers the bad bytes arrive with nothing in the data to mark them.
  EXPECT_NE(Send(adapter, ReadCdCdb(60, 1), kFrameBytes).data, ExpectedFrames(60, 1))
      << "read wrong without C2 error pointers too";

  ApplyDriveFaults("0:no-c2", {&adapter});
  EXPECT_EQ(Send(adapter, modeSense, 40).data.at(8 + 5) & 0x10, 0);
  EXPECT_EQ(Send(adapter, ReadCdCdb(50, 1, 0x1A), kStride).Code(), kInvalidField);
  // Clearing the faults brings back C2 support as well as frame 60, so the read refused above for
  // lack of it now succeeds with 294 zero bytes after the frame.
  adapter.Drive(0).ClearFaults();
  Bytes cleared = ExpectedFrames(60, 1);
  cleared.resize(kStride, 0);
  EXPECT_EQ(Send(adapter, ReadCdCdb(60, 1, 0x1A), kStride).data, cleared);
}

}  // namespace
