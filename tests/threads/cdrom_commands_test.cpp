// The CDBs the drive sends, byte for byte, and how it decodes the replies.
#include <gtest/gtest.h>

#include <cstring>

#include "cdrom/cd_rom.h"
#include "platform/scsi/byte_order.h"
#include "tests/support/cd_text_packs.h"
#include "tests/support/fake_drive_fixture.h"

using namespace aspi;
using namespace scsi;
using namespace std::string_view_literals;
using Bytes = std::vector<uint8_t>;

namespace {

using CdbTest = FakeDriveTest;

// READ CD carries the frame address and count big-endian: 1000 is 0x03E8 in bytes 2 to 5, 16 is
// 0x10 in byte 8, and the buffer is 16 frames of 2352 bytes, 37632. In START STOP UNIT the first
// argument sets bit 0 of byte 4, which turns 0x02 into 0x03. READ TOC asks for 0x0324 = 804 bytes,
// a 4-byte header and 100 descriptors of 8. Comparing the whole list also proves that no call
// sends an extra command.
TEST_F(CdbTest, CommandsOnLogicalUnitZero) {
  std::vector<uint8_t> audio(37632);
  TTocData toc;
  fake->ClearCommands();
  drive->ReadCD(1000, 16, audio.data(), 37632);
  drive->StartStopUnit(false, true, true);
  drive->StartStopUnit(true, true, true);
  drive->ReadTOC(false, 0, toc);
  drive->TestUnitReady();
  drive->LockUnlockCache(false, 0, 0);
  EXPECT_EQ(Cdbs(), (std::vector<Bytes>{
                        {0xBE, 0, 0, 0, 0x03, 0xE8, 0, 0, 0x10, 0x18, 0, 0},
                        {0x1B, 0x01, 0, 0, 0x02, 0},
                        {0x1B, 0x01, 0, 0, 0x03, 0},
                        {0x43, 0, 0, 0, 0, 0, 0, 0x03, 0x24, 0},
                        {0, 0, 0, 0, 0, 0},
                        {0x36, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                    }));
  // The indexes follow the order of the calls above: 0 is READ CD, 1 the first START STOP UNIT and
  // 3 READ TOC. A call added in between shifts them.
  const auto commands = fake->Commands();
  EXPECT_TRUE(commands[0].dataIn);
  EXPECT_EQ(commands[0].dataLength, 37632u);
  EXPECT_EQ(commands[3].dataLength, 804u);
  EXPECT_FALSE(commands[1].dataIn);
  EXPECT_EQ(commands[1].dataLength, 0u);
}

// The MSF flag is bit 1 of byte 1 and the start track goes in byte 6; the allocation stays 804
// bytes whatever the start track.
TEST_F(CdbTest, MsfTocAndStartTrack) {
  TTocData toc;
  fake->ClearCommands();
  drive->ReadTOC(true, 5, toc);
  EXPECT_EQ(Cdbs()[0], (Bytes{0x43, 0x02, 0, 0, 0, 0, 5, 0x03, 0x24, 0}));
}

// The logical unit sits in the top three bits of byte 1, so unit 1 gives 1 << 5 = 0x20, and the
// mask 0xE0 leaves out the flags a command keeps in the lower bits. One command of each kind is
// sent, because each CDB is built with its own byte 1.
TEST_F(CdbTest, LogicalUnitOneSetsBitFiveOfByteOne) {
  InstallCdRoms({{2, 1}});
  std::vector<uint8_t> audio(2352);
  TTocData toc;
  TInquiryData inquiry;
  fake->ClearCommands();
  drive->Inquiry(inquiry, {0, 2, 1});
  drive->TestUnitReady();
  drive->ReadTOC(false, 0, toc);
  drive->ReadCD(0, 1, audio.data(), 2352);
  drive->StartStopUnit(false, false, false);
  drive->LockMedium(true);
  drive->LockUnlockCache(true, 0, 0);
  const auto commands = fake->Commands();
  // Must hold before the list is indexed up to 6. The medium lock counts among the seven because
  // it changes the state; a LockMedium call that changed nothing would send no command.
  ASSERT_EQ(commands.size(), 7u);
  for (const auto& command : commands) {
    EXPECT_EQ(command.cdb[1] & 0xE0, 0x20) << "opcode " << int(command.cdb[0]);
    EXPECT_EQ(command.target, 2);
    EXPECT_EQ(command.lun, 1);
  }
  EXPECT_EQ(commands[0].cdb, (Bytes{0x12, 0x20, 0, 0, 100, 0}));
  // The unit's 0x20 and the lock flag 0x02 share the byte, so neither may overwrite the other.
  EXPECT_EQ(commands[6].cdb[1], 0x22);
}

// The drive starts unlocked, so the first unlock sends nothing, and of the two locks that follow
// just the first reaches the drive.
TEST_F(CdbTest, MediumLockIsSentOnlyOnChange) {
  fake->ClearCommands();
  drive->LockMedium(false);
  EXPECT_TRUE(Cdbs().empty());
  drive->LockMedium(true);
  drive->LockMedium(true);
  EXPECT_EQ(Cdbs(), (std::vector<Bytes>{{0x1E, 0, 0, 0, 1, 0}}));
  EXPECT_TRUE(drive->FMediumLocked);
}

// FMediumLocked holds what was last asked for, not what the drive confirmed: it turns true
// although the command ends in a check condition.
TEST_F(CdbTest, FailedLockStillRecordsTheWish) {
  fake->SetResponder([](ScsiCommand& c) { AnswerCheckCondition(c, 5, 0x20, 0); });
  drive->LockMedium(true);
  EXPECT_TRUE(drive->FMediumLocked);
}

// Order matters here: the medium and the cache of the old drive are released while it is still the
// one addressed, and the new one gets its INQUIRY after that. Switching first would leave the old
// disc locked in. More commands may follow the third, hence the check for at least three.
TEST_F(CdbTest, SelectingAnotherDeviceReleasesTheOldOne) {
  InstallCdRoms({{0, 0}, {1, 0}});
  drive->LockMedium(true);
  fake->ClearCommands();
  drive->SelectDevice({0, 1, 0});
  const auto commands = fake->Commands();
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands[0].cdb, (Bytes{0x1E, 0, 0, 0, 0, 0}));
  EXPECT_EQ(commands[0].target, 0);
  EXPECT_EQ(commands[1].cdb[0], 0x36);
  EXPECT_EQ(commands[1].target, 0);
  EXPECT_EQ(commands[2].cdb[0], 0x12);
  EXPECT_EQ(commands[2].target, 1);
  // The lock is not carried over to the new drive; a flag left true would make the next
  // LockMedium(true) look like no change.
  EXPECT_FALSE(drive->FMediumLocked);
  EXPECT_EQ(drive->FDeviceType, 5);
}

// The buffer starts as 0x77 and the responder supplies no data, so the zeros can come from ReadCD
// alone. After a failed read the caller finds silence there, not the samples of an earlier read.
TEST_F(CdbTest, ReadCdClearsTheBufferBeforeReading) {
  std::vector<uint8_t> audio(2352, 0x77);
  fake->SetResponder([](ScsiCommand& c) { AnswerCheckCondition(c, 3, 0x11, 0); });
  EXPECT_FALSE(drive->ReadCD(0, 1, audio.data(), 2352));
  EXPECT_EQ(drive->FLastError, Err_SenseMediumError);
  for (uint8_t byte : audio)
    ASSERT_EQ(byte, 0);
}

// A READ TOC reply with the given data length field and descriptors.
Bytes TocReply(uint16_t dataLength, int first, int last, const std::vector<Bytes>& descriptors) {
  // The length is a parameter, not computed from the descriptors, so that a test can make the two
  // disagree. A consistent reply has 2 + 8 * n, since the field does not count its own two bytes:
  // three descriptors give 26.
  Bytes reply(4);
  PutBigEndian16(reply.data(), dataLength);
  reply[2] = static_cast<uint8_t>(first);
  reply[3] = static_cast<uint8_t>(last);
  for (const auto& d : descriptors)
    reply.insert(reply.end(), d.begin(), d.end());
  return reply;
}

// Eight bytes: ADR in the high and control in the low half of byte 1, the track in byte 2, the
// address big-endian in bytes 4 to 7. The others stay zero.
Bytes Descriptor(uint8_t adrControl, uint8_t track, uint32_t address) {
  Bytes d(8);
  d[1] = adrControl;
  d[2] = track;
  PutBigEndian32(&d[4], address);
  return d;
}

using TocTest = FakeDriveTest;

// The largest table: 99 tracks and the lead-out, numbered 0xAA, make 4 + 100 * 8 = 804 bytes, just
// what ReadTOC asks for. Count includes the lead-out, and entries are indexed from 0, so track 99
// is at 98 and the lead-out at 99.
TEST_F(TocTest, NinetyNineTracksFillEveryEntry) {
  std::vector<Bytes> descriptors;
  for (int t = 1; t <= 99; ++t)
    descriptors.push_back(Descriptor(0x10, uint8_t(t), t * 1000));
  descriptors.push_back(Descriptor(0x10, 0xAA, 100000));
  const Bytes reply = TocReply(2 + 8 * 100, 1, 99, descriptors);
  ASSERT_EQ(reply.size(), 804u);
  fake->SetResponder([reply](ScsiCommand& c) { AnswerData(c, reply); });
  TTocData toc;
  ASSERT_TRUE(drive->ReadTOC(false, 0, toc));
  EXPECT_EQ(toc.FirstTrack, 1);
  EXPECT_EQ(toc.LastTrack, 99);
  EXPECT_EQ(toc.Count, 100);
  EXPECT_EQ(toc.Entries[98].TrackNumber, 99);
  EXPECT_EQ(toc.Entries[98].Address, 99000u);
  EXPECT_EQ(toc.Entries[99].TrackNumber, 0xAA);
  EXPECT_EQ(toc.Entries[99].Address, 100000u);
}

// 0x5F is ADR 5 with all four control bits set; 0x24 is ADR 2 with control 4, the data track bit
// alone. Addresses are stored as the 32-bit number sent, even in MSF form, with no conversion to
// frames.
TEST_F(TocTest, DescriptorFieldsAndAdrCap) {
  const Bytes reply = TocReply(2 + 8 * 3, 1, 2,
                               {Descriptor(0x5F, 1, 0), Descriptor(0x24, 2, 0x00123456),
                                Descriptor(0x10, 0xAA, 0x01020304)});
  fake->SetResponder([reply](ScsiCommand& c) { AnswerData(c, reply); });
  TTocData toc;
  ASSERT_TRUE(drive->ReadTOC(true, 0, toc));
  EXPECT_TRUE(toc.MSF);
  ASSERT_EQ(toc.Count, 3);
  const TTocEntry& first = toc.Entries[0];
  EXPECT_EQ(first.Adr, 4);  // ADR 5 is stored as 4
  EXPECT_TRUE(first.PreEmphasis && first.CopyPermitted && first.DataTrack && first.FourChannel);
  const TTocEntry& second = toc.Entries[1];
  EXPECT_EQ(second.Adr, 2);
  EXPECT_TRUE(second.DataTrack);
  EXPECT_FALSE(second.PreEmphasis || second.CopyPermitted || second.FourChannel);
  EXPECT_EQ(second.Address, 0x00123456u);
  EXPECT_EQ(toc.Entries[2].Address, 0x01020304u);
}

// A data length field as the drive reports it, and the number of entries ReadTOC must make of it.
struct LengthCase {
  uint16_t dataLength;
  int count;
};

class TocLengthTest : public FakeDriveTest, public ::testing::WithParamInterface<LengthCase> {};

// The reply holds a single descriptor whatever its length field claims, so Count is seen to come
// from the field: 17 gives (17 - 2) / 8 = 1, and 810 would give 101 but is held to 100. For 0 and
// 1, taking off the 2 must not wrap round to a huge count. An empty table still counts as a
// successful read.
TEST_P(TocLengthTest, CountFollowsTheDataLength) {
  const Bytes reply = TocReply(GetParam().dataLength, 1, 1, {Descriptor(0x10, 1, 0)});
  fake->SetResponder([reply](ScsiCommand& c) { AnswerData(c, reply); });
  TTocData toc;
  EXPECT_TRUE(drive->ReadTOC(false, 0, toc));
  EXPECT_EQ(toc.Count, GetParam().count);
}

// Lengths below 10 hold no whole descriptor; above 802 the reply cannot hold more than 100.
INSTANTIATE_TEST_SUITE_P(Table, TocLengthTest,
                         ::testing::Values(LengthCase{0, 0}, LengthCase{1, 0}, LengthCase{2, 0},
                                           LengthCase{9, 0}, LengthCase{10, 1}, LengthCase{17, 1},
                                           LengthCase{802, 100}, LengthCase{810, 100},
                                           LengthCase{0xFFFF, 100}),
                         [](const auto& test) {
                           // The length makes each name unique, which gtest requires within a
                           // suite; two cases of the same length would clash.
                           return "DataLength" + std::to_string(test.param.dataLength);
                         });

// The table is filled once, then read again with a failure. Count, the track range and MSF are
// reset, MSF even though the failed call asked for it, while the old entries stay in place. Code
// that uses a table must therefore go by Count and not by what Entries holds.
TEST_F(TocTest, FailureKeepsEntriesButEmptiesTheTable) {
  const Bytes reply = TocReply(2 + 16, 1, 1, {Descriptor(0x10, 1, 0), Descriptor(0x10, 0xAA, 9)});
  fake->SetResponder([reply](ScsiCommand& c) { AnswerData(c, reply); });
  TTocData toc;
  ASSERT_TRUE(drive->ReadTOC(false, 0, toc));
  fake->SetResponder([](ScsiCommand& c) { AnswerCheckCondition(c, 2, 0x3A, 0); });
  EXPECT_FALSE(drive->ReadTOC(true, 0, toc));
  EXPECT_EQ(drive->FLastError, Err_SenseNotReady);
  EXPECT_EQ(toc.Count, 0);
  EXPECT_EQ(toc.FirstTrack, 0);
  EXPECT_EQ(toc.LastTrack, 0);
  EXPECT_FALSE(toc.MSF);
  EXPECT_EQ(toc.Entries[1].TrackNumber, 0xAA);
  EXPECT_EQ(toc.Entries[1].Address, 9u);
}

using CdTextCommandTest = FakeDriveTest;

// The header first, for the length; then exactly the whole reply, which is decoded.
TEST_F(CdTextCommandTest, HeaderFirstThenTheWholeReply) {
  // The sv suffix keeps the zeros inside the literal; as a plain C string it would end after
  // "Disc". The 12 text bytes are the disc's title, track 1's title and padding. One pack is 18
  // bytes, so the whole reply is 4 + 18 = 22, the allocation length of the second command.
  const Bytes reply = TestCdTextReply({TestPack(0x80, 0, 0, 0x00, "Disc\0One\0\0\0\0"sv)});
  fake->SetResponder([reply](ScsiCommand& c) { AnswerData(c, reply); });
  fake->ClearCommands();
  TCdText text;
  ASSERT_TRUE(drive->ReadCdText(text)) << ASPIErrorText[drive->FLastError];
  EXPECT_EQ(text.Titles[0], "Disc");
  EXPECT_EQ(text.Titles[1], "One");
  EXPECT_EQ(Cdbs(), (std::vector<Bytes>{{0x43, 0, 0x05, 0, 0, 0, 0, 0, 4, 0},
                                        {0x43, 0, 0x05, 0, 0, 0, 0, 0, 22, 0}}));
  const auto commands = fake->Commands();
  EXPECT_TRUE(commands[1].dataIn);
  EXPECT_EQ(commands[1].dataLength, 22u);
}

// A drive without CD-Text refuses the header: nothing more is asked. A header that claims
// more than eight blocks of 256 packs is read only that far, and the reply refused.
TEST_F(CdTextCommandTest, RefusalsAndClaimsBeyondEightBlocks) {
  fake->SetResponder([](ScsiCommand& c) { AnswerCheckCondition(c, 5, 0x24, 0); });
  fake->ClearCommands();
  TCdText text;
  EXPECT_FALSE(drive->ReadCdText(text));
  EXPECT_EQ(drive->FLastError, Err_SenseIllegalRequest);
  EXPECT_EQ(fake->Commands().size(), 1u);

  // The field 0xFFFF would mean 65537 bytes; the second command stops at 4 + 8 * 256 * 18 = 36868.
  const Bytes header{0xFF, 0xFF, 0, 0};
  fake->SetResponder([header](ScsiCommand& c) { AnswerData(c, header); });
  fake->ClearCommands();
  EXPECT_FALSE(drive->ReadCdText(text));
  // Both commands succeeded and the contents were refused, so a false result can come with
  // Err_None. Callers must look at the return value, not at FLastError alone.
  EXPECT_EQ(drive->FLastError, Err_None);
  ASSERT_EQ(fake->Commands().size(), 2u);
  EXPECT_EQ(fake->Commands()[1].dataLength, 4u + 8 * 256 * 18);
}

// Texts go in without a terminator at bytes 8, 16 and 32, and must fit 8, 16 and 4 characters or
// they run into the next field. Byte 4 is 91, the 96 bytes less the first five.
Bytes InquiryReply(const char* vendor, const char* product, const char* revision) {
  Bytes reply(96, 0);
  reply[0] = 0x05;
  reply[1] = 0x80;
  reply[2] = 0x05;
  reply[3] = 0x32;
  reply[4] = 91;
  reply[7] = 0x12;
  std::copy(vendor, vendor + std::strlen(vendor), reply.begin() + 8);
  std::copy(product, product + std::strlen(product), reply.begin() + 16);
  std::copy(revision, revision + std::strlen(revision), reply.begin() + 32);
  return reply;
}

using InquiryTest = FakeDriveTest;

TEST_F(InquiryTest, DecodesFieldsAndKeepsTrailingBlanks) {
  // Each text fills its field to the last byte, with no zero after it, so the decoder must stop at
  // the field's width.
  const Bytes reply = InquiryReply("HL-DT-ST", "DVD-RAM GH22NS50", "TN02");
  fake->SetResponder([reply](ScsiCommand& c) { AnswerData(c, reply); });
  TInquiryData data;
  ASSERT_TRUE(drive->Inquiry(data, {0, 0, 0}));
  EXPECT_EQ(data.DeviceType, 5);
  EXPECT_TRUE(data.Removable);
  EXPECT_EQ(data.AnsiVersion, 5);
  EXPECT_EQ(data.ResponseFormat, 2);
  EXPECT_TRUE(data.Aenc == false && data.TrmIop == false);
  EXPECT_TRUE(data.Sync && data.CmdQue);
  EXPECT_EQ(data.AdditionalLength, 91);
  EXPECT_EQ(data.VendorId, "HL-DT-ST");
  EXPECT_EQ(data.ProductId, "DVD-RAM GH22NS50");
  EXPECT_EQ(data.ProductRevision, "TN02");

  // Trailing blanks stay, but a control character ends the text: "CD\x01ROM" is read as "CD".
  const Bytes padded = InquiryReply("ACME    ", "CD\x01ROM", "1.0 ");
  fake->SetResponder([padded](ScsiCommand& c) { AnswerData(c, padded); });
  ASSERT_TRUE(drive->Inquiry(data, {0, 0, 0}));
  EXPECT_EQ(data.VendorId, "ACME    ");
  EXPECT_EQ(data.ProductId, "CD");
  EXPECT_EQ(data.ProductRevision, "1.0 ");
}

// The reply arrives together with a check condition of sense key 1. Inquiry returns true, yet the
// record is not decoded and keeps "OLD", so true alone does not mean that the record is fresh.
TEST_F(InquiryTest, RecoveredErrorLeavesTheRecordAlone) {
  TInquiryData data;
  data.VendorId = "OLD";
  fake->SetResponder([](ScsiCommand& c) {
    AnswerData(c, InquiryReply("NEW", "X", "1"));
    AnswerCheckCondition(c, 1, 0, 0);
  });
  EXPECT_TRUE(drive->Inquiry(data, {0, 0, 0}));
  EXPECT_EQ(drive->FLastError, Err_SenseRecoveredError);
  EXPECT_EQ(data.VendorId, "OLD");
}

// The address given to Inquiry holds for that one command; FTarget and FLun still name the
// selected drive afterwards.
TEST_F(InquiryTest, AsksAnotherAddressAndKeepsTheSelection) {
  InstallCdRoms({{0, 0}, {3, 2}});
  TInquiryData data;
  fake->ClearCommands();
  drive->Inquiry(data, {0, 3, 2});
  EXPECT_EQ(fake->Commands()[0].target, 3);
  EXPECT_EQ(fake->Commands()[0].lun, 2);
  EXPECT_EQ(drive->FTarget, 0);
  EXPECT_EQ(drive->FLun, 0);
}

using SpeedCommandTest = FakeDriveTest;

// SET CD SPEED asks for the read speed in bytes 2..3, writing left at its fastest; a drive
// that refuses reads on as it did, and says so.
TEST_F(SpeedCommandTest, SetCdSpeedBytesAndARefusal) {
  // 706 is 0x02C2, high byte first in bytes 2 and 3. The command has no data phase, so its
  // transfer length is 0.
  fake->ClearCommands();
  EXPECT_TRUE(drive->SetReadSpeed(706));
  EXPECT_TRUE(drive->SetReadSpeed(0xFFFF));
  EXPECT_EQ(Cdbs(), (std::vector<Bytes>{{0xBB, 0, 0x02, 0xC2, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0},
                                        {0xBB, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(fake->Commands()[0].dataLength, 0u);
  fake->SetResponder([](ScsiCommand& c) { AnswerCheckCondition(c, 5, 0x20, 0); });
  EXPECT_FALSE(drive->SetReadSpeed(1411));
  // The responder refuses whatever is sent, so neither source of speeds answers. The list stays
  // empty and QuietReadSpeed falls back to 706.
  TReadSpeeds speeds;
  EXPECT_FALSE(drive->ReadSpeeds(speeds));
  EXPECT_TRUE(speeds.Offered.empty());
  EXPECT_EQ(QuietReadSpeed(speeds), 706);
}

// GET PERFORMANCE's descriptors give the speeds, sorted and each once; the capabilities page
// the current one. Without GET PERFORMANCE the page's maximum is all there is.
TEST_F(SpeedCommandTest, SpeedsFromPerformanceAndTheCapabilitiesPage) {
  // An 8-byte header and three descriptors of 16 bytes, with the length field counting what
  // follows it: 56 - 4 = 52. The read speed is at offset 8 of a descriptor. The values 4234, 1411,
  // 4234 are out of order and hold a duplicate, so that both sorting and merging show.
  Bytes performance(8 + 3 * 16, 0);
  PutBigEndian32(&performance[0], static_cast<uint32_t>(performance.size() - 4));
  for (std::size_t i = 0; i < 3; ++i)
    PutBigEndian32(&performance[8 + 16 * i + 8], i == 0 ? 4234 : i == 1 ? 1411 : 4234);
  // The page follows an 8-byte mode header, hence the 8 added to each offset: the page code at 0,
  // the maximum speed at 8, the current one at 14.
  Bytes page(8 + 32, 0);
  page[8] = 0x2A;
  PutBigEndian16(&page[8 + 8], 7056);
  PutBigEndian16(&page[8 + 14], 1411);
  bool performanceAnswers = true;
  // Captured by reference, so clearing performanceAnswers further down changes the replies without
  // a new responder.
  fake->SetResponder([&](ScsiCommand& c) {
    if (c.cdb[0] == 0xAC && performanceAnswers) AnswerData(c, performance);
    if (c.cdb[0] == 0xAC && !performanceAnswers) AnswerCheckCondition(c, 5, 0x20, 0);
    if (c.cdb[0] == 0x5A) AnswerData(c, page);
  });
  fake->ClearCommands();
  TReadSpeeds speeds;
  ASSERT_TRUE(drive->ReadSpeeds(speeds));
  EXPECT_EQ(speeds.Offered, (std::vector<uint16_t>{1411, 4234}));
  EXPECT_EQ(speeds.Current, 1411);
  EXPECT_EQ(QuietReadSpeed(speeds), 1411);
  // GET PERFORMANCE leaves room for 32 descriptors in bytes 8 and 9 and names type 3 in byte 10.
  // MODE SENSE has the page code in byte 2 and allows 104 bytes.
  EXPECT_EQ(Cdbs()[0], (Bytes{0xAC, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0x03, 0}));
  EXPECT_EQ(Cdbs()[1], (Bytes{0x5A, 0, 0x2A, 0, 0, 0, 0, 0, 104, 0}));
  performanceAnswers = false;
  ASSERT_TRUE(drive->ReadSpeeds(speeds));
  // The page's maximum, 7056, is listed; its current speed of 1411 is not added to the list.
  EXPECT_EQ(speeds.Offered, std::vector<uint16_t>{7056});
}

// The capabilities page's byte 5 bit 4 tells C2 error pointers; a refused MODE SENSE none.
TEST_F(SpeedCommandTest, C2PointersFromTheCapabilitiesPage) {
  // The responder reads page and refuse by reference, so each edit below changes the next reply.
  Bytes page(8 + 32, 0);
  page[8] = 0x2A;
  bool refuse = false;
  fake->SetResponder([&](ScsiCommand& c) {
    if (refuse) AnswerCheckCondition(c, 5, 0x24, 0);
    if (!refuse) AnswerData(c, page);
  });
  EXPECT_FALSE(drive->OffersC2Pointers());
  page[8 + 5] = 0x10;
  EXPECT_TRUE(drive->OffersC2Pointers());
  page[8 + 5] = 0xEF;
  EXPECT_FALSE(drive->OffersC2Pointers()) << "every other bit of the byte";
  page[8 + 5] = 0x10;
  // The C2 bit is still set here, so the page code has to be checked as well: byte 5 of another
  // page means something else.
  page[8] = 0x0E;
  EXPECT_FALSE(drive->OffersC2Pointers()) << "another page";
  page[8] = 0x2A;
  refuse = true;
  EXPECT_FALSE(drive->OffersC2Pointers());
}

// READ CD with C2 error pointers asks for 294 bytes more a frame, in the CDB's selection and
// in the transfer.
TEST_F(CdbTest, ReadCdWithC2PointersGrowsTheTransfer) {
  // One bit for each of the 2352 bytes makes 2352 / 8 = 294. The selection byte grows from 0x18 to
  // 0x1A, and the transfer becomes 16 * 2646 = 42336 bytes. If just one of the two changed, the
  // drive would send a different amount than the buffer expects.
  std::vector<uint8_t> frames(16 * (2352 + 294));
  fake->ClearCommands();
  drive->ReadCD(1000, 16, frames.data(), static_cast<uint32_t>(frames.size()), true);
  const auto commands = fake->Commands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].cdb, (Bytes{0xBE, 0, 0, 0, 0x03, 0xE8, 0, 0, 0x10, 0x1A, 0, 0}));
  EXPECT_EQ(commands[0].dataLength, 16u * 2646u);
}

// READ SUB-CHANNEL with SubQ, the format and the track; the reply decoded (disc_codes.h).
TEST_F(CdbTest, SubChannelCodesOfTheDiscAndATrack) {
  // The fake echoes the format and track of the CDB, sets bit 7 of byte 8 to mark the code as
  // valid, and puts the code at byte 9. The length field is 20, the 24 bytes less the 4 of the
  // header. Format 2 asks for the catalogue number and format 3 for a track's ISRC, with the track
  // in byte 6.
  fake->SetResponder([](ScsiCommand& c) {
    Bytes reply(24, 0);
    reply[3] = 20;
    reply[4] = c.cdb[3];
    reply[6] = c.cdb[6];
    reply[8] = 0x80;
    const char* code = c.cdb[3] == 2 ? "0724384260927" : "GBAYE0601498";
    std::memcpy(&reply[9], code, std::strlen(code));
    AnswerData(c, reply);
  });
  fake->ClearCommands();
  EXPECT_EQ(drive->ReadCatalogNumber(), "0724384260927");
  EXPECT_EQ(drive->ReadIsrc(7), "GBAYE0601498");
  EXPECT_EQ(Cdbs(), (std::vector<Bytes>{{0x42, 0, 0x40, 0x02, 0, 0, 0, 0, 24, 0},
                                        {0x42, 0, 0x40, 0x03, 0, 0, 7, 0, 24, 0}}));
  fake->SetResponder([](ScsiCommand& c) { AnswerCheckCondition(c, 5, 0x20, 0); });
  EXPECT_EQ(drive->ReadCatalogNumber(), "") << "a drive without the command";
  EXPECT_EQ(drive->ReadIsrc(7), "");
}

}  // namespace
