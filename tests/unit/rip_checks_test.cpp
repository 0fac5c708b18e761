// A rip's names and checksums: file names from hostile titles, the AccurateRip disc IDs of a
// published table of contents, and the AccurateRip sums with the samples the first and last
// tracks leave out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/rip_checksums.h"
#include "cdrom/accuraterip_id.h"
#include "player/rip_names.h"

namespace {

struct NameCase {
  const char* title;
  const char* expected;
};

TEST(RipNamesTest, TitlesBecomeNamesSafeEverywhere) {
  const NameCase cases[] = {
      {"Plain title", "07 - Plain title.flac"},
      {"../../etc/passwd", "07 - _.._etc_passwd.flac"},
      {"..", "07.flac"},
      {" . ", "07.flac"},
      {"", "07.flac"},
      {"a\\b:c*d?e\"f<g>h|i", "07 - a_b_c_d_e_f_g_h_i.flac"},
      {"tab\there\x7f", "07 - tab_here_.flac"},
      {"trailing dot.", "07 - trailing dot.flac"},
      {".hidden", "07 - hidden.flac"},
  };
  for (const NameCase& c : cases)
    EXPECT_EQ(RipFileName(7, c.title, "flac"), c.expected) << c.title;
}

TEST(RipNamesTest, ReservedDeviceNamesAreNotLeftAlone) {
  for (const char* name : {"CON", "nul", "Com1", "LPT9.txt", "aux "})
    EXPECT_EQ(SafeNamePart(name, 100)[0], '_') << name;
  for (const char* name : {"CONSOLE", "COM", "nullity"})
    EXPECT_EQ(SafeNamePart(name, 100), name);
}

TEST(RipNamesTest, LongNamesAreCutBetweenCharacters) {
  std::string title;
  for (int i = 0; i < 150; ++i)
    title += "\xC3\xA4";  // ä, two bytes each
  const std::string name = RipFileName(1, title, "flac");
  EXPECT_LE(name.size(), kMaxNameBytes);
  EXPECT_GT(name.size(), kMaxNameBytes - 2);
  EXPECT_EQ(name.substr(name.size() - 7), "\xC3\xA4.flac");  // no half character before it
}

// A disc's IDs as whipper and ARver compute them from its audio tracks (the FreeDB ID as
// MusicBrainz lists it for the disc): published for Recoil, "Liquid", in ARver's notes.
TEST(AccurateRipIdTest, PublishedTableOfContents) {
  TDiscId disc;
  disc.Offsets = {150, 12767, 40487, 63225, 93410, 118115, 151865, 184340, 215260, 247455};
  disc.LeadOut = 270335;
  EXPECT_EQ(AccurateRipIdText(AccurateRipIdOf(disc)), "010-00154c2f-00af4fd4-890e120a");
}

// The sums by their definition, one sample at a time, for comparison.
struct Reference {
  uint32_t v1 = 0, v2 = 0;
};
Reference Sums(const std::vector<uint32_t>& samples, int64_t from, int64_t to) {
  Reference r;
  for (int64_t i = from; i <= to; ++i) {
    const uint64_t p = uint64_t{samples[static_cast<std::size_t>(i - 1)]} * uint64_t(i);
    r.v1 += static_cast<uint32_t>(p);
    r.v2 += static_cast<uint32_t>(p) + static_cast<uint32_t>(p >> 32);
  }
  return r;
}

TEST(TrackChecksumsTest, FirstAndLastTracksSkipTheirEdges) {
  std::vector<uint32_t> samples(3 * 5 * 588);
  uint32_t x = 12345;
  for (uint32_t& s : samples)
    s = x = x * 1664525u + 1013904223u;
  const auto n = static_cast<int64_t>(samples.size());
  struct Case {
    bool first, last;
    int64_t from, to;
  };
  for (const Case c : {Case{false, false, 1, n}, Case{true, false, 2940, n},
                       Case{false, true, 1, n - 2940}, Case{true, true, 2940, n - 2940}}) {
    TTrackChecksums sums(n, c.first, c.last);
    // In uneven pieces, as blocks come.
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    for (int64_t at = 0; at < n * 4;) {
      const int64_t piece = std::min<int64_t>(588 * 4 * 7, n * 4 - at);
      sums.Add(bytes + at, piece);
      at += piece;
    }
    const Reference r = Sums(samples, c.from, c.to);
    EXPECT_EQ(sums.AccurateRipV1(), r.v1) << c.first << c.last;
    EXPECT_EQ(sums.AccurateRipV2(), r.v2) << c.first << c.last;
  }
}

TEST(TrackChecksumsTest, Crc32IsTheCommonOne) {
  const std::string text = "123456789";  // the CRC-32 check value is CBF43926
  TTrackChecksums sums(2, false, false);
  sums.Add(text.data(), static_cast<int64_t>(text.size()));
  EXPECT_EQ(sums.Crc32(), 0xCBF43926u);
}

}  // namespace
