// The AccurateRip database's answer for a disc ("dBAR" file): one entry per pressing that its
// users ripped, each of a 13-byte head (track count, the disc's two AccurateRip IDs and its
// FreeDB ID, little-endian) and 9 bytes per track (the confidence, the track's CRC, the CRC
// of frame 450). A track's CRC is its v1 or v2 sum, whichever the submitting ripper made.
// The reply is hostile input: it is taken only whole, in that form, for that disc.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

#include "cdrom/accuraterip_id.h"

// The largest reply taken: a database file holds at most a few dozen pressings of 99 tracks.
inline constexpr qint64 kMaxAccurateRipReply = 256 * 1024;

struct TAccurateRipEntry {
  uint8_t Confidence = 0;
  uint32_t Crc = 0;
};
using TAccurateRipPressing = std::vector<TAccurateRipEntry>;  // one per track

// The pressings of the reply; none when it is empty, cut short, over the limit, or an entry
// names another disc or another number of tracks.
std::optional<std::vector<TAccurateRipPressing>> ParseAccurateRipReply(const QByteArray& Reply,
                                                                       const TAccurateRipId& Id);

// What the database says of one ripped track (0-based Index of the disc's tracks).
struct TAccurateRipVerdict {
  enum TKind { kAccurate, kNotAccurate, kNotInDatabase } Kind = kNotInDatabase;
  int Confidence = 0;  // for kAccurate: the most any pressing gives a matching CRC
  bool V2 = false;     // the match was of the v2 sum
};
TAccurateRipVerdict AccurateRipVerdictOf(const std::vector<TAccurateRipPressing>& Pressings,
                                         std::size_t Index, uint32_t V1, uint32_t V2);
