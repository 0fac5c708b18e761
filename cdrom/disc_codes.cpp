/*
 * Each read sends one command into a buffer on the stack and hands it to a decoder that needs no
 * drive. Both decoders pass the reply through ValidCode, then test the form of the code. A failed
 * command and a refused reply both come back as an empty string, so callers cannot tell them
 * apart.
 */
#include "cdrom/disc_codes.h"

#include <string_view>

#include "cdrom/cd_rom.h"
#include "platform/scsi/byte_order.h"
#include "platform/scsi/scsi_opcodes.h"
#include "platform/scsi/sub_channel_format.h"

using namespace aspi;
using namespace scsi;

namespace {

// The code of a reply of the format asked for with its valid bit set; empty otherwise.
std::string_view ValidCode(const uint8_t* Reply, std::size_t Length, uint8_t Format,
                           std::size_t Characters) {
  // The size test must come first, because the later tests index into the reply. The length field
  // at byte 2 does not count the header, so the header is added before comparing.
  if (Length < kSubChannelCodeReply ||
      BigEndian16(&Reply[2]) + kSubChannelHeader < kSubChannelCodeReply ||
      Reply[kSubChannelFormatAt] != Format || !(Reply[kSubChannelValidAt] & kSubChannelValid))
    return {};
  // The view points into Reply, so the decoders copy it into a string before the buffer goes.
  return {reinterpret_cast<const char*>(&Reply[kSubChannelCodeAt]), Characters};
}

}  // namespace

std::string DecodeCatalogNumber(const uint8_t* Reply, std::size_t Length) {
  const std::string_view code =
      ValidCode(Reply, Length, kSubChannelCatalogNumber, kCatalogNumberDigits);
  return IsCatalogNumber(code) ? std::string(code) : std::string();
}

std::string DecodeIsrc(const uint8_t* Reply, std::size_t Length, uint8_t Track) {
  const std::string_view code = ValidCode(Reply, Length, kSubChannelIsrc, kIsrcCharacters);
  // An empty code is tested first: only a non-empty one proves the reply long enough to read its
  // track byte.
  if (code.empty() || Reply[kSubChannelTrackAt] != Track) return {};
  return IsIsrc(code) ? std::string(code) : std::string();
}

// READ SUB-CHANNEL's SubQ and format go in CDB bytes 2 and 3, the top bytes of SendCdb10's
// block address; the track in byte 6.
bool TCdRom::ReadSubChannelCode(uint8_t Format, uint8_t Track,
                                uint8_t (&Reply)[kSubChannelCodeReply]) {
  const uint32_t subQAndFormat = (uint32_t{kSubQ} << 24) | (uint32_t{Format} << 16);
  return SendCdb10(op::kReadSubChannel, 0, subQAndFormat, Track, sizeof Reply, Reply, sizeof Reply,
                   SRB_DIR_IN, FShortTimeout);
}

std::string TCdRom::ReadCatalogNumber() {
  const auto use = Use();
  uint8_t reply[kSubChannelCodeReply];
  if (!ReadSubChannelCode(kSubChannelCatalogNumber, 0, reply)) return {};
  return DecodeCatalogNumber(reply, sizeof reply);
}

std::string TCdRom::ReadIsrc(uint8_t Track) {
  const auto use = Use();
  uint8_t reply[kSubChannelCodeReply];
  if (!ReadSubChannelCode(kSubChannelIsrc, Track, reply)) return {};
  return DecodeIsrc(reply, sizeof reply, Track);
}
