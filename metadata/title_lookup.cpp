#include "metadata/title_lookup.h"

#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <memory>
#include <utility>

#include "metadata/bounded_get.h"
#include "metadata/cover_picture.h"
#include "metadata/musicbrainz_reply.h"
#include "metadata/service_address.h"
#include "metadata/title_cache.h"

namespace {

// Retry-After in seconds; an HTTP date or anything else counts as a minute.
int RetryAfterSeconds(const QNetworkReply* reply, int limit) {
  bool number = false;
  const int seconds = reply->rawHeader("Retry-After").trimmed().toInt(&number);
  // With a limit of 300, "900" gives 300, "-5" gives 0 and an HTTP date gives 60.
  return std::clamp(number ? seconds : 60, 0, limit);
}

}  // namespace

TTitleLookup::TTitleLookup(QUrl MusicBrainz, QUrl CoverArt, TLookupLimits Limits)
    : musicBrainz_(std::move(MusicBrainz)), coverArt_(std::move(CoverArt)), limits_(Limits) {
  clock_.start();
}

TTitleLookup::~TTitleLookup() = default;

void TTitleLookup::Forget() {
  ++question_;
  pending_ = false;
  // What is under way ends now: no answer of it is read, no request follows from it.
  if (network_) {
    for (QNetworkReply* reply : network_->findChildren<QNetworkReply*>())
      reply->abort();
  }
}

void TTitleLookup::LookUpCover(const std::string& DiscId, const std::string& ReleaseId,
                               TCoverFound CoverFound) {
  Forget();
  AskForCover(DiscId, ReleaseId, CoverFound);
}

void TTitleLookup::LookUp(const TDiscId& Disc, TFound Found, TCoverFound CoverFound) {
  Forget();
  if (musicBrainz_.isEmpty() || !IsDiscId(Disc.Id)) return;
  pending_ = true;
  QUrl url = musicBrainz_.resolved(QUrl("ws/2/discid/" + QString::fromStdString(Disc.Id)));
  url.setQuery("inc=recordings+artist-credits&fmt=json");
  const int question = question_;
  Get(url, limits_.MaxReplyBytes, [=, this](const QByteArray& Body) {
    pending_ = false;
    const std::optional<TReleaseTitles> titles = ParseDiscIdReply(Body, Disc);
    if (!titles) return;
    // Shown even when the cache cannot keep them: it holds them in memory for the run then.
    WriteCachedTitles(Disc, *titles);
    Found(*titles);
    // Found may have asked about another disc already.
    if (titles->FrontCover && question == question_)
      AskForCover(Disc.Id, titles->ReleaseId, CoverFound);
  });
}

void TTitleLookup::AskForCover(const std::string& DiscId, const std::string& ReleaseId,
                               const TCoverFound& CoverFound) {
  if (coverArt_.isEmpty() || !IsReleaseId(ReleaseId)) return;
  const QUrl url =
      coverArt_.resolved(QUrl("release/" + QString::fromStdString(ReleaseId) + "/front-250"));
  Get(url, limits_.MaxPictureBytes, [=, this](const QByteArray& Body) {
    // Decoded on a worker thread: even within its bounds a picture can take a while.
    const int question = question_;
    auto* decoding = new QFutureWatcher<QByteArray>(&context_);
    ++underWay_;
    QObject::connect(decoding, &QFutureWatcherBase::finished, &context_, [=, this] {
      --underWay_;
      decoding->deleteLater();
      if (question != question_) return;
      if (WriteCachedCover(DiscId, decoding->result())) CoverFound(CachedCoverPath(DiscId));
    });
    decoding->setFuture(QtConcurrent::run(CoverPng, Body));
  });
}

void TTitleLookup::Get(const QUrl& Url, qint64 Limit,
                       std::function<void(const QByteArray& Body)> Done) {
  const int question = question_;
  const qint64 wait = std::max<qint64>(0, nextSendMs_ - clock_.elapsed());
  // Reserved now, so that a second request waits its turn behind this one.
  nextSendMs_ = clock_.elapsed() + wait + limits_.IntervalMs;
  // Precise: a coarse timer may fire up to 5 % early, sooner than the service asked.
  ++underWay_;
  QTimer::singleShot(static_cast<int>(wait), Qt::PreciseTimer, &context_, [=, this] {
    if (question == question_)
      Send(Url, Limit, Done);
    else
      --underWay_;
  });
}

void TTitleLookup::Send(const QUrl& Url, qint64 Limit,
                        std::function<void(const QByteArray& Body)> Done) {
  if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
  nextSendMs_ = std::max(nextSendMs_, clock_.elapsed() + limits_.IntervalMs);
  const int question = question_;
  // A redirect goes where the base address could: HTTPS, or plain HTTP on the loopback, and
  // never from HTTPS down to plain HTTP.
  const auto mayRedirect = [](const QUrl& From, const QUrl& To) {
    const bool downgrade = From.scheme() == "https" && To.scheme() != "https";
    return IsServiceUrl(To) && !downgrade;
  };
  BoundedGet(*network_, Url, Limit, limits_.TimeoutMs, "application/json", mayRedirect, &context_,
             [=, this](QNetworkReply* Reply, const QByteArray& Body) {
               Finished(Reply, question, Body, Done);
             });
}

void TTitleLookup::Finished(QNetworkReply* Reply, int Question, const QByteArray& Body,
                            const std::function<void(const QByteArray& Body)>& Done) {
  --underWay_;
  Reply->deleteLater();
  const int status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status == 503 || status == 429) {
    const qint64 hold = qint64{RetryAfterSeconds(Reply, limits_.MaxRetryAfterSeconds)} * 1000;
    nextSendMs_ = std::max(nextSendMs_, clock_.elapsed() + hold);
  }
  const bool whole = Reply->error() == QNetworkReply::NoError && status == 200;
  if (Question != question_) return;
  if (!whole) {
    pending_ = false;
    return;
  }
  Done(Body);
}
