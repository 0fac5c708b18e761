// The player on the session bus as org.mpris.MediaPlayer2.velora, so that the desktop's
// media keys and media widgets control it. Without a session bus, or when another program
// holds the name, there is no service and nothing is said.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "platform/desktop/mpris_adaptors.h"
#include "platform/desktop/mpris_player.h"

class TMprisPlayerAdaptor;

class TMprisService {
 public:
  // The service on the bus that DBUS_SESSION_BUS_ADDRESS names; none without one.
  static std::unique_ptr<TMprisService> Start(TMprisPlayer Player);

  static const QString kServiceName;  // org.mpris.MediaPlayer2.velora
  static const QString kObjectPath;   // /org/mpris/MediaPlayer2
  ~TMprisService();
  TMprisService(const TMprisService&) = delete;
  TMprisService& operator=(const TMprisService&) = delete;

  // Signals what changed since the last call (PropertiesChanged), and Seeked when the
  // position jumped. Called often enough that playing moves the position by at most a second
  // from one call to the next.
  void Update();

 private:
  TMprisService(TMprisPlayer Player, QString ConnectionName);
  bool Register();

  TMprisPlayer player_;
  QString connectionName_;
  TMprisObject object_;  // /org/mpris/MediaPlayer2, the adaptors' owner
  TMprisPlayerAdaptor* playerAdaptor_;
  TMprisStatus shown_;
};
