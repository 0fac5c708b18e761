// A small HTTP/1.1 server on 127.0.0.1 standing in for the MusicBrainz web service and the
// Cover Art Archive: a canned reply per path, every request noted. It runs on the test's own
// event loop.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>
#include <map>
#include <utility>
#include <vector>

struct THttpReply {
  enum class TMode {
    kWhole,     // status, headers and the whole body, then the connection closes
    kCutShort,  // the headers promise the whole body, half of it comes, the connection closes
    kNoAnswer,  // the request is read and nothing is ever sent
    kHeld,      // the request is read and answered whole once ReleaseHeld is called
  };
  using THeaders = std::vector<std::pair<QByteArray, QByteArray>>;

  THttpReply(int Status_ = 200, QByteArray Body_ = {}, THeaders Headers_ = {},
             TMode Mode_ = TMode::kWhole)
      : Status(Status_), Body(std::move(Body_)), Headers(std::move(Headers_)), Mode(Mode_) {}

  int Status;
  QByteArray Body;
  THeaders Headers;
  TMode Mode;
};

struct THttpRequest {
  QByteArray Target;  // path and query, as sent
  QByteArray UserAgent;
  qint64 AtMs = 0;  // since the server started
};

class THttpStandIn {
 public:
  THttpStandIn();
  THttpStandIn(const THttpStandIn&) = delete;
  THttpStandIn& operator=(const THttpStandIn&) = delete;

  // "http://127.0.0.1:<port>/".
  QUrl Url() const;
  // The reply for a path (the query left out); any other path gets 404.
  void Reply(const QByteArray& Path, THttpReply Reply) { replies_[Path] = std::move(Reply); }
  const std::vector<THttpRequest>& Requests() const { return requests_; }
  // Answers the requests held so far; those whose client has gone get nothing.
  void ReleaseHeld();
  // Held requests whose client closed the connection before the answer.
  int Abandoned() const { return abandoned_; }

 private:
  void Answer(QTcpSocket* Socket, const QByteArray& Head);
  static void Send(QTcpSocket* Socket, const THttpReply& Reply);

  QTcpServer server_;
  QElapsedTimer clock_;
  std::map<QByteArray, THttpReply> replies_;
  std::vector<THttpRequest> requests_;
  std::vector<std::pair<QPointer<QTcpSocket>, THttpReply>> held_;
  int abandoned_ = 0;
};
