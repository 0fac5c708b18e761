/*
 * Keeps titles as JSON and covers as PNG, one file of each per disc ID, and holds titles in memory
 * when their file cannot be written. The functions that take a disc or its ID check it with
 * IsDiscId before a path is built from it. Both kinds of write go through WriteCacheFile, which
 * trims the folder after a success. What is read back passes the same ID, date and position checks
 * as a reply from the service.
 */
#include "metadata/title_cache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "metadata/musicbrainz_reply.h"
#include "platform/file_io.h"
#include "platform/log.h"
#include "platform/registry/config_home.h"

namespace {

constexpr std::size_t kMaxTitlesFile = 256 * 1024;
const char kTitlesSuffix[] = ".json";
const char kCoverSuffix[] = ".png";

std::string TitlesPath(const std::string& DiscId) {
  return TitleCacheFolder() + DiscId + kTitlesSuffix;
}

std::string CoverPath(const std::string& DiscId) {
  return TitleCacheFolder() + DiscId + kCoverSuffix;
}

// Removes the files written longest ago until the folder holds at most
// kTitleCacheBytes. Only the folder's own files (a disc ID and a known suffix) are counted
// and removed.
void TrimCache() {
  QDir folder(QString::fromStdString(TitleCacheFolder()));
  QFileInfoList files;
  qint64 total = 0;
  // Hidden files are listed too, because a disc ID may begin with '.'.
  for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
    const QString name = file.fileName();
    // A disc ID may contain dots itself, so only the last one starts the suffix. Without a dot the
    // suffix is empty and the file is passed over.
    const qsizetype dot = name.lastIndexOf('.');
    const QString suffix = dot < 0 ? QString() : name.mid(dot);
    if (!IsDiscId(name.left(dot).toStdString()) ||
        (suffix != kTitlesSuffix && suffix != kCoverSuffix))
      continue;
    files << file;
    total += file.size();
  }
  std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
    return a.lastModified() < b.lastModified();
  });
  for (const QFileInfo& file : files) {
    if (total <= kTitleCacheBytes) break;
    // Only a removal that worked lowers the total, so a file that cannot be removed makes the next
    // oldest go instead. With 21 MiB held and an oldest file of 2 MiB, removing that one leaves 19
    // MiB and the loop ends.
    if (QFile::remove(file.absoluteFilePath())) total -= file.size();
  }
}

bool WriteCacheFile(const std::string& path, const QByteArray& contents) {
  if (!platform::WriteFileAtomically(path, contents.toStdString())) {
    // One line for the folder: a cache that cannot be written stays so, disc after disc.
    const int error = errno;
    static std::mutex mutex;
    static std::set<std::string> noted;
    const std::string folder = TitleCacheFolder();
    const std::lock_guard lock(mutex);
    // insert() reports true only the first time a folder is seen, so a different cache folder
    // still gets its own line.
    if (noted.insert(folder).second) {
      platform::Log(platform::LogLevel::warning,
                    "velora: cannot write the title cache in %s (%s); the titles found are kept "
                    "for this run only",
                    folder.c_str(), std::strerror(error));
    }
    return false;
  }
  // Trimming follows the write so that the new file is counted; as the latest written it is
  // normally the last to go. The folder can exceed its limit for the moment between.
  TrimCache();
  return true;
}

// The titles of this run that the cache could not keep, by the path of their file.
struct TUnkept {
  // Guards Titles; hold it for as long as an iterator into the map is in use.
  std::mutex Mutex;
  std::map<std::string, TReleaseTitles> Titles;
};
TUnkept& Unkept() {
  // Made on first use, which the language makes safe when several threads arrive at once.
  static TUnkept unkept;
  return unkept;
}

}  // namespace

bool IsDiscId(const std::string& Id) {
  static const QRegularExpression discId("^[A-Za-z0-9._-]{28}$");
  return discId.match(QString::fromStdString(Id)).hasMatch();
}

std::string TitleCacheFolder() {
  return platform::reg::CacheHome() + "/velora/";
}

QByteArray CachedTitlesText(const TReleaseTitles& Titles) {
  QJsonArray tracks;
  for (const TTrackCredit& track : Titles.Tracks) {
    tracks.append(QJsonObject{{"title", QString::fromStdString(track.Title)},
                              {"artist", QString::fromStdString(track.Artist)}});
  }
  // These names must match those ParseCachedTitles reads. A member added here will be absent from
  // files already on disk, so reading it needs a sensible default.
  const QJsonObject root{
      {"release", QString::fromStdString(Titles.ReleaseId)},
      {"album", QString::fromStdString(Titles.Album)},
      {"albumArtist", QString::fromStdString(Titles.AlbumArtist)},
      {"date", QString::fromStdString(Titles.Date)},
      {"disc", Titles.DiscNumber},
      {"frontCover", Titles.FrontCover},
      {"tracks", tracks},
  };
  return QJsonDocument(root).toJson();
}

std::optional<TReleaseTitles> ParseCachedTitles(const QByteArray& Text) {
  const QJsonDocument document = QJsonDocument::fromJson(Text);
  if (!document.isObject()) return std::nullopt;
  const QJsonObject root = document.object();
  TReleaseTitles titles;
  titles.ReleaseId = root.value("release").toString().toStdString();
  // The release ID is the one member a file cannot do without; other members that are missing or
  // of a wrong type become empty, false or 0.
  if (!IsReleaseId(titles.ReleaseId)) return std::nullopt;
  const auto text = [](const QJsonValue& value) {
    return value.toString().left(kMaxTitleLength).toStdString();
  };
  titles.Album = text(root.value("album"));
  titles.AlbumArtist = text(root.value("albumArtist"));
  titles.FrontCover = root.value("frontCover").toBool();
  // Files kept before dates and disc numbers were have neither: the titles are kept without.
  titles.Date = text(root.value("date"));
  if (!IsReleaseDate(titles.Date)) titles.Date.clear();
  titles.DiscNumber = MediumPosition(root.value("disc"));
  for (const QJsonValue& value : root.value("tracks").toArray()) {
    const QJsonObject track = value.toObject();
    titles.Tracks.push_back({text(track.value("title")), text(track.value("artist"))});
  }
  return titles;
}

std::optional<TReleaseTitles> ReadCachedTitles(const TDiscId& Disc) {
  if (!IsDiscId(Disc.Id)) return std::nullopt;
  std::optional<TReleaseTitles> titles;
  std::string text;
  // Memory is consulted only when the file cannot be read. A file that reads but does not parse
  // gives none.
  if (platform::ReadWholeFile(TitlesPath(Disc.Id), text, kMaxTitlesFile) == 0) {
    titles = ParseCachedTitles(QByteArray::fromStdString(text));
  } else {
    TUnkept& unkept = Unkept();
    const std::lock_guard lock(unkept.Mutex);
    const auto found = unkept.Titles.find(TitlesPath(Disc.Id));
    if (found != unkept.Titles.end()) titles = found->second;
  }
  // Applies to titles from the file and from memory alike: tracks are matched to the disc by
  // position, so 11 titles for a disc of 12 offsets are of no use.
  if (!titles || titles->Tracks.size() != Disc.Offsets.size()) return std::nullopt;
  return titles;
}

bool WriteCachedTitles(const TDiscId& Disc, const TReleaseTitles& Titles) {
  if (!IsDiscId(Disc.Id)) return false;
  const std::string path = TitlesPath(Disc.Id);
  // The file is written before the lock is taken, so readers of the map do not wait for the disk.
  const bool written = WriteCacheFile(path, CachedTitlesText(Titles));
  TUnkept& unkept = Unkept();
  const std::lock_guard lock(unkept.Mutex);
  // A successful write drops the copy in memory; otherwise old titles could reappear once the file
  // is trimmed away.
  if (written)
    unkept.Titles.erase(path);
  else
    unkept.Titles[path] = Titles;
  return written;
}

bool WriteCachedCover(const std::string& DiscId, const QByteArray& Png) {
  // The checks run left to right, so the empty array CoverPng gives for a refused picture leaves
  // an existing cover file untouched.
  return IsDiscId(DiscId) && !Png.isEmpty() && WriteCacheFile(CoverPath(DiscId), Png);
}

std::string CachedCoverPath(const std::string& DiscId) {
  if (!IsDiscId(DiscId)) return {};
  const std::string path = CoverPath(DiscId);
  // Covers have no copy in memory, so one that could not be written is simply not found. The file
  // exists at the time of the call, but a later trim may remove it.
  return QFileInfo::exists(QString::fromStdString(path)) ? path : std::string();
}
