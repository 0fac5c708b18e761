// One GET to an outside service with the bounds every lookup keeps: it ends after TimeoutMs
// whatever the server does, asks for nothing compressed and takes no compressed answer, and
// a reply larger than Limit bytes (as its length states, or as its body comes) is cut off; a
// redirect is followed only where MayRedirect allows it.
#pragma once

#include <QByteArray>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;

using TRedirectRule = std::function<bool(const QUrl& From, const QUrl& To)>;

// Done runs in Context's thread with the finished reply (its status and error; the caller
// deletes it later) and its body, empty when the body went over the limit.
void BoundedGet(QNetworkAccessManager& Network, const QUrl& Url, qint64 Limit, int TimeoutMs,
                const QByteArray& Accept, TRedirectRule MayRedirect, QObject* Context,
                std::function<void(QNetworkReply* Reply, const QByteArray& Body)> Done);
