// READ SUB-CHANNEL replies of the media catalogue number and a track's ISRC: a code comes out
// only from a whole reply of its format whose valid bit is set and whose code is in its form;
// every other reply gives none.
#include "cdrom/disc_codes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A reply as a drive sends it: header, format, track, valid bit, code.
Bytes Reply(uint8_t Format, uint8_t Track, bool Valid, const std::string& Code) {
  Bytes reply(24);
  reply[3] = 20;
  reply[4] = Format;
  reply[6] = Track;
  reply[8] = Valid ? 0x80 : 0;
  std::memcpy(&reply[9], Code.data(), std::min<std::size_t>(Code.size(), 15));
  return reply;
}

struct TCodeCase {
  const char* Name;
  Bytes Reply;
  std::size_t Length;  // of the reply as read
  std::string Expected;
};

TEST(DiscCodesTest, CatalogNumberOnlyFromAValidWholeReply) {
  const Bytes good = Reply(0x02, 0, true, "0724384260927");
  Bytes shortClaim = good;
  shortClaim[3] = 12;
  const TCodeCase cases[] = {
      {"valid", good, 24, "0724384260927"},
      {"valid bit off", Reply(0x02, 0, false, "0724384260927"), 24, ""},
      {"all zeros, as drives give for none", Reply(0x02, 0, true, "0000000000000"), 24, ""},
      {"a letter", Reply(0x02, 0, true, "07243842609A7"), 24, ""},
      {"twelve digits", Reply(0x02, 0, true, "072438426092"), 24, ""},
      {"another format", Reply(0x03, 0, true, "0724384260927"), 24, ""},
      {"shorter than the code", good, 20, ""},
      {"header claims less", shortClaim, 24, ""},
  };
  for (const TCodeCase& c : cases)
    EXPECT_EQ(DecodeCatalogNumber(c.Reply.data(), c.Length), c.Expected) << c.Name;
}

TEST(DiscCodesTest, IsrcOnlyFromAValidWholeReplyOfTheTrack) {
  const Bytes good = Reply(0x03, 5, true, "GBAYE0601498");
  const TCodeCase cases[] = {
      {"valid", good, 24, "GBAYE0601498"},
      {"digits in the registrant", Reply(0x03, 5, true, "US7Q90000001"), 24, "US7Q90000001"},
      {"valid bit off", Reply(0x03, 5, false, "GBAYE0601498"), 24, ""},
      {"another track", Reply(0x03, 6, true, "GBAYE0601498"), 24, ""},
      {"lower case", Reply(0x03, 5, true, "gbaye0601498"), 24, ""},
      {"letter in the year", Reply(0x03, 5, true, "GBAYEO601498"), 24, ""},
      {"blanks", Reply(0x03, 5, true, "GBAYE 601498"), 24, ""},
      {"zeros", Reply(0x03, 5, true, std::string(12, '\0')), 24, ""},
      {"catalogue number format", Reply(0x02, 5, true, "GBAYE0601498"), 24, ""},
      {"only the header", good, 4, ""},
  };
  for (const TCodeCase& c : cases)
    EXPECT_EQ(DecodeIsrc(c.Reply.data(), c.Length, 5), c.Expected) << c.Name;
}

}  // namespace
