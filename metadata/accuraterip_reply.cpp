/*
 * Checks a database reply against the disc's IDs and splits it into pressings, then judges a
 * track's two sums against them. One entry that does not match refuses the whole reply, so the
 * verdict never works on part of a file.
 */
#include "metadata/accuraterip_reply.h"

#include <algorithm>

namespace {

constexpr int kHeadBytes = 13;
constexpr int kTrackBytes = 9;

// Bytes 78 56 34 12 give 0x12345678. The cast stops a byte of 0x80 or more from being
// sign-extended over the higher bits.
uint32_t Word(const QByteArray& bytes, qsizetype at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<std::vector<TAccurateRipPressing>> ParseAccurateRipReply(const QByteArray& Reply,
                                                                       const TAccurateRipId& Id) {
  if (Reply.isEmpty() || Reply.size() > kMaxAccurateRipReply) return std::nullopt;
  if (Id.TrackCount < 1 || Id.TrackCount > 99) return std::nullopt;
  // For 12 tracks an entry is 13 + 108 = 121 bytes, so 242 bytes hold two pressings and 250 are
  // refused. Whole entries also keep every read below in bounds.
  const qsizetype entryBytes = kHeadBytes + qsizetype{kTrackBytes} * Id.TrackCount;
  if (Reply.size() % entryBytes != 0) return std::nullopt;
  std::vector<TAccurateRipPressing> pressings;
  for (qsizetype at = 0; at < Reply.size(); at += entryBytes) {
    if (static_cast<uint8_t>(Reply[at]) != Id.TrackCount || Word(Reply, at + 1) != Id.Id1 ||
        Word(Reply, at + 5) != Id.Id2 || Word(Reply, at + 9) != Id.FreeDbId)
      return std::nullopt;
    TAccurateRipPressing pressing(static_cast<std::size_t>(Id.TrackCount));
    for (int t = 0; t < Id.TrackCount; ++t) {
      const qsizetype track = at + kHeadBytes + qsizetype{kTrackBytes} * t;
      pressing[static_cast<std::size_t>(t)] = {static_cast<uint8_t>(Reply[track]),
                                               Word(Reply, track + 1)};
    }
    pressings.push_back(std::move(pressing));
  }
  return pressings;
}

TAccurateRipVerdict AccurateRipVerdictOf(const std::vector<TAccurateRipPressing>& Pressings,
                                         std::size_t Index, uint32_t V1, uint32_t V2) {
  TAccurateRipVerdict verdict;
  for (const TAccurateRipPressing& pressing : Pressings) {
    if (Index >= pressing.size()) continue;
    const TAccurateRipEntry& entry = pressing[Index];
    // A pressing nobody confirmed for this track says nothing about it.
    if (entry.Confidence == 0) continue;
    if (verdict.Kind == TAccurateRipVerdict::kNotInDatabase)
      verdict.Kind = TAccurateRipVerdict::kNotAccurate;
    // The strict comparison keeps the strongest match: confidences 5 for V1, 12 for V2 and 8 for
    // V1 give 12 with V2 set. A CRC equal to both sums counts as v1.
    if ((entry.Crc == V1 || entry.Crc == V2) && entry.Confidence > verdict.Confidence) {
      verdict.Kind = TAccurateRipVerdict::kAccurate;
      verdict.Confidence = entry.Confidence;
      verdict.V2 = entry.Crc == V2 && entry.Crc != V1;
    }
  }
  return verdict;
}
