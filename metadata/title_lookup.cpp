/*
 * Runs each question through a chain of callbacks on the event loop: Get reserves a time slot and
 * starts a timer, Send issues the request, and Finished passes a whole body to the parser or the
 * cover writer. A titles reply can lead to a second pass through the same chain for the cover. The
 * counter question_ ties the steps together: each step remembers the number it started under, and
 * a step whose number is out of date does nothing for its caller.
 */
#include "metadata/title_lookup.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "metadata/musicbrainz_reply.h"
#include "metadata/service_address.h"
#include "metadata/title_cache.h"

namespace {

constexpr int kMaxRedirects = 5;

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
  // A request already sent is not aborted; it runs to its end, and the changed number makes
  // Finished discard the body.
  ++question_;
  pending_ = false;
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
  // Taken before the request, because the callback below compares it after Found has run, and
  // Found may raise question_.
  const int question = question_;
  Get(url, limits_.MaxReplyBytes, [=, this](const QByteArray& Body) {
    // Cleared before Found is called: if Found starts another LookUp, that call sets the flag
    // again, and clearing it afterwards would lose this.
    pending_ = false;
    const std::optional<TReleaseTitles> titles = ParseDiscIdReply(Body, Disc);
    if (!titles || !WriteCachedTitles(Disc, *titles)) return;
    Found(*titles);
    // Found may have asked about another disc already.
    if (titles->FrontCover && question == question_)
      AskForCover(Disc.Id, titles->ReleaseId, CoverFound);
  });
}

// Leaves question_ alone, so that a cover asked for after the titles still belongs to the same
// question and one Forget drops both.
void TTitleLookup::AskForCover(const std::string& DiscId, const std::string& ReleaseId,
                               const TCoverFound& CoverFound) {
  if (coverArt_.isEmpty() || !IsReleaseId(ReleaseId)) return;
  const QUrl url =
      coverArt_.resolved(QUrl("release/" + QString::fromStdString(ReleaseId) + "/front-250"));
  Get(url, limits_.MaxPictureBytes, [=](const QByteArray& Body) {
    if (WriteCachedCover(DiscId, Body)) CoverFound(CachedCoverPath(DiscId));
  });
}

void TTitleLookup::Get(const QUrl& Url, qint64 Limit,
                       std::function<void(const QByteArray& Body)> Done) {
  const int question = question_;
  // Example with an interval of 1000: at 5000 with nextSendMs_ at 5400, this request waits 400 and
  // moves nextSendMs_ to 6400; another one made at the same moment waits 1400.
  const qint64 wait = std::max<qint64>(0, nextSendMs_ - clock_.elapsed());
  // Reserved now, so that a second request waits its turn behind this one.
  nextSendMs_ = clock_.elapsed() + wait + limits_.IntervalMs;
  // Precise: a coarse timer may fire up to 5 % early, sooner than the service asked.
  QTimer::singleShot(static_cast<int>(wait), Qt::PreciseTimer, &context_, [=, this] {
    // The question may have been dropped during the wait; then nothing is sent.
    if (question == question_) Send(Url, Limit, Done);
  });
}

void TTitleLookup::Send(const QUrl& Url, qint64 Limit,
                        std::function<void(const QByteArray& Body)> Done) {
  if (!network_) network_ = std::make_unique<QNetworkAccessManager>();
  // The timer may have fired late, so the interval is counted again from the actual sending. The
  // maximum keeps a later slot that is already reserved.
  nextSendMs_ = std::max(nextSendMs_, clock_.elapsed() + limits_.IntervalMs);
  QNetworkRequest request(Url);
  request.setHeader(QNetworkRequest::UserAgentHeader, LookupUserAgent());
  request.setRawHeader("Accept", "application/json");
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setMaximumRedirectsAllowed(kMaxRedirects);
  QNetworkReply* reply = network_->get(request);
  const int question = question_;
  // Whatever the server does (answers nothing, or a byte a minute), the request ends.
  QTimer::singleShot(limits_.TimeoutMs, reply, &QNetworkReply::abort);
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                   [reply, Limit](qint64 received, qint64 total) {
                     // The total is -1 when the server gives no length, so the bytes received are
                     // checked as well. The abort still emits finished, and the reply ends in
                     // Finished as a failure.
                     if (received > Limit || total > Limit) reply->abort();
                   });
  QObject::connect(reply, &QNetworkReply::finished, &context_,
                   [=, this] { Finished(reply, question, Done); });
}

void TTitleLookup::Finished(QNetworkReply* Reply, int Question,
                            const std::function<void(const QByteArray& Body)>& Done) {
  // Deletion waits for the event loop, so the reply can still be read below, and every return path
  // is covered.
  Reply->deleteLater();
  const int status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (status == 503 || status == 429) {
    const qint64 hold = qint64{RetryAfterSeconds(Reply, limits_.MaxRetryAfterSeconds)} * 1000;
    // Done before the question is compared: a service that asks for a pause gets it even when the
    // answer itself is no longer wanted.
    nextSendMs_ = std::max(nextSendMs_, clock_.elapsed() + hold);
  }
  // A reply aborted midway can already carry status 200, so the error is tested too.
  const bool whole = Reply->error() == QNetworkReply::NoError && status == 200;
  if (Question != question_) return;
  if (!whole) {
    pending_ = false;
    return;
  }
  Done(Reply->readAll());
}
