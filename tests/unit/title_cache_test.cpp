// The title cache's file keeps the release's date and the disc's number; a file written before
// they were kept, or one whose values are not such, reads with neither and its titles whole.
#include "metadata/title_cache.h"

#include <gtest/gtest.h>

namespace {

TReleaseTitles Titles() {
  TReleaseTitles titles;
  titles.ReleaseId = "0123abcd-0000-4000-8000-00000000abcd";
  titles.Album = "Album";
  titles.AlbumArtist = "Band";
  titles.Date = "2006-01-30";
  titles.DiscNumber = 2;
  titles.Tracks = {{"One", "Band"}, {"Two", "Band"}};
  return titles;
}

TEST(TitleCacheTest, DateAndDiscNumberAreKept) {
  EXPECT_EQ(ParseCachedTitles(CachedTitlesText(Titles())), Titles());
}

TEST(TitleCacheTest, AnOlderFileReadsWithoutThem) {
  const QByteArray older = R"({"release": "0123abcd-0000-4000-8000-00000000abcd",
    "album": "Album", "albumArtist": "Band", "frontCover": false,
    "tracks": [{"title": "One", "artist": "Band"}, {"title": "Two", "artist": "Band"}]})";
  TReleaseTitles expected = Titles();
  expected.Date.clear();
  expected.DiscNumber = 0;
  EXPECT_EQ(ParseCachedTitles(older), expected);
  QByteArray bad = older;
  bad.replace("\"frontCover\"", "\"date\": \"yesterday\", \"disc\": \"2\", \"frontCover\"");
  EXPECT_EQ(ParseCachedTitles(bad), expected);
}

}  // namespace
