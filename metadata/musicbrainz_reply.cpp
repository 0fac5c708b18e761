/*
 * Reduces a disc ID lookup's reply to the titles of one release. ParseDiscIdReply walks the
 * releases, CandidateOf turns each into a candidate or drops it, and TCandidate's order picks the
 * winner. Qt's JSON getters give empty or zero values for members that are missing or of another
 * type, so malformed input ends in the ordinary checks and needs no error path of its own. The
 * checks for IDs, dates and positions are shared with the title cache, which applies them to its
 * own files.
 */
#include "metadata/musicbrainz_reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <optional>
#include <tuple>

namespace {

// A text of the reply without control characters, at most kMaxTitleLength characters long.
std::string CleanText(const QJsonValue& value) {
  QString text;
  // Skipped control characters do not count towards the limit. Trimming comes after the cut, so
  // the result can be shorter than the limit but has no blanks at its ends.
  for (const QChar c : value.toString()) {
    if (c.category() != QChar::Other_Control) text += c;
    if (text.size() >= kMaxTitleLength) break;
  }
  return text.trimmed().toStdString();
}

// "Artist A & Artist B": each credited name followed by its join phrase.
std::string ArtistCredit(const QJsonValue& credits) {
  QString joined;
  for (const QJsonValue& credit : credits.toArray()) {
    const QJsonObject entry = credit.toObject();
    joined += entry.value("name").toString() + entry.value("joinphrase").toString();
    // Ends the joining once past the limit, so that a long list of credits is not gathered in full
    // only to be cut by CleanText.
    if (joined.size() > kMaxTitleLength) break;
  }
  return CleanText(joined);
}

bool SameOffsets(const QJsonArray& offsets, const TDiscId& Disc) {
  // Equal counts are also what makes indexing Disc.Offsets below stay in range.
  if (offsets.size() != static_cast<qsizetype>(Disc.Offsets.size())) return false;
  for (qsizetype i = 0; i < offsets.size(); ++i) {
    if (!offsets[i].isDouble() || offsets[i].toDouble() != Disc.Offsets[i]) return false;
  }
  return true;
}

// The medium carries the disc: one of its discs has the disc's ID, or its offsets and length.
bool CarriesDisc(const QJsonObject& medium, const TDiscId& Disc) {
  for (const QJsonValue& value : medium.value("discs").toArray()) {
    const QJsonObject disc = value.toObject();
    if (disc.value("id").toString().toStdString() == Disc.Id) return true;
    // The offsets say only where tracks start; the length is needed to tell where the last one
    // ends.
    if (disc.value("sectors").toDouble() == Disc.LeadOut &&
        SameOffsets(disc.value("offsets").toArray(), Disc))
      return true;
  }
  return false;
}

// A release date ("2006", "2006-01" or "2006-01-30") as year, month and day, a part it leaves
// out counting as later than any it could be: a date of that year or month, said in full, is
// the earlier. Nothing for a text that is no such date.
using TDateKey = std::tuple<int, int, int>;

std::optional<TDateKey> DateKey(const std::string& date) {
  static const QRegularExpression form("^(\\d{4})(?:-(\\d{2})(?:-(\\d{2}))?)?$");
  const QRegularExpressionMatch match = form.match(QString::fromStdString(date));
  if (!match.hasMatch()) return std::nullopt;
  const auto part = [&](int n, int missing) {
    return match.captured(n).isEmpty() ? missing : match.captured(n).toInt();
  };
  return TDateKey{part(1, 0), part(2, 13), part(3, 32)};
}

// Titles is what the caller receives; Official and Date serve only the ranking.
struct TCandidate {
  TReleaseTitles Titles;
  bool Official = false;
  std::optional<TDateKey> Date;

  // The better release first: see ParseDiscIdReply.
  bool operator<(const TCandidate& other) const {
    const auto key = [](const TCandidate& c) {
      // Tuples compare member by member and false sorts before true, so each wanted property is
      // negated. !c.Date stands ahead of the date itself: without it, the {0, 0, 0} of an undated
      // release would count as the earliest.
      return std::make_tuple(!c.Titles.FrontCover, !c.Official, !c.Date,
                             c.Date.value_or(TDateKey{}), c.Titles.ReleaseId);
    };
    return key(*this) < key(other);
  }
};

std::optional<TCandidate> CandidateOf(const QJsonObject& release, const TDiscId& Disc) {
  const std::string id = release.value("id").toString().toStdString();
  if (!IsReleaseId(id)) return std::nullopt;
  // The first medium that fits decides, and its position becomes the disc number.
  for (const QJsonValue& value : release.value("media").toArray()) {
    const QJsonObject medium = value.toObject();
    const QJsonArray tracks = medium.value("tracks").toArray();
    if (tracks.size() != static_cast<qsizetype>(Disc.Offsets.size()) || !CarriesDisc(medium, Disc))
      continue;
    TCandidate candidate;
    candidate.Titles.ReleaseId = id;
    candidate.Titles.Album = CleanText(release.value("title"));
    candidate.Titles.AlbumArtist = ArtistCredit(release.value("artist-credit"));
    candidate.Titles.FrontCover =
        release.value("cover-art-archive").toObject().value("front").toBool();
    candidate.Official = release.value("status").toString() == "Official";
    const std::string date = CleanText(release.value("date"));
    candidate.Date = DateKey(date);
    if (candidate.Date) candidate.Titles.Date = date;
    candidate.Titles.DiscNumber = MediumPosition(medium.value("position"));
    for (const QJsonValue& track : tracks) {
      const QJsonObject entry = track.toObject();
      QJsonValue title = entry.value("title");
      // Only a title that is no string falls back to the recording's; an empty string stays empty.
      if (!title.isString()) title = entry.value("recording").toObject().value("title");
      // One entry is added per track, even with empty texts, so the count still equals the disc's
      // offsets, as ReadCachedTitles requires.
      candidate.Titles.Tracks.push_back(
          {CleanText(title), ArtistCredit(entry.value("artist-credit"))});
    }
    return candidate;
  }
  return std::nullopt;
}

}  // namespace

bool IsReleaseId(const std::string& Id) {
  // Upper-case digits are refused, not converted; CandidateOf drops such a release.
  static const QRegularExpression uuid(
      "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
  return uuid.match(QString::fromStdString(Id)).hasMatch();
}

int32_t MediumPosition(const QJsonValue& Value) {
  const double position = Value.toDouble();
  // The range is checked before the cast, so the cast cannot overflow. A fraction fails the last
  // test: 2.5 casts to 2, which differs, and gives 0.
  if (!Value.isDouble() || position < 1 || position > kMostMedia ||
      position != static_cast<int32_t>(position))
    return 0;
  return static_cast<int32_t>(position);
}

bool IsReleaseDate(const std::string& Date) {
  return DateKey(Date).has_value();
}

std::optional<TReleaseTitles> ParseDiscIdReply(const QByteArray& Reply, const TDiscId& Disc) {
  const QJsonDocument document = QJsonDocument::fromJson(Reply);
  // With no offsets, a medium without tracks would pass the count check in CandidateOf, so such a
  // disc is turned away here.
  if (!document.isObject() || Disc.Offsets.empty()) return std::nullopt;
  std::optional<TCandidate> best;
  for (const QJsonValue& value : document.object().value("releases").toArray()) {
    std::optional<TCandidate> candidate = CandidateOf(value.toObject(), Disc);
    if (candidate && (!best || *candidate < *best)) best = std::move(candidate);
  }
  if (!best) return std::nullopt;
  return best->Titles;
}
