// The two MPRIS interfaces of the object /org/mpris/MediaPlayer2, each answering from the
// player's plain interface (mpris_player.h).
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "platform/desktop/mpris_player.h"

// Metadata as MPRIS spells it: a map of xesam: and mpris: keys; empty without a track.
QVariantMap MprisMetadata(const TMprisTrack& Track);

// Calls carry out a player command, which may wait for the streaming thread or a drive and
// handles the thread's messages meanwhile: a call that comes while the player is busy is
// answered after the command, in order (RunWhenIdle), never inside it. Past this many waiting
// calls, a call is refused at once with org.freedesktop.DBus.Error.LimitsExceeded.
inline constexpr int kMaxHeldMprisCalls = 32;

// The object /org/mpris/MediaPlayer2, owner of the two adaptors. The bus gives the call being
// handled to the object, not to its adaptors, so the object is the context.
class TMprisObject : public QObject, public QDBusContext {
  Q_OBJECT
};

// What both adaptors share: running a call's work when the player is idle and answering then.
class TMprisCalls {
 public:
  // Runs Work when the player is idle, then answers the call Context handles (if any).
  void Answer(const QDBusContext& Context, std::function<void()> Work);
  // Runs Work when the player is idle; the call has been answered already (a property write).
  void Later(std::function<void()> Work);

 private:
  // Expires with the adaptor: work held past the service's end is dropped.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// org.mpris.MediaPlayer2: the program itself.
class TMprisRootAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
  Q_PROPERTY(bool CanQuit READ CanQuit)
  Q_PROPERTY(bool CanRaise READ CanRaise)
  Q_PROPERTY(bool HasTrackList READ HasTrackList)
  Q_PROPERTY(QString Identity READ Identity)
  Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
  Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
  Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)

 public:
  TMprisRootAdaptor(TMprisObject* Owner, const TMprisPlayer& Player);

  bool CanQuit() const { return true; }
  bool CanRaise() const { return true; }
  bool HasTrackList() const { return false; }
  QString Identity() const { return "Velora"; }
  // The installed desktop entry's name without ".desktop", as the program gave it to Qt.
  QString DesktopEntry() const;
  QStringList SupportedUriSchemes() const { return {}; }
  QStringList SupportedMimeTypes() const { return {}; }

 public Q_SLOTS:
  void Raise();
  void Quit();

 private:
  const TMprisPlayer& player_;
  const TMprisObject& object_;
  TMprisCalls calls_;
};

// org.mpris.MediaPlayer2.Player: the transport, the playback mode and the track.
class TMprisPlayerAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
  Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
  Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE SetLoopStatus)
  Q_PROPERTY(bool Shuffle READ Shuffle WRITE SetShuffle)
  Q_PROPERTY(double Rate READ Rate)
  Q_PROPERTY(double MinimumRate READ Rate)
  Q_PROPERTY(double MaximumRate READ Rate)
  Q_PROPERTY(QVariantMap Metadata READ Metadata)
  Q_PROPERTY(qlonglong Position READ Position)
  Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
  Q_PROPERTY(bool CanGoNext READ CanGoNext)
  Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
  Q_PROPERTY(bool CanPlay READ CanPlay)
  Q_PROPERTY(bool CanPause READ CanPause)
  Q_PROPERTY(bool CanSeek READ CanSeek)
  Q_PROPERTY(bool CanControl READ CanControl)

 public:
  TMprisPlayerAdaptor(TMprisObject* Owner, const TMprisPlayer& Player);

  QString PlaybackStatus() const;
  QString LoopStatus() const;
  void SetLoopStatus(const QString& Value);
  bool Shuffle() const { return player_.Status().Shuffle; }
  void SetShuffle(bool Value);
  // The player plays at its own speed only.
  double Rate() const { return 1.0; }
  QVariantMap Metadata() const { return MprisMetadata(player_.Status().Track); }
  qlonglong Position() const { return player_.Status().PositionUs; }
  double Volume() const { return player_.Status().Volume; }
  void SetVolume(double Value);
  bool CanGoNext() const { return player_.Status().CanGoNext; }
  bool CanGoPrevious() const { return player_.Status().CanGoPrevious; }
  bool CanPlay() const { return player_.Status().CanPlay; }
  bool CanPause() const { return player_.Status().CanPause; }
  bool CanSeek() const { return player_.Status().CanSeek; }
  bool CanControl() const { return player_.Status().CanControl; }

 public Q_SLOTS:
  void Next();
  void Previous();
  void Pause();
  void PlayPause();
  void Stop();
  void Play();
  void Seek(qlonglong Offset);
  void SetPosition(const QDBusObjectPath& TrackId, qlonglong Position);
  // No addresses are taken (SupportedUriSchemes is empty).
  void OpenUri(const QString& Uri);

 Q_SIGNALS:
  void Seeked(qlonglong Position);

 private:
  const TMprisPlayer& player_;
  const TMprisObject& object_;
  TMprisCalls calls_;
};
