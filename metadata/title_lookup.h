// Asks the MusicBrainz web service for a disc's titles and the Cover Art Archive for its front
// cover, on the calling thread's event loop: nothing waits for an answer. What is found goes
// into the title cache before it is handed on (titles the cache cannot keep are handed on all
// the same). Requests are spaced at least IntervalMs apart (longer after a 503 with
// Retry-After), each ends after TimeoutMs whatever the server does, and a reply larger than
// its limit (counted in the bytes used: nothing compressed is asked for or taken) is cut off
// and counts as failed, as does a redirect to an address the base address could not have.
// Cover art is decoded on a worker thread (see CoverPng).
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>

#include "metadata/release_titles.h"

class QNetworkAccessManager;
class QNetworkReply;

struct TLookupLimits {
  int TimeoutMs = 10000;
  int IntervalMs = 1000;
  qint64 MaxReplyBytes = 4 * 1024 * 1024;
  qint64 MaxPictureBytes = 2 * 1024 * 1024;
  // The longest wait a Retry-After can impose, in seconds.
  int MaxRetryAfterSeconds = 300;
};

class TTitleLookup {
 public:
  using TFound = std::function<void(const TReleaseTitles& Titles)>;
  using TCoverFound = std::function<void(const std::string& Path)>;

  // An empty address is never asked: without the service's address nothing is sent at all.
  TTitleLookup(QUrl MusicBrainz, QUrl CoverArt, TLookupLimits Limits = {});
  ~TTitleLookup();
  TTitleLookup(const TTitleLookup&) = delete;
  TTitleLookup& operator=(const TTitleLookup&) = delete;

  // Asks for the disc's titles, in place of any earlier question (whose answer is dropped).
  // Found gets them once they are known and kept; then, when the release has a front cover,
  // CoverFound gets the kept picture's path. A failure (no network, time-out, an error
  // status, a reply that names no release for the disc) calls neither and keeps nothing.
  void LookUp(const TDiscId& Disc, TFound Found, TCoverFound CoverFound);
  // Asks only for the front cover of a release whose titles are known, in place of any
  // earlier question.
  void LookUpCover(const std::string& DiscId, const std::string& ReleaseId, TCoverFound CoverFound);
  // Drops the question asked last: its requests under way end, nothing more is sent for it,
  // and no answer of it is kept or handed on.
  void Forget();

  // The titles of the last disc asked for are still awaited.
  bool Pending() const { return pending_; }
  // Nothing is under way: no request waits to be sent or for its answer, no picture is being
  // decoded.
  bool Idle() const { return underWay_ == 0; }

 private:
  // Sends a GET once the spacing allows it; Done gets the whole body of a 200 reply, or is not
  // called. Answers to an earlier question are dropped.
  void Get(const QUrl& Url, qint64 Limit, std::function<void(const QByteArray& Body)> Done);
  void Send(const QUrl& Url, qint64 Limit, std::function<void(const QByteArray& Body)> Done);
  void Finished(QNetworkReply* Reply, int Question, const QByteArray& Body,
                const std::function<void(const QByteArray& Body)>& Done);
  void AskForCover(const std::string& DiscId, const std::string& ReleaseId,
                   const TCoverFound& CoverFound);

  QUrl musicBrainz_;
  QUrl coverArt_;
  TLookupLimits limits_;
  // Made at the first request, so that a player that never asks opens nothing.
  std::unique_ptr<QNetworkAccessManager> network_;
  // The owner of the timers and connections: they end with the lookup.
  QObject context_;
  QElapsedTimer clock_;
  qint64 nextSendMs_ = 0;
  int question_ = 0;
  bool pending_ = false;
  // Requests waiting or sent, and pictures being decoded.
  int underWay_ = 0;
};
