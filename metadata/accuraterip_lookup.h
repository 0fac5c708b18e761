// Asks the AccurateRip database for a disc's pressings. The service speaks plain HTTP only:
// what it is sent is one GET of the disc's file, whose name is the disc's AccurateRip IDs
// (its track count, two sums of its track addresses and its FreeDB ID: nothing but the table
// of contents), with Velora's user agent; nothing else.
#pragma once

#include <QUrl>
#include <string>
#include <vector>

#include "cdrom/accuraterip_id.h"
#include "metadata/accuraterip_reply.h"

// The database's base address: the build's value or VELORA_ACCURATERIP_URL, plain HTTP or
// HTTPS; an empty URL for anything else.
QUrl AccurateRipAddress();

// The disc's file under Base: "a/b/c/dBAR-NNN-xxxxxxxx-yyyyyyyy-zzzzzzzz.bin", a b c being
// the last three hex digits of the first ID, the last first.
QUrl AccurateRipFileUrl(const QUrl& Base, const TAccurateRipId& Id);

struct TAccurateRipAnswer {
  enum TKind { kFound, kNotInDatabase, kFailed } Kind = kFailed;
  std::vector<TAccurateRipPressing> Pressings;
  std::string Error;  // for kFailed, as the log says it
};

// Sends the GET and waits for its answer in an event loop of its own, at most TimeoutMs; for
// a thread that may wait (a rip's). A 404 is kNotInDatabase; a reply that does not parse for
// this disc, over its limit, or any other failure is kFailed.
TAccurateRipAnswer FetchAccurateRip(const QUrl& Base, const TAccurateRipId& Id,
                                    int TimeoutMs = 10000);
