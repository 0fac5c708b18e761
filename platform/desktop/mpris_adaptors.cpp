#include "platform/desktop/mpris_adaptors.h"

#include <QUrl>
#include <QVariant>

namespace {

QStringList TextList(const std::vector<std::string>& Texts) {
  QStringList list;
  for (const std::string& text : Texts)
    list << QString::fromStdString(text);
  return list;
}

}  // namespace

QVariantMap MprisMetadata(const TMprisTrack& Track) {
  QVariantMap metadata;
  if (Track.Id.empty()) return metadata;
  metadata["mpris:trackid"] =
      QVariant::fromValue(QDBusObjectPath(QString::fromStdString(Track.Id)));
  metadata["xesam:trackNumber"] = Track.Number;
  metadata["mpris:length"] = static_cast<qlonglong>(Track.LengthUs);
  if (!Track.Title.empty()) metadata["xesam:title"] = QString::fromStdString(Track.Title);
  if (!Track.Artists.empty()) metadata["xesam:artist"] = TextList(Track.Artists);
  if (!Track.Album.empty()) metadata["xesam:album"] = QString::fromStdString(Track.Album);
  if (!Track.AlbumArtists.empty()) metadata["xesam:albumArtist"] = TextList(Track.AlbumArtists);
  if (!Track.ArtFile.empty()) {
    metadata["mpris:artUrl"] =
        QUrl::fromLocalFile(QString::fromStdString(Track.ArtFile)).toString(QUrl::FullyEncoded);
  }
  return metadata;
}

TMprisRootAdaptor::TMprisRootAdaptor(QObject* Owner, const TMprisPlayer& Player)
    : QDBusAbstractAdaptor(Owner), player_(Player) {}

void TMprisRootAdaptor::Raise() {
  player_.Raise();
}

void TMprisRootAdaptor::Quit() {
  player_.Quit();
}

TMprisPlayerAdaptor::TMprisPlayerAdaptor(QObject* Owner, const TMprisPlayer& Player)
    : QDBusAbstractAdaptor(Owner), player_(Player) {}

QString TMprisPlayerAdaptor::PlaybackStatus() const {
  return QString::fromStdString(player_.Status().PlaybackStatus);
}

QString TMprisPlayerAdaptor::LoopStatus() const {
  return QString::fromStdString(player_.Status().LoopStatus);
}

void TMprisPlayerAdaptor::SetLoopStatus(const QString& Value) {
  player_.SetLoopStatus(Value.toStdString());
}

void TMprisPlayerAdaptor::SetShuffle(bool Value) {
  player_.SetShuffle(Value);
}

void TMprisPlayerAdaptor::Next() {
  player_.Next();
}

void TMprisPlayerAdaptor::Previous() {
  player_.Previous();
}

void TMprisPlayerAdaptor::Pause() {
  player_.Pause();
}

void TMprisPlayerAdaptor::PlayPause() {
  player_.PlayPause();
}

void TMprisPlayerAdaptor::Stop() {
  player_.Stop();
}

void TMprisPlayerAdaptor::Play() {
  player_.Play();
}

void TMprisPlayerAdaptor::Seek(qlonglong Offset) {
  player_.Seek(Offset);
}

void TMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
  player_.SetPosition(TrackId.path().toStdString(), Position);
}

void TMprisPlayerAdaptor::OpenUri(const QString&) {}
