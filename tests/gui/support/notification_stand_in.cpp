/*
 * Exports the slots on a bus and records each notification sent there.
 */
#include "tests/gui/support/notification_stand_in.h"

bool TNotificationStandIn::Register(QDBusConnection Bus) {
  // The object goes first: whoever finds the name can already call it.
  return Bus.registerObject("/org/freedesktop/Notifications", this,
                            QDBusConnection::ExportAllSlots) &&
         Bus.registerService("org.freedesktop.Notifications");
}

uint TNotificationStandIn::Notify(const QString& AppName, uint ReplacesId, const QString& AppIcon,
                                  const QString& Summary, const QString& Body, const QStringList&,
                                  const QVariantMap& Hints, int) {
  Notices.push_back({AppName, ReplacesId, AppIcon, Summary, Body, Hints});
  // Counted after the push, so never 0, even for a replacing call.
  return static_cast<uint>(Notices.size());
}
