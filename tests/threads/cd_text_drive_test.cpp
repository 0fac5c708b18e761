// The CD-Text of a disc image: the emulated drive builds it from the CUE sheet's TITLE and
// PERFORMER lines, and TCdRom reads it back through the ASPI layer, its worker thread and
// READ TOC format 5.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cdrom/cd_rom.h"
#include "platform/emulated/emulated_drive.h"
#include "tests/support/cd_text_packs.h"
#include "tests/support/disc_image.h"
#include "tests/support/titled_sheet.h"

using Bytes = std::vector<uint8_t>;

namespace {

class CdTextDriveTest : public ::testing::Test {
 protected:
  void TearDown() override {
    drive.reset();
    aspi::InstallHostAdapters({});
  }

  // The image in an emulated drive, selected, its disc ready.
  void Load(const std::string& cuePath) {
    auto adapter = std::make_unique<emulated::EmulatedHostAdapter>(std::vector{cuePath});
    aspi::HostAdapterList adapters;
    adapters.push_back(std::move(adapter));
    aspi::InstallHostAdapters(std::move(adapters));
    drive = std::make_unique<TCdRom>();
    drive->SelectDevice({0, 0, 0});
    drive->TestUnitReady();  // the unit attention of the loaded disc
    ASSERT_TRUE(drive->TestUnitReady()) << ASPIErrorText[drive->FLastError];
  }

  TCdText ReadBack() {
    TCdText text;
    EXPECT_TRUE(drive->ReadCdText(text)) << ASPIErrorText[drive->FLastError];
    return text;
  }

  std::unique_ptr<TCdRom> drive;
};

// A UTF-8 sheet's "é" and a Latin-1 sheet's byte E9 both arrive as UTF-8; a character beyond
// ISO 8859-1 becomes '?'. The data track has its title too: CD-Text numbers the disc's tracks.
TEST_F(CdTextDriveTest, SheetTextsReadBackThroughTheDrive) {
  const TestDiscImage image({{false, 75}, {false, 75}, {false, 75}, {true, 75}});
  Load(WriteTitledSheet(image, "TITLE \"Velora Demo Disc\"\nPERFORMER \"Velora\"\n",
                        {"TITLE \"Caf\xC3\xA9 au lait\"\nPERFORMER \"Ann\"\n",
                         "TITLE \"Snow \xE2\x98\x83 man\"\nPERFORMER \"Ann\"\n",
                         "TITLE \"R\xE9sum\xE9\"\nPERFORMER \"Bob\"\n", "TITLE Data\n"}));
  const TCdText text = ReadBack();
  EXPECT_EQ(text.Titles[0], "Velora Demo Disc");
  EXPECT_EQ(text.Performers[0], "Velora");
  EXPECT_EQ(text.Titles[1], "Caf\xC3\xA9 au lait");
  EXPECT_EQ(text.Titles[2], "Snow ? man");
  EXPECT_EQ(text.Titles[3], "R\xC3\xA9sum\xC3\xA9");
  EXPECT_EQ(text.Titles[4], "Data");
  EXPECT_EQ(text.Performers[1], "Ann");
  EXPECT_EQ(text.Performers[2], "Ann");
  EXPECT_EQ(text.Performers[3], "Bob");
  EXPECT_EQ(text.Performers[4], "");
  EXPECT_EQ(text.Titles[5], "");
}

// A sheet with performers only still has CD-Text.
TEST_F(CdTextDriveTest, PerformersAlone) {
  const TestDiscImage image({{false, 75}, {false, 75}});
  Load(WriteTitledSheet(image, "", {"", "PERFORMER \"Two\"\n"}));
  const TCdText text = ReadBack();
  EXPECT_EQ(text.Performers[2], "Two");
  EXPECT_EQ(text.Titles[2], "");
}

// Without any text the drive refuses as drives without CD-Text do; the disc stays readable.
TEST_F(CdTextDriveTest, NoTextsIsIllegalRequest) {
  const TestDiscImage image({{false, 75}, {false, 75}});
  Load(WriteTitledSheet(image, "REM no titles\nTITLE \"\"\n", {}));
  TCdText text;
  text.Titles[1] = "left from before";
  EXPECT_FALSE(drive->ReadCdText(text));
  EXPECT_EQ(drive->FLastError, Err_SenseIllegalRequest);
  EXPECT_EQ(drive->FSense[12], 0x24) << "invalid field in CDB";
  EXPECT_EQ(text.Titles[1], "");
  TTocData toc;
  EXPECT_TRUE(drive->ReadTOC(false, 0, toc)) << ASPIErrorText[drive->FLastError];
  EXPECT_EQ(toc.Count, 3);
}

// One title longer than a text may be is cut to 160 characters; 99 long titles, which no
// block could hold, are all cut to one length that fits, so every track keeps the start of
// its title.
TEST_F(CdTextDriveTest, LongTitlesAreCut) {
  const TestDiscImage one({{false, 75}});
  Load(WriteTitledSheet(one, "", {"TITLE \"" + std::string(300, 'x') + "\"\n"}));
  EXPECT_EQ(ReadBack().Titles[1], std::string(160, 'x'));
  TearDown();

  const TestDiscImage many(std::vector<ImageTrack>(99, ImageTrack{false, 1}));
  std::vector<std::string> lines;
  std::vector<std::string> titles;
  for (int track = 1; track <= 99; ++track) {
    titles.push_back("Track " + std::to_string(track) + " " + std::string(200, 'y'));
    lines.push_back("TITLE \"" + titles.back() + "\"\n");
  }
  Load(WriteTitledSheet(many, "TITLE \"" + std::string(200, 'd') + "\"\n", lines));
  const TCdText text = ReadBack();
  const std::size_t length = text.Titles[0].size();
  EXPECT_GE(length, 20u) << "cut further than the block needs";
  EXPECT_LT(length, 160u);
  EXPECT_EQ(text.Titles[0], std::string(length, 'd'));
  for (int track = 1; track <= 99; ++track)
    EXPECT_EQ(text.Titles[track], titles[track - 1].substr(0, length)) << "track " << track;
}

// The reply as bytes: a short allocation length gets the header's start only, with the whole
// reply's length in it; the whole reply is made of packs whose CRCs check out here.
TEST(CdTextReplyTest, AllocationLengthIsHonouredAndEveryCrcHolds) {
  const TestDiscImage image({{false, 75}, {false, 75}});
  emulated::EmulatedHostAdapter adapter(
      {WriteTitledSheet(image, "TITLE \"Disc\"\n", {"TITLE \"One\"\n"})});
  const auto send = [&](uint16_t allocation, uint32_t buffer) {
    aspi::ScsiCommand command;
    const uint8_t cdb[10] = {0x43,
                             0,
                             5,
                             0,
                             0,
                             0,
                             0,
                             static_cast<uint8_t>(allocation >> 8),
                             static_cast<uint8_t>(allocation),
                             0};
    std::copy(std::begin(cdb), std::end(cdb), command.cdb);
    command.cdbLength = 10;
    Bytes data(buffer, 0xEE);
    command.dataIn = true;
    command.data = data.data();
    command.dataLength = buffer;
    adapter.Execute(command);
    EXPECT_EQ(command.srbStatus, aspi::SS_COMP);
    data.resize(command.transferred);
    return data;
  };
  aspi::ScsiCommand testUnitReady;  // all zero; takes the unit attention of the loaded disc
  adapter.Execute(testUnitReady);
  const Bytes start = send(3, 100);
  ASSERT_EQ(start.size(), 3u);
  const Bytes whole = send(1000, 1000);
  ASSERT_GE(whole.size(), 4u);
  EXPECT_EQ(start, Bytes(whole.begin(), whole.begin() + 3));
  EXPECT_EQ(whole.size(), ((whole[0] << 8) | whole[1]) + 2u);
  ASSERT_EQ((whole.size() - 4) % 18, 0u);
  for (std::size_t at = 4; at < whole.size(); at += 18) {
    EXPECT_TRUE(TestPackCrcHolds(&whole[at])) << "pack " << (at - 4) / 18;
    EXPECT_EQ(whole[at + 2], (at - 4) / 18) << "sequence number";
  }
}

}  // namespace
