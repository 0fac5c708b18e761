#include "tests/gui/support/private_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QStandardPaths>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <utility>

#include "tests/support/wait_until.h"

namespace {

const QString kClientName = "velora-test-client";
// The signals of the MPRIS object that the client records: interface and name.
const QString kPath = "/org/mpris/MediaPlayer2";
const std::pair<QString, QString> kRecorded[] = {
    {"org.freedesktop.DBus.Properties", "PropertiesChanged"},
    {"org.mpris.MediaPlayer2.Player", "Seeked"},
};
// How long a loaded machine may take to start the daemon.
constexpr std::chrono::milliseconds kStartWait(30000);

// The first line that the daemon writes, its address; empty when none comes in time.
QString ReadAddress(int Fd) {
  const auto deadline = std::chrono::steady_clock::now() + kStartWait;
  std::string line;
  while (line.empty() || line.back() != '\n') {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return {};
    pollfd ready{Fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    char c;
    if (polled <= 0 || read(Fd, &c, 1) != 1) return {};
    line += c;
  }
  return QString::fromStdString(line).trimmed();
}

}  // namespace

PrivateBus::PrivateBus() {
  const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
  if (daemon.isEmpty()) return;
  // Started by fork and exec, not QProcess: QProcess starts its child with vfork semantics,
  // running in this process's memory until the exec, and ThreadSanitizer then loses the
  // starting thread's locks from its view for the rest of the run. A fork it follows.
  const QByteArray program = daemon.toLocal8Bit();
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return;
  daemon_ = fork();
  if (daemon_ == 0) {
    dup2(output[1], STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDERR_FILENO);
    execl(program.constData(), "dbus-daemon", "--session", "--nofork", "--print-address=1",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(output[1]);
  // The daemon prints its address once it accepts connections.
  if (daemon_ > 0) address_ = ReadAddress(output[0]);
  close(output[0]);
  if (address_.isEmpty()) return;
  env_ = std::make_unique<ScopedEnv>("DBUS_SESSION_BUS_ADDRESS", address_.toStdString());
  QDBusConnection client = QDBusConnection::connectToBus(address_, kClientName);
  for (const auto& [interface, name] : kRecorded)
    client.connect({}, kPath, interface, name, this, SLOT(Record(QDBusMessage)));
}

PrivateBus::~PrivateBus() {
  // Undone here, before the connection closes in its own thread, which would otherwise let go
  // of this object while it is being destroyed.
  if (Running()) {
    for (const auto& [interface, name] : kRecorded)
      Client().disconnect({}, kPath, interface, name, this, SLOT(Record(QDBusMessage)));
  }
  QDBusConnection::disconnectFromBus(kClientName);
  if (daemon_ > 0) {
    kill(daemon_, SIGKILL);
    waitpid(daemon_, nullptr, 0);
  }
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
