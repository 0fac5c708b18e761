// A stand-in for the desktop's notification service on a test's bus: it owns
// org.freedesktop.Notifications and keeps every Notify call it is sent, answering each with a
// number of its own (1, 2, ...).
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <vector>

struct TNotice {
  QString AppName;
  uint ReplacesId;
  QString Icon, Summary, Body;
  QVariantMap Hints;
};

class TNotificationStandIn : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  // False when the name or the object could not be taken.
  bool Register(QDBusConnection Bus);

  std::vector<TNotice> Notices;

 public slots:
  uint Notify(const QString& AppName, uint ReplacesId, const QString& AppIcon,
              const QString& Summary, const QString& Body, const QStringList& Actions,
              const QVariantMap& Hints, int ExpireTimeout);
};
