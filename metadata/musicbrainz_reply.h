// The MusicBrainz web service's answer for a disc ID (version 2, JSON, with the recordings and
// artist credits), read as outside input: any reply, however malformed or large, gives either
// the titles of one release or none.
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <cstdint>
#include <optional>

#include "metadata/release_titles.h"

// The release for Disc: among the releases' media, those with as many tracks as the disc has
// audio tracks and carrying the disc (its disc ID, or its offsets and length). Several such
// releases are told apart, in this order, by: a front cover in the Cover Art Archive, the
// status "Official", the earliest date (compared as a date: "2006-01-30" before "2006-02" before
// "2006"; a release without a date, or with one in no such form, last), and the lowest
// release ID, so that the choice does not depend on the reply's order. None when no release
// fits or the reply is not such JSON. Texts lose control characters and are cut to
// kMaxTitleLength characters. The date is the release's when it is such a date, and the disc number
// the position of the medium that carries the disc.
std::optional<TReleaseTitles> ParseDiscIdReply(const QByteArray& Reply, const TDiscId& Disc);

inline constexpr int kMaxTitleLength = 255;

// A release ID as the service writes it: a UUID in lower case.
bool IsReleaseId(const std::string& Id);
// A release date as the service writes it: "2006", "2006-01" or "2006-01-30".
bool IsReleaseDate(const std::string& Date);
// The position of a medium in its release, as the service counts them: a whole number from 1
// to kMostMedia; 0 for any other value.
inline constexpr int32_t kMostMedia = 999;
int32_t MediumPosition(const QJsonValue& Value);
