/*
 * Turns what the desktop asks over D-Bus into calls on the player's functions. Playback state is
 * read from a fresh Status() within the call. Commands and property writes from the bus go through
 * TMprisCalls, which queues the work with RunWhenIdle; a command's reply leaves after its work,
 * while a write has been answered already. HeldCalls limits the waiting commands of both adaptors
 * together.
 */
#include "platform/desktop/mpris_adaptors.h"

#include <QGuiApplication>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>
#include <QVariant>
#include <utility>

#include "platform/message_loop.h"

namespace {

// Calls of every adaptor held now. User-interface thread only.
int HeldCalls = 0;

QStringList TextList(const std::vector<std::string>& Texts) {
  QStringList list;
  for (const std::string& text : Texts)
    list << QString::fromStdString(text);
  return list;
}

}  // namespace

QVariantMap MprisMetadata(const TMprisTrack& Track) {
  QVariantMap metadata;
  // An empty string is no valid D-Bus object path, so without an Id no key is set at all.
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

void TMprisCalls::Answer(const QDBusContext& Context, std::function<void()> Work) {
  // A direct call from the program has no D-Bus message to answer, so the work runs at once.
  if (!Context.calledFromDBus()) {
    Work();
    return;
  }
  // With 32 calls held, the next one gets the error reply and its work never runs.
  if (HeldCalls >= kMaxHeldMprisCalls) {
    Context.sendErrorReply(QDBusError::LimitsExceeded, "Velora is busy: too many calls wait");
    return;
  }
  // Stops Qt from sending its own reply when the slot returns; the queued lambda sends it instead.
  Context.setDelayedReply(true);
  ++HeldCalls;
  // The context describes the call only while it is being handled, so the connection and the
  // prepared reply are copied now. Work holds a bare adaptor pointer, which the weak pointer
  // guards.
  RunWhenIdle([alive = std::weak_ptr<bool>(alive_), connection = Context.connection(),
               reply = Context.message().createReply(), Work = std::move(Work)] {
    // Counted down before the check, so dropped work also frees its place.
    --HeldCalls;
    if (alive.expired()) return;
    Work();
    connection.send(reply);
  });
}

void TMprisCalls::Later(std::function<void()> Work) {
  RunWhenIdle([alive = std::weak_ptr<bool>(alive_), Work = std::move(Work)] {
    if (!alive.expired()) Work();
  });
}

TMprisRootAdaptor::TMprisRootAdaptor(TMprisObject* Owner, const TMprisPlayer& Player)
    : QDBusAbstractAdaptor(Owner), player_(Player), object_(*Owner) {}

QString TMprisRootAdaptor::DesktopEntry() const {
  return QGuiApplication::desktopFileName();
}

void TMprisRootAdaptor::Raise() {
  calls_.Answer(object_, [this] { player_.Raise(); });
}

void TMprisRootAdaptor::Quit() {
  calls_.Answer(object_, [this] { player_.Quit(); });
}

TMprisPlayerAdaptor::TMprisPlayerAdaptor(TMprisObject* Owner, const TMprisPlayer& Player)
    : QDBusAbstractAdaptor(Owner), player_(Player), object_(*Owner) {}

QString TMprisPlayerAdaptor::PlaybackStatus() const {
  return QString::fromStdString(player_.Status().PlaybackStatus);
}

QString TMprisPlayerAdaptor::LoopStatus() const {
  return QString::fromStdString(player_.Status().LoopStatus);
}

void TMprisPlayerAdaptor::SetLoopStatus(const QString& Value) {
  // The text is copied now, since the work runs later and cannot rely on the reference.
  calls_.Later([this, loop = Value.toStdString()] { player_.SetLoopStatus(loop); });
}

void TMprisPlayerAdaptor::SetShuffle(bool Value) {
  calls_.Later([this, Value] { player_.SetShuffle(Value); });
}

void TMprisPlayerAdaptor::SetVolume(double Value) {
  calls_.Later([this, Value] { player_.SetVolume(Value); });
}

void TMprisPlayerAdaptor::Next() {
  calls_.Answer(object_, [this] { player_.Next(); });
}

void TMprisPlayerAdaptor::Previous() {
  calls_.Answer(object_, [this] { player_.Previous(); });
}

void TMprisPlayerAdaptor::Pause() {
  calls_.Answer(object_, [this] { player_.Pause(); });
}

void TMprisPlayerAdaptor::PlayPause() {
  calls_.Answer(object_, [this] { player_.PlayPause(); });
}

void TMprisPlayerAdaptor::Stop() {
  calls_.Answer(object_, [this] { player_.Stop(); });
}

void TMprisPlayerAdaptor::Play() {
  calls_.Answer(object_, [this] { player_.Play(); });
}

void TMprisPlayerAdaptor::Seek(qlonglong Offset) {
  calls_.Answer(object_, [this, Offset] { player_.Seek(Offset); });
}

void TMprisPlayerAdaptor::SetPosition(const QDBusObjectPath& TrackId, qlonglong Position) {
  calls_.Answer(object_, [this, id = TrackId.path().toStdString(), Position] {
    player_.SetPosition(id, Position);
  });
}

// Does nothing, and Qt still answers the caller with an empty reply.
void TMprisPlayerAdaptor::OpenUri(const QString&) {}
