// The title lookup against a stand-in for the MusicBrainz web service and the Cover Art
// Archive on 127.0.0.1: what it sends, what it keeps in the cache, and that a bad reply of any
// kind ends the lookup with nothing handed on and nothing written outside the cache.
#include "metadata/title_lookup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "metadata/musicbrainz_reply.h"
#include "metadata/service_address.h"
#include "metadata/title_cache.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/file_text.h"
#include "tests/support/hostile_replies.h"
#include "tests/support/http_stand_in.h"
#include "tests/support/musicbrainz_json.h"
#include "tests/support/temp_dir.h"

namespace {

TDiscId Disc(const char* Id = "nljDXdC8B_pDwbdY1vZJvdrAZI4-") {
  return ExampleDisc(Id);
}

QByteArray DiscPath(const TDiscId& disc) {
  return "/ws/2/discid/" + QByteArray::fromStdString(disc.Id);
}

QByteArray CoverPathOf(const TMadeUpRelease& release) {
  return "/release/" + QByteArray::fromStdString(release.Id) + "/front-250";
}

// Runs the event loop until Done holds; false after the time-out.
bool RunUntil(const std::function<bool()>& Done, int TimeoutMs = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (!Done()) {
    if (clock.elapsed() > TimeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// Every file under Folder, by its path relative to it.
QStringList FilesUnder(const std::string& Folder) {
  QStringList files;
  QDirIterator walk(QString::fromStdString(Folder), QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
  while (walk.hasNext())
    files << QDir(QString::fromStdString(Folder)).relativeFilePath(walk.next());
  files.sort();
  return files;
}

class TitleLookupTest : public testing::Test {
 protected:
  TTitleLookup& Lookup(TLookupLimits limits = {}) {
    lookup_.emplace(server.Url(), server.Url(), limits);
    return *lookup_;
  }

  // Looks the disc up and waits until the titles (and the cover, when one is asked for) have
  // come or the lookup has given up.
  void LookUpAndWait(TTitleLookup& lookup, const TDiscId& disc) {
    found.reset();
    cover.clear();
    lookup.LookUp(
        disc, [this](const TReleaseTitles& titles) { found = titles; },
        [this](const std::string& path) { cover = path; });
    ASSERT_TRUE(RunUntil([&] { return !lookup.Pending(); }));
    // The cover, when one is asked for, has come or been refused once nothing is under way.
    ASSERT_TRUE(RunUntil([&] { return lookup.Idle(); }));
  }

  TempDir home;
  ScopedEnv cacheHome{"XDG_CACHE_HOME", home.file("cache")};
  THttpStandIn server;
  std::optional<TTitleLookup> lookup_;
  std::optional<TReleaseTitles> found;
  std::string cover;
};

TEST_F(TitleLookupTest, FindsTheTitlesAndTheCoverAndKeepsThem) {
  const TMadeUpRelease release = ReleaseFor(Disc());
  server.Reply(DiscPath(Disc()), {200, DiscIdReply({release}, Disc())});
  server.Reply(CoverPathOf(release), {200, MadeUpCover()});
  LookUpAndWait(Lookup(), Disc());

  ASSERT_TRUE(found);
  EXPECT_EQ(found->Tracks.at(3).Title, "Track 4");
  EXPECT_EQ(cover, home.file("cache/velora/" + Disc().Id + ".png"));
  EXPECT_EQ(QImage(QString::fromStdString(cover)).size(), QSize(25, 25));
  EXPECT_EQ(ReadCachedTitles(Disc()), found);
  EXPECT_EQ(CachedCoverPath(Disc().Id), cover);
  EXPECT_EQ(FilesUnder(home.path()),
            QStringList({QString::fromStdString("cache/velora/" + Disc().Id + ".json"),
                         QString::fromStdString("cache/velora/" + Disc().Id + ".png")}));

  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(server.Requests()[0].Target,
            DiscPath(Disc()) + "?inc=recordings+artist-credits&fmt=json");
  EXPECT_EQ(server.Requests()[1].Target, CoverPathOf(release));
  for (const THttpRequest& request : server.Requests()) {
    EXPECT_EQ(request.UserAgent, LookupUserAgent());
    EXPECT_TRUE(request.UserAgent.startsWith("Velora/")) << request.UserAgent.toStdString();
    EXPECT_TRUE(request.UserAgent.contains("( http")) << request.UserAgent.toStdString();
  }
  // One request a second at most, the cover's included. The server notes arrivals, which the
  // first request's connection set-up can delay by some milliseconds more than the second's.
  EXPECT_GE(server.Requests()[1].AtMs - server.Requests()[0].AtMs, 950);
}

struct BadCase {
  const char* name;
  std::function<THttpReply(const TDiscId&)> discReply;
  std::function<THttpReply()> coverReply;  // only asked for when the titles came
  bool titlesKept;
};

THttpReply Json(QByteArray Body) {
  return {200, std::move(Body)};
}

THttpReply Gzipped(const QByteArray& Body) {
  return {200, Gzip(Body), {{"Content-Encoding", "gzip"}}};
}

// The reply for the disc followed by spaces up to Bytes: still the same JSON.
QByteArray Padded(const TDiscId& disc, qsizetype Bytes) {
  const QByteArray reply = DiscIdReply({ReleaseFor(disc)}, disc);
  return reply + QByteArray(Bytes - reply.size(), ' ');
}

constexpr qsizetype kMiB = 1024 * 1024;

QByteArray Huge() {
  QByteArray json = "{\"releases\": [";
  const QByteArray release = DiscIdReply({ReleaseFor(Disc())}, Disc());
  while (json.size() < 10 * 1024 * 1024)
    json += release + ",";
  json += "{}]}";
  return json;
}

class BadReply : public TitleLookupTest, public testing::WithParamInterface<BadCase> {};

TEST_P(BadReply, EndsTheLookupAndWritesNothingOutsideTheCache) {
  const BadCase& c = GetParam();
  const TMadeUpRelease release = ReleaseFor(Disc());
  server.Reply(DiscPath(Disc()), c.discReply(Disc()));
  server.Reply(CoverPathOf(release), c.coverReply());
  TLookupLimits limits;
  limits.TimeoutMs = 1500;
  LookUpAndWait(Lookup(limits), Disc());

  EXPECT_EQ(found.has_value(), c.titlesKept);
  EXPECT_TRUE(cover.empty());
  const QStringList expected =
      c.titlesKept ? QStringList{QString::fromStdString("cache/velora/" + Disc().Id + ".json")}
                   : QStringList{};
  EXPECT_EQ(FilesUnder(home.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, BadReply,
    testing::Values(
        BadCase{"NotFound",
                [](auto&) {
                  return THttpReply{404, "{\"error\": \"Not Found\"}"};
                },
                [] { return THttpReply{}; }, false},
        BadCase{"Unavailable",
                [](auto&) {
                  return THttpReply{503, "slow down", {{"Retry-After", "1"}}};
                },
                [] { return THttpReply{}; }, false},
        BadCase{"NoAnswer",
                [](auto&) {
                  return THttpReply{200, "", {}, THttpReply::TMode::kNoAnswer};
                },
                [] { return THttpReply{}; }, false},
        BadCase{"CutShort",
                [](const TDiscId& d) {
                  return THttpReply{
                      200, DiscIdReply({ReleaseFor(d)}, d), {}, THttpReply::TMode::kCutShort};
                },
                [] { return THttpReply{}; }, false},
        BadCase{"WrongTypes",
                [](auto&) { return Json(R"({"releases": [{"id": 1, "media": "x"}, 5]})"); },
                [] { return THttpReply{}; }, false},
        BadCase{"TenMegabytes", [](auto&) { return Json(Huge()); }, [] { return THttpReply{}; },
                false},
        BadCase{"ReleaseWithoutMedia",
                [](const TDiscId& d) {
                  QByteArray reply = DiscIdReply({ReleaseFor(d)}, d);
                  return Json(reply.replace("\"media\"", "\"gone\""));
                },
                [] { return THttpReply{}; }, false},
        BadCase{"CoverNotAPicture",
                [](const TDiscId& d) { return Json(DiscIdReply({ReleaseFor(d)}, d)); },
                [] {
                  return THttpReply{200, "<html>this is no picture</html>"};
                },
                true},
        BadCase{"GzipOverTheLimit", [](const TDiscId& d) { return Gzipped(Padded(d, 42 * kMiB)); },
                [] { return THttpReply{}; }, false},
        BadCase{"GzipNotAskedFor", [](const TDiscId& d) { return Gzipped(Padded(d, 1000)); },
                [] { return THttpReply{}; }, false},
        BadCase{"CoverSvgzBomb",
                [](const TDiscId& d) { return Json(DiscIdReply({ReleaseFor(d)}, d)); },
                [] {
                  return THttpReply{200, SvgzBomb(64 * kMiB), {{"Content-Type", "image/svg+xml"}}};
                },
                true},
        BadCase{"CoverScanBomb",
                [](const TDiscId& d) { return Json(DiscIdReply({ReleaseFor(d)}, d)); },
                [] {
                  return THttpReply{200, ScanBombJpeg(1000, 2 * kMiB - 1024)};
                },
                true},
        BadCase{"CoverScanBombGzip",
                [](const TDiscId& d) { return Json(DiscIdReply({ReleaseFor(d)}, d)); },
                [] { return Gzipped(ScanBombJpeg(1000, 10 * kMiB)); }, true},
        BadCase{"CoverMissing",
                [](const TDiscId& d) { return Json(DiscIdReply({ReleaseFor(d)}, d)); },
                [] {
                  return THttpReply{404, ""};
                },
                true}),
    [](const auto& param) { return std::string(param.param.name); });

// After a 503 the service is left alone for as long as Retry-After asks.
TEST_F(TitleLookupTest, RetryAfterHoldsTheNextRequestBack) {
  server.Reply(DiscPath(Disc()), {503, "", {{"Retry-After", "3"}}});
  TTitleLookup& lookup = Lookup();
  LookUpAndWait(lookup, Disc());
  LookUpAndWait(lookup, Disc());
  ASSERT_EQ(server.Requests().size(), 2u);
  EXPECT_GE(server.Requests()[1].AtMs - server.Requests()[0].AtMs, 3000);
}

// A new question drops the one before: its answer is not handed on.
TEST_F(TitleLookupTest, ANewDiscDropsTheAnswerForTheOneBefore) {
  const TDiscId first = Disc();
  const TDiscId second = Disc("secondDiscId________________");
  server.Reply(DiscPath(first), Json(DiscIdReply({ReleaseFor(first)}, first)));
  TTitleLookup& lookup = Lookup();
  int answers = 0;
  lookup.LookUp(
      first, [&](const TReleaseTitles&) { ++answers; }, [](auto&) {});
  lookup.LookUp(
      second, [&](const TReleaseTitles&) { ++answers; }, [](auto&) {});
  ASSERT_TRUE(RunUntil([&] { return !lookup.Pending(); }));
  RunUntil([] { return false; }, 500);
  EXPECT_EQ(answers, 0);
  EXPECT_FALSE(ReadCachedTitles(first));
}

// An SVG cover naming a local picture is no cover: nothing but a JPEG or PNG decoder ever sees
// a reply, so the picture is not read, let alone copied into the cache.
TEST_F(TitleLookupTest, AnSvgCoverShowingALocalPictureIsRefused) {
  const std::string local = home.file("local.png");
  ASSERT_TRUE(WriteFileText(local, MadeUpCover().toStdString()));
  const TMadeUpRelease release = ReleaseFor(Disc());
  server.Reply(DiscPath(Disc()), Json(DiscIdReply({release}, Disc())));
  server.Reply(CoverPathOf(release), {200, SvgShowingFile(local)});
  LookUpAndWait(Lookup(), Disc());
  ASSERT_TRUE(found);
  EXPECT_TRUE(cover.empty());
  EXPECT_EQ(CachedCoverPath(Disc().Id), "");
}

// A redirect obeys the base address's rule: plain HTTP only to the loopback address.
TEST_F(TitleLookupTest, RedirectsGoOnlyWhereTheBaseAddressCould) {
  const std::pair<const char*, bool> targets[] = {{"0.0.0.0", false}, {"127.0.0.1", true}};
  for (const auto& [host, followed] : targets) {
    std::string id = std::string("redirectedTo-") + host;
    id.resize(28, '_');
    const TDiscId disc = Disc(id.c_str());
    const QByteArray moved = "/moved/" + QByteArray(host);
    const QByteArray to =
        QString("http://%1:%2").arg(host).arg(server.Url().port()).toLatin1() + moved;
    server.Reply(DiscPath(disc), {302, "", {{"Location", to}}});
    server.Reply(moved, Json(DiscIdReply({ReleaseFor(disc)}, disc)));
    TLookupLimits limits;
    limits.IntervalMs = 0;
    LookUpAndWait(Lookup(limits), disc);
    EXPECT_EQ(found.has_value(), followed) << host;
    EXPECT_EQ(ReadCachedTitles(disc).has_value(), followed) << host;
  }
}

// Forgotten (the user switched the lookup off), a question's request under way ends at once:
// the connection is closed, so no answer is read, kept or handed on, and nothing follows it.
TEST_F(TitleLookupTest, ForgettingEndsTheRequestUnderWay) {
  const TMadeUpRelease release = ReleaseFor(Disc());
  server.Reply(DiscPath(Disc()),
               {200, DiscIdReply({release}, Disc()), {}, THttpReply::TMode::kHeld});
  server.Reply(CoverPathOf(release), {200, MadeUpCover()});
  TTitleLookup& lookup = Lookup();
  lookup.LookUp(
      Disc(), [this](const TReleaseTitles& titles) { found = titles; },
      [this](const std::string& path) { cover = path; });
  ASSERT_TRUE(RunUntil([&] { return server.Requests().size() == 1; }));
  lookup.Forget();
  EXPECT_FALSE(lookup.Pending());
  ASSERT_TRUE(RunUntil([&] { return server.Abandoned() == 1; }, 5000));
  server.ReleaseHeld();
  EXPECT_FALSE(found);
  EXPECT_TRUE(cover.empty());
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(FilesUnder(home.path()), QStringList{});
}

// Titles the service gave are handed on, and found again for the run, when the cache cannot
// keep them; the failure is noted once.
struct UnwritableCache {
  const char* name;
  bool fullDisk;  // otherwise a file stands where the cache's folder should be
};

class UnwritableCacheTest : public TitleLookupTest,
                            public testing::WithParamInterface<UnwritableCache> {};

TEST_P(UnwritableCacheTest, TitlesAreShownAndKeptForTheRun) {
  if (!GetParam().fullDisk) {
    ASSERT_TRUE(WriteFileText(home.file("cache"), "not a folder"));
  }
  const TMadeUpRelease release = ReleaseFor(Disc());
  server.Reply(DiscPath(Disc()), Json(DiscIdReply({release}, Disc())));
  server.Reply(CoverPathOf(release), {200, MadeUpCover()});
  // Full: the titles' file cannot be written, a line of standard error (captured in a file)
  // can.
  const std::optional<TReleaseTitles> expected =
      ParseDiscIdReply(DiscIdReply({release}, Disc()), Disc());
  ASSERT_TRUE(expected);
  const std::size_t room = static_cast<std::size_t>(CachedTitlesText(*expected).size()) - 1;
  ASSERT_GT(room, 250u);
  std::optional<ScopedFileSizeLimit> full;
  if (GetParam().fullDisk) full.emplace(room);
  testing::internal::CaptureStderr();
  TTitleLookup& lookup = Lookup();
  LookUpAndWait(lookup, Disc());
  const std::optional<TReleaseTitles> first = found;
  const std::optional<TReleaseTitles> kept = ReadCachedTitles(Disc());
  LookUpAndWait(lookup, Disc());
  const std::string noted = testing::internal::GetCapturedStderr();
  full.reset();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Tracks.at(1).Title, "Track 2");
  EXPECT_EQ(kept, first);
  EXPECT_TRUE(found);
  const std::string line = "velora: cannot write the title cache in " + TitleCacheFolder();
  EXPECT_EQ(noted.find(line), 0u) << noted;
  EXPECT_EQ(noted.find(line, 1), std::string::npos) << noted;
  EXPECT_EQ(std::count(noted.begin(), noted.end(), '\n'), 1) << noted;
}

INSTANTIATE_TEST_SUITE_P(Places, UnwritableCacheTest,
                         testing::Values(UnwritableCache{"FullDisk", true},
                                         UnwritableCache{"FolderIsAFile", false}),
                         [](const auto& param) { return std::string(param.param.name); });

// A base address that is neither HTTPS nor the loopback is never asked.
TEST(ServiceAddressTest, OnlyHttpsOrTheLoopback) {
  const std::pair<const char*, bool> addresses[] = {
      {"https://musicbrainz.example/", true},
      {"http://127.0.0.1:8080/", true},
      {"http://localhost:1/", true},
      {"http://[::1]:1/", true},
      {"http://musicbrainz.org/", false},
      {"ftp://127.0.0.1/", false},
      {"file:///etc/", false},
      {"not an address", false},
  };
  for (const auto& [address, taken] : addresses) {
    ScopedEnv env("VELORA_MUSICBRAINZ_URL", address);
    EXPECT_EQ(!MusicBrainzAddress().isEmpty(), taken) << address;
  }
}

}  // namespace
