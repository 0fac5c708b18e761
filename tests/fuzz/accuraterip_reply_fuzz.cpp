// libFuzzer target: any bytes as the AccurateRip database's file for a disc of three tracks.
// Whatever the bytes, the result is none or pressings of exactly three tracks that account
// for every byte of the reply, and each track's verdict is one of the three.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "metadata/accuraterip_reply.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  TAccurateRipId id;
  id.TrackCount = 3;
  id.Id1 = 0x0001b7d2;
  id.Id2 = 0x0005c0b1;
  id.FreeDbId = 0x1e0a8e03;
  const auto pressings = ParseAccurateRipReply(bytes, id);
  if (!pressings) return 0;
  Check(!pressings->empty());
  Check(pressings->size() * (13 + 9 * 3) == size);
  for (const TAccurateRipPressing& pressing : *pressings)
    Check(pressing.size() == 3);
  for (std::size_t t = 0; t < 3; ++t) {
    const TAccurateRipVerdict verdict =
        AccurateRipVerdictOf(*pressings, t, (*pressings)[0][t].Crc, 0x12345678);
    Check(verdict.Kind != TAccurateRipVerdict::kAccurate || verdict.Confidence > 0);
  }
  return 0;
}
