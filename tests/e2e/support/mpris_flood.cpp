// Sends COUNT calls of MEMBER to the player's MPRIS object all at once, over one session-bus
// connection, and waits until every one is answered. Prints how many were answered, refused
// (org.freedesktop.DBus.Error.LimitsExceeded) and failed otherwise (a time-out among them), and
// how many answers came before one sent earlier. Ends with 0 when every call was answered or
// refused, in order; 1 otherwise; 2 on bad arguments.
//   velora-mpris-flood COUNT MEMBER
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int count = argc == 3 ? QString(argv[1]).toInt() : 0;
  if (count <= 0) {
    std::fprintf(stderr, "usage: velora-mpris-flood COUNT MEMBER\n");
    return 2;
  }
  const QString member = argv[2];
  QDBusConnection bus = QDBusConnection::sessionBus();
  int answered = 0, refused = 0, failed = 0, overtaken = 0, last = -1, finished = 0;
  for (int i = 0; i < count; ++i) {
    const QDBusMessage call =
        QDBusMessage::createMethodCall("org.mpris.MediaPlayer2.velora", "/org/mpris/MediaPlayer2",
                                       "org.mpris.MediaPlayer2.Player", member);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 120000), &app);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [&, i](QDBusPendingCallWatcher* w) {
                       if (!w->isError()) {
                         ++answered;
                         if (i < last) ++overtaken;
                         last = i;
                       } else if (w->error().type() == QDBusError::LimitsExceeded) {
                         ++refused;
                       } else {
                         if (failed == 0)
                           std::fprintf(stderr, "%s\n", qPrintable(w->error().message()));
                         ++failed;
                       }
                       if (++finished == count) app.quit();
                     });
  }
  QCoreApplication::exec();
  std::printf("answered=%d refused=%d failed=%d overtaken=%d\n", answered, refused, failed,
              overtaken);
  return failed == 0 && overtaken == 0 ? 0 : 1;
}
