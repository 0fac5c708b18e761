// A session bus of the test's own: a dbus-daemon started for it, named by
// DBUS_SESSION_BUS_ADDRESS while the object lives, and a client connection to it that records
// the signals sent on the bus.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include <sys/types.h>

#include "tests/support/temp_dir.h"

class PrivateBus : public QObject {
  Q_OBJECT

 public:
  PrivateBus();
  ~PrivateBus() override;
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  // False when dbus-daemon is missing or did not start: the test skips.
  bool Running() const { return !address_.isEmpty(); }
  const QString& Address() const { return address_; }
  // The test's own connection to the bus.
  QDBusConnection Client() const;
  // The signals of the MPRIS object seen by the client, in their order.
  const QList<QDBusMessage>& Signals() const { return signals_; }
  void ClearSignals() { signals_.clear(); }
  // Pings Service and waits for its answer: the signals it sent before have then been
  // recorded (the client takes both in the order the bus delivers them).
  void RoundTrip(const QString& Service);

 public slots:
  void Record(const QDBusMessage& Signal) { signals_.append(Signal); }
  void Answered() { answered_ = true; }

 private:
  pid_t daemon_ = -1;
  QString address_;
  std::unique_ptr<ScopedEnv> env_;
  QList<QDBusMessage> signals_;
  bool answered_ = false;
};
