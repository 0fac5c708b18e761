/*
 * Puts the player on the session bus and tells the desktop what changes there. Start opens a named
 * connection, and Register exports the object, claims the name and takes the first status into
 * shown_. Update compares a new status with shown_, signals the differences, then keeps the new
 * one as the base for the next call. The destructor gives up the name, the object and the
 * connection.
 */
#include "platform/desktop/mpris_service.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <utility>

#include "platform/desktop/mpris_adaptors.h"

const QString TMprisService::kServiceName = "org.mpris.MediaPlayer2.velora";
const QString TMprisService::kObjectPath = "/org/mpris/MediaPlayer2";

namespace {

const QString kPlayerInterface = "org.mpris.MediaPlayer2.Player";
constexpr int64_t kMicrosecondsPerSecond = 1'000'000;

// The Player properties that are signalled when they change (Position never is).
QVariantMap SignalledProperties(const TMprisStatus& Status) {
  return {
      {"PlaybackStatus", QString::fromStdString(Status.PlaybackStatus)},
      {"LoopStatus", QString::fromStdString(Status.LoopStatus)},
      {"Shuffle", Status.Shuffle},
      {"Metadata", MprisMetadata(Status.Track)},
      {"CanGoNext", Status.CanGoNext},
      {"CanGoPrevious", Status.CanGoPrevious},
      {"CanPlay", Status.CanPlay},
      {"CanPause", Status.CanPause},
      {"CanSeek", Status.CanSeek},
      {"CanControl", Status.CanControl},
      {"Volume", Status.Volume},
  };
}

// Within one playing track the position moves forward by at most a second between two
// updates; any other move is a jump the desktop cannot foresee.
bool Jumped(const TMprisStatus& Before, const TMprisStatus& After) {
  if (Before.PlaybackStatus != "Playing" || After.PlaybackStatus != "Playing") return false;
  if (Before.Track.Id != After.Track.Id) return false;
  const int64_t moved = After.PositionUs - Before.PositionUs;
  // From 10,000,000, a move to 11,000,000 is still progress (exactly one second), while 11,000,001
  // or 9,999,999 is a jump.
  return moved < 0 || moved > kMicrosecondsPerSecond;
}

}  // namespace

std::unique_ptr<TMprisService> TMprisService::Start(TMprisPlayer Player) {
  const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (address.isEmpty()) return nullptr;
  // A connection of its own, named for this service, so that ending the service ends it.
  static int started = 0;
  // The counter gives each service a connection name of its own, such as velora-mpris-1, because
  // Qt finds connections by name.
  std::unique_ptr<TMprisService> service(
      new TMprisService(std::move(Player), QString("velora-mpris-%1").arg(++started)));
  QDBusConnection::connectToBus(address, service->connectionName_);
  // On failure the unique_ptr destroys the service, whose destructor closes the connection.
  if (!service->Register()) return nullptr;
  return service;
}

// The adaptors keep references to player_ and belong to object_. Declared after player_, object_
// is destroyed first and deletes them while player_ still exists.
TMprisService::TMprisService(TMprisPlayer Player, QString ConnectionName)
    : player_(std::move(Player)),
      connectionName_(std::move(ConnectionName)),
      playerAdaptor_(new TMprisPlayerAdaptor(&object_, player_)) {
  new TMprisRootAdaptor(&object_, player_);
}

bool TMprisService::Register() {
  QDBusConnection connection(connectionName_);
  // The object comes before the name, so a client that sees the name finds the object there.
  if (!connection.isConnected() || !connection.registerObject(kObjectPath, &object_)) return false;
  if (!connection.registerService(kServiceName)) return false;
  shown_ = player_.Status();
  return true;
}

TMprisService::~TMprisService() {
  QDBusConnection connection(connectionName_);
  if (connection.isConnected()) {
    connection.unregisterService(kServiceName);
    connection.unregisterObject(kObjectPath);
  }
  QDBusConnection::disconnectFromBus(connectionName_);
}

void TMprisService::Update() {
  const TMprisStatus now = player_.Status();
  // The position counts here, so a playing track usually gets past this and the property
  // comparison below decides.
  if (now == shown_) return;
  const QVariantMap before = SignalledProperties(shown_);
  QVariantMap changed = SignalledProperties(now);
  for (auto property = changed.begin(); property != changed.end();) {
    property = property.value() == before.value(property.key()) ? changed.erase(property)
                                                                : std::next(property);
  }
  if (!changed.isEmpty()) {
    QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, "org.freedesktop.DBus.Properties",
                                                     "PropertiesChanged");
    // The last argument names properties that changed without a value sent; it is empty because
    // the new values are in the map.
    signal << kPlayerInterface << changed << QStringList();
    QDBusConnection(connectionName_).send(signal);
  }
  if (Jumped(shown_, now)) emit playerAdaptor_->Seeked(now.PositionUs);
  shown_ = now;
}
