#include "metadata/bounded_get.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

#include "metadata/service_address.h"

namespace {

constexpr int kMaxRedirects = 5;

// Moves what the reply holds into Body, at most one byte past Limit; true when it is over.
bool TakeUpTo(QNetworkReply* reply, QByteArray& body, qint64 limit) {
  if (reply->isOpen()) body += reply->read(std::max<qint64>(0, limit + 1 - body.size()));
  return body.size() > limit;
}

}  // namespace

void BoundedGet(QNetworkAccessManager& Network, const QUrl& Url, qint64 Limit, int TimeoutMs,
                const QByteArray& Accept, TRedirectRule MayRedirect, QObject* Context,
                std::function<void(QNetworkReply* Reply, const QByteArray& Body)> Done) {
  QNetworkRequest request(Url);
  request.setHeader(QNetworkRequest::UserAgentHeader, LookupUserAgent());
  request.setRawHeader("Accept", Accept);
  // Nothing compressed is asked for, so the limits count the bytes that are used.
  request.setRawHeader("Accept-Encoding", "identity");
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  QNetworkReply* reply = Network.get(request);
  // Whatever the server does (answers nothing, or a byte a minute), the request ends.
  QTimer::singleShot(TimeoutMs, reply, &QNetworkReply::abort);
  QObject::connect(reply, &QNetworkReply::redirected, reply,
                   [reply, MayRedirect = std::move(MayRedirect)](const QUrl& To) {
                     if (MayRedirect(reply->url(), reply->url().resolved(To)))
                       emit reply->redirectAllowed();
                     else
                       reply->abort();
                   });
  // An encoding not asked for, or a length over the limit, ends the reply before its body.
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, Limit] {
    const QByteArray coding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if ((!coding.isEmpty() && coding != "identity") || length > Limit) reply->abort();
  });
  // The body is counted as it comes, and the reply ends once it is over the limit.
  auto body = std::make_shared<QByteArray>();
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, body, Limit] {
    if (TakeUpTo(reply, *body, Limit)) reply->abort();
  });
  QObject::connect(reply, &QNetworkReply::finished, Context,
                   [reply, body, Limit, Done = std::move(Done)] {
                     const bool over = TakeUpTo(reply, *body, Limit);
                     Done(reply, over ? QByteArray() : *body);
                   });
}
