#include "tests/support/http_stand_in.h"

#include <QHostAddress>
#include <QTcpSocket>

THttpStandIn::THttpStandIn() {
  clock_.start();
  server_.listen(QHostAddress::LocalHost);
  QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // A request without a body: its head ends in an empty line.
        if (socket->property("answered").toBool()) return;
        // The head may come in pieces. Peeking leaves the bytes in the socket, so the next
        // readyRead sees it from the start again.
        const QByteArray head = socket->peek(socket->bytesAvailable());
        if (!head.contains("\r\n\r\n")) return;
        socket->setProperty("answered", true);
        Answer(socket, head);
      });
    }
  });
}

QUrl THttpStandIn::Url() const {
  return QUrl(QString("http://127.0.0.1:%1/").arg(server_.serverPort()));
}

void THttpStandIn::Answer(QTcpSocket* Socket, const QByteArray& Head) {
  const QList<QByteArray> lines = Head.split('\n');
  const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
  THttpRequest request;
  request.Target = first.value(1);
  request.AtMs = clock_.elapsed();
  for (const QByteArray& line : lines) {
    if (line.toLower().startsWith("user-agent:")) request.UserAgent = line.mid(11).trimmed();
  }
  requests_.push_back(request);
  const QByteArray path = request.Target.split('?').value(0);
  const auto found = replies_.find(path);
  const THttpReply reply = found != replies_.end() ? found->second : THttpReply{404, "{}"};
  if (reply.Mode == THttpReply::TMode::kNoAnswer) return;
  if (reply.Mode == THttpReply::TMode::kHeld) {
    held_.emplace_back(Socket, reply);
    QObject::connect(Socket, &QTcpSocket::disconnected, &server_, [this] { ++abandoned_; });
    return;
  }
  Send(Socket, reply);
}

void THttpStandIn::ReleaseHeld() {
  for (auto& [socket, reply] : held_) {
    if (!socket || socket->state() != QAbstractSocket::ConnectedState) continue;
    QObject::disconnect(socket, &QTcpSocket::disconnected, &server_, nullptr);
    Send(socket, reply);
  }
  held_.clear();
}

void THttpStandIn::Send(QTcpSocket* Socket, const THttpReply& reply) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.Status) + " Stand-in\r\n";
  out += "Content-Length: " + QByteArray::number(reply.Body.size()) + "\r\n";
  out += "Connection: close\r\n";
  for (const auto& [name, value] : reply.Headers)
    out += name + ": " + value + "\r\n";
  out += "\r\n";
  out += reply.Mode == THttpReply::TMode::kCutShort ? reply.Body.left(reply.Body.size() / 2)
                                                    : reply.Body;
  Socket->write(out);
  Socket->disconnectFromHost();
}
