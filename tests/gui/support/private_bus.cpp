#include "tests/gui/support/private_bus.h"

#include <QStandardPaths>

#include "tests/support/wait_until.h"

namespace {

const QString kClientName = "velora-test-client";
// How long a loaded machine may take to start the daemon, in milliseconds.
constexpr int kStartWaitMs = 30000;

}  // namespace

PrivateBus::PrivateBus() {
  const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
  if (daemon.isEmpty()) return;
  daemon_.setStandardErrorFile(QProcess::nullDevice());
  daemon_.start(daemon, {"--session", "--nofork", "--print-address=1"});
  // The daemon prints its address once it accepts connections.
  while (daemon_.waitForReadyRead(kStartWaitMs) && !daemon_.canReadLine()) {
  }
  if (!daemon_.canReadLine()) return;
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  env_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", address_.toStdString());
  QDBusConnection client = QDBusConnection::connectToBus(address_, kClientName);
  client.connect({}, "/org/mpris/MediaPlayer2", "org.freedesktop.DBus.Properties",
                 "PropertiesChanged", this, SLOT(Record(QDBusMessage)));
  client.connect({}, "/org/mpris/MediaPlayer2", "org.mpris.MediaPlayer2.Player", "Seeked", this,
                 SLOT(Record(QDBusMessage)));
}

PrivateBus::~PrivateBus() {
  QDBusConnection::disconnectFromBus(kClientName);
  daemon_.kill();
  daemon_.waitForFinished(kStartWaitMs);
}

QDBusConnection PrivateBus::Client() const {
  return QDBusConnection(kClientName);
}

void PrivateBus::RoundTrip(const QString& Service) {
  answered_ = false;
  Client().callWithCallback(
      QDBusMessage::createMethodCall(Service, "/", "org.freedesktop.DBus.Peer", "Ping"), this,
      SLOT(Answered()));
  HandleMessagesUntil([this] { return answered_; }, "the answer to a ping");
}
