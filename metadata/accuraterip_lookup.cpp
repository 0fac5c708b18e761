/*
 * Builds the address of a disc's file, fetches it and sorts the outcome into found, not in the
 * database or failed. The answer starts as failed, so the error branches only add their text. An
 * address that is refused comes back empty, and the fetch then ends before any request is made.
 */
#include "metadata/accuraterip_lookup.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>

#include "metadata/bounded_get.h"

QUrl AccurateRipAddress() {
  const QString override = qEnvironmentVariable("VELORA_ACCURATERIP_URL");
  QUrl address(override.isEmpty() ? QString(VELORA_ACCURATERIP_URL) : override);
  if (!address.isValid() || address.host().isEmpty() ||
      (address.scheme() != "http" && address.scheme() != "https"))
    return {};
  // Resolving a relative path replaces whatever follows the last slash: without this, a base path
  // of /db would lose its db.
  if (!address.path().endsWith('/')) address.setPath(address.path() + '/');
  return address;
}

QUrl AccurateRipFileUrl(const QUrl& Base, const TAccurateRipId& Id) {
  char path[80];
  // A first ID ending in b3c gives the folders c/3/b.
  std::snprintf(path, sizeof path, "%x/%x/%x/dBAR-%s.bin", Id.Id1 & 0xF, (Id.Id1 >> 4) & 0xF,
                (Id.Id1 >> 8) & 0xF, AccurateRipIdText(Id).c_str());
  return Base.resolved(QUrl(QString::fromLatin1(path)));
}

TAccurateRipAnswer FetchAccurateRip(const QUrl& Base, const TAccurateRipId& Id, int TimeoutMs) {
  TAccurateRipAnswer answer;
  if (Base.isEmpty()) {
    answer.Error = "no address for the database";
    return answer;
  }
  QNetworkAccessManager network;
  QEventLoop loop;
  // Only to the same host, and never from HTTPS down to plain HTTP.
  const auto mayRedirect = [](const QUrl& From, const QUrl& To) {
    return To.host() == From.host() && (To.scheme() == From.scheme() || To.scheme() == "https");
  };
  BoundedGet(
      network, AccurateRipFileUrl(Base, Id), kMaxAccurateRipReply, TimeoutMs,
      "application/octet-stream", mayRedirect, &loop,
      [&](QNetworkReply* Reply, const QByteArray& Body) {
        const int status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Tested before the error, since Qt reports a 404 as an error too and it would otherwise
        // count as a failure.
        if (status == 404) {
          answer.Kind = TAccurateRipAnswer::kNotInDatabase;
        } else if (Reply->error() != QNetworkReply::NoError || status != 200) {
          answer.Error = "the database did not answer (" + Reply->errorString().toStdString() + ")";
        } else if (auto pressings = ParseAccurateRipReply(Body, Id)) {
          answer.Kind = TAccurateRipAnswer::kFound;
          answer.Pressings = std::move(*pressings);
        } else {
          answer.Error = "the database's answer is not a file of this disc";
        }
        // The reply is still emitting its finished signal here, so it must not be deleted at once.
        Reply->deleteLater();
        loop.quit();
      });
  loop.exec();
  return answer;
}
