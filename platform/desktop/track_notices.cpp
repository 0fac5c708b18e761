#include "platform/desktop/track_notices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QUrl>
#include <QVariantMap>

namespace {

constexpr int kShownMs = 5000;

}  // namespace

void TTrackNotices::Show(const QString& Title, const QString& Body, const QString& CoverPath) {
  // A connection of its own for the bus DBUS_SESSION_BUS_ADDRESS names now, so a bus that
  // changes (a desktop session started again, a test's own) is followed.
  const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (address.isEmpty()) return;
  QDBusConnection bus = QDBusConnection::connectToBus(address, "velora-notices " + address);
  if (!bus.isConnected()) return;
  QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                     "/org/freedesktop/Notifications",
                                                     "org.freedesktop.Notifications", "Notify");
  QVariantMap hints{{"desktop-entry", QGuiApplication::desktopFileName()},
                    {"category", "x-gnome.music"}};
  if (!CoverPath.isEmpty()) hints.insert("image-path", QUrl::fromLocalFile(CoverPath).toString());
  const QString icon = QGuiApplication::desktopFileName();
  call << QString("Velora") << shown_ << icon << Title << Body << QStringList() << hints
       << int32_t{kShownMs};
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
    // The answer is the service's: only a number of the right type is kept.
    const QDBusPendingReply<uint32_t> reply = *w;
    if (reply.isValid()) shown_ = reply.value();
    w->deleteLater();
  });
}
