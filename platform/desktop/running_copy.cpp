/*
 * Asks the running copy over a short-lived bus connection to raise itself, and reports whether it
 * replied.
 */
#include "platform/desktop/running_copy.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include "platform/desktop/mpris_service.h"

namespace {

constexpr int kAnswerTimeoutMs = 2000;

}  // namespace

bool RaiseRunningCopy() {
  const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (address.isEmpty()) return false;
  const QString name = "velora-raise";
  bool raised = false;
  {
    // The inner block ends this handle before its connection is disconnected by name below.
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    if (bus.isConnected()) {
      QDBusMessage call =
          QDBusMessage::createMethodCall(TMprisService::kServiceName, TMprisService::kObjectPath,
                                         "org.mpris.MediaPlayer2", "Raise");
      // Only an ordinary reply counts: an error, such as a name without an owner or a timeout,
      // gives false.
      raised = bus.call(call, QDBus::Block, kAnswerTimeoutMs).type() == QDBusMessage::ReplyMessage;
    }
  }
  QDBusConnection::disconnectFromBus(name);
  return raised;
}
