#include "platform/desktop/mpris_adaptors.h"

#include <QVariant>

QVariantMap MprisMetadata(const TMprisTrack& Track) {
  QVariantMap metadata;
  if (Track.Id.empty()) return metadata;
  metadata["mpris:trackid"] =
      QVariant::fromValue(QDBusObjectPath(QString::fromStdString(Track.Id)));
  metadata["xesam:trackNumber"] = Track.Number;
  metadata["mpris:length"] = static_cast<qlonglong>(Track.LengthUs);
  if (!Track.Title.empty()) metadata["xesam:title"] = QString::fromStdString(Track.Title);
  if (!Track.Artists.empty()) {
    QStringList artists;
    for (const std::string& artist : Track.Artists)
      artists << QString::fromStdString(artist);
    metadata["xesam:artist"] = artists;
  }
  if (!Track.Album.empty()) metadata["xesam:album"] = QString::fromStdString(Track.Album);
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
