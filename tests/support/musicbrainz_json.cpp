/*
 * Builds a disc, a release that fits it and the JSON a lookup of that disc would return, so a test
 * can change one field of the release in between. ReleaseFor copies the disc's ID and offsets into
 * the release, ReleaseJson turns one release into an object, and DiscIdReply wraps several of them
 * in compact text. MadeUpCover stands apart and makes the picture in memory.
 */
#include "tests/support/musicbrainz_json.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// An artist credit with a single entry; the name serves both as the credited name and as the
// artist's own, and the empty joinphrase means nothing follows it.
QJsonArray Credit(const std::string& Name) {
  return {QJsonObject{{"name", QString::fromStdString(Name)},
                      {"joinphrase", ""},
                      {"artist", QJsonObject{{"name", QString::fromStdString(Name)}}}}};
}

}  // namespace

TDiscId ExampleDisc(const char* Id) {
  TDiscId disc;
  disc.Id = Id;
  disc.FirstTrack = 1;
  disc.LastTrack = 4;
  // Frame addresses in hex as CDTOC gives them: 0x96 is 150, the two seconds of 75 frames before
  // track 1.
  disc.Offsets = {0x96, 0x2D2B, 0x6256, 0xB327};
  disc.LeadOut = 0xD84A;
  return disc;
}

TMadeUpRelease ReleaseFor(const TDiscId& Disc) {
  TMadeUpRelease release;
  // Counts from 1 so that the titles match the track numbers: four offsets give "Track 1" to
  // "Track 4".
  for (std::size_t i = 1; i <= Disc.Offsets.size(); ++i)
    release.TrackTitles.push_back("Track " + std::to_string(i));
  release.DiscId = Disc.Id;
  release.Offsets = Disc.Offsets;
  return release;
}

QJsonObject ReleaseJson(const TMadeUpRelease& Release, const TDiscId& Disc) {
  QJsonArray tracks;
  int position = 0;
  for (const std::string& title : Release.TrackTitles) {
    ++position;
    tracks.append(QJsonObject{
        {"position", position},
        {"number", QString::number(position)},
        {"title", QString::fromStdString(title)},
        {"artist-credit", Credit(Release.Artist)},
        {"recording", QJsonObject{{"title", QString::fromStdString(title)}}},
    });
  }
  QJsonArray offsets;
  for (int32_t offset : Release.Offsets)
    offsets.append(offset);
  // The ID and offsets come from Release but the sectors from Disc, so a test can alter the
  // release's disc without touching the one looked up.
  const QJsonObject disc{{"id", QString::fromStdString(Release.DiscId)},
                         {"offsets", offsets},
                         {"offset-count", offsets.size()},
                         {"sectors", Disc.LeadOut}};
  // After the loop position equals the number of titles, so track-count follows TrackTitles even
  // when a test makes it differ from the offsets.
  const QJsonObject medium{{"position", Release.MediumPosition},
                           {"format", "CD"},
                           {"track-count", position},
                           {"discs", QJsonArray{disc}},
                           {"tracks", tracks}};
  return {
      {"id", QString::fromStdString(Release.Id)},
      {"title", QString::fromStdString(Release.Title)},
      {"status", QString::fromStdString(Release.Status)},
      {"date", QString::fromStdString(Release.Date)},
      {"artist-credit", Credit(Release.Artist)},
      {"cover-art-archive",
       QJsonObject{{"front", Release.FrontCover}, {"artwork", Release.FrontCover}}},
      {"media", QJsonArray{medium}},
  };
}

QByteArray DiscIdReply(const std::vector<TMadeUpRelease>& Releases, const TDiscId& Disc) {
  QJsonArray releases;
  for (const TMadeUpRelease& release : Releases)
    releases.append(ReleaseJson(release, Disc));
  return QJsonDocument(QJsonObject{{"id", QString::fromStdString(Disc.Id)},
                                   {"sectors", Disc.LeadOut},
                                   {"releases", releases}})
      .toJson(QJsonDocument::Compact);
}

QByteArray MadeUpCover() {
  QImage picture(25, 25, QImage::Format_RGB32);
  picture.fill(qRgb(200, 40, 90));
  QByteArray png;
  QBuffer out(&png);
  out.open(QIODevice::WriteOnly);
  picture.save(&out, "PNG");
  return png;
}
