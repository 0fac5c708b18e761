/*
 * Builds each reply at its full length in a zeroed local buffer, then hands it to CopyReply, which
 * cuts it to what the caller can take. The length fields therefore tell the size of the full reply
 * even when less is copied, so a caller can ask again with a larger buffer. A refused command
 * returns before CopyReply and leaves the command's buffer and transferred count as they were.
 */
#include "platform/emulated/emulated_replies.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/emulated/msf.h"
#include "platform/scsi/byte_order.h"
#include "platform/scsi/cd_text_format.h"
#include "platform/scsi/sub_channel_format.h"

namespace emulated {

using namespace aspi;
using namespace scsi;
namespace {

constexpr uint32_t kInquiryLength = 96;
constexpr uint8_t kLeadOutTrack = 0xAA;
constexpr uint8_t kAdrPosition = 0x10;  // ADR 1: the Q sub-channel carries the position
constexpr std::size_t kTocHeader = 4;
constexpr std::size_t kTocDescriptor = 8;
constexpr uint8_t kNoAudioStatus = 0x15;  // READ SUB-CHANNEL: no play operation to tell of
constexpr uint8_t kAdrIsrc = 0x30;        // ADR 3: the Q sub-channel carries an ISRC

void PutText(uint8_t* at, std::string_view text) {
  std::memcpy(at, text.data(), text.size());
}

void PutAddress(uint8_t* at, int32_t lba, bool msf) {
  if (!msf) {
    PutBigEndian32(at, static_cast<uint32_t>(lba));
    return;
  }
  // MSF addresses count from 150 frames before LBA 0, so LBA 0 comes out as the bytes 0, 0, 2, 0,
  // that is 00:02:00.
  const Msf time = MsfFromFrames(int64_t{lba} + kMsfLbaOffset);
  at[0] = 0;
  at[1] = static_cast<uint8_t>(time.minute);
  at[2] = static_cast<uint8_t>(time.second);
  at[3] = static_cast<uint8_t>(time.frame);
}

void PutDescriptor(uint8_t* at, uint8_t number, uint8_t control, int32_t lba, bool msf) {
  // ADR takes the high four bits and control the low four: control 4 gives 14h. Bytes 0 and 3 are
  // not written and stay zero from the caller's cleared reply.
  at[1] = kAdrPosition | control;
  at[2] = number;
  PutAddress(at + 4, lba, msf);
}

}  // namespace

void CopyReply(ScsiCommand& command, const uint8_t* reply, uint32_t length, uint32_t allocation) {
  // A 96-byte reply with an allocation length of 36 and a 255-byte buffer copies 36 bytes; an
  // allocation length of zero copies nothing and is no error.
  const uint32_t count = std::min({length, allocation, command.dataLength});
  if (count > 0) std::memcpy(command.data, reply, count);
  command.transferred = count;
}

CommandResult AnswerInquiry(ScsiCommand& command) {
  const uint8_t* cdb = command.cdb;
  if (cdb[1] & 0x01) return kInvalidFieldInCdb;  // EVPD: no vital product data pages
  std::array<uint8_t, kInquiryLength> reply{};
  reply[0] = DTYPE_CDROM;
  reply[1] = 0x80;  // removable medium
  reply[2] = 0x05;  // version: SPC-3
  reply[3] = 0x02;  // response data format
  // Counts the bytes after this one: 96 - 5 = 91.
  reply[4] = kInquiryLength - 5;
  PutText(&reply[8], "VELORA  ");
  PutText(&reply[16], "EMULATED CD-ROM ");
  PutText(&reply[32], "1.0 ");
  // Allocation length: bytes 3..4 (SPC); SCSI-2 callers keep byte 3 zero and use byte 4.
  CopyReply(command, reply.data(), kInquiryLength, BigEndian16(&cdb[3]));
  return std::nullopt;
}

// The format sits in byte 2 (MMC) or, on older drives, in the top bits of byte 9.
uint8_t TocFormat(const uint8_t* cdb) {
  // Byte 2 wins when its low four bits are not zero; with them zero, 80h in byte 9 gives format 2.
  return (cdb[2] & 0x0F) != 0 ? (cdb[2] & 0x0F) : (cdb[9] >> 6);
}

CommandResult AnswerReadToc(const DiscLayout& layout, ScsiCommand& command) {
  const uint8_t* cdb = command.cdb;
  const bool msf = (cdb[1] & 0x02) != 0;
  const uint8_t startTrack = cdb[6];
  // Needs a layout with at least one track, as back() here and front() below have no meaning on an
  // empty list.
  const int lastTrack = layout.tracks.back().number;
  if (TocFormat(cdb) != 0 || (startTrack > lastTrack && startTrack != kLeadOutTrack)) {
    return kInvalidFieldInCdb;
  }
  std::array<uint8_t, kTocHeader + 100 * kTocDescriptor> reply{};
  std::size_t length = kTocHeader;
  for (const LayoutTrack& track : layout.tracks) {
    // Start track 0 lists the whole disc; AAh is above every track number, so only the lead-out is
    // left.
    if (track.number < startTrack) continue;
    PutDescriptor(&reply[length], static_cast<uint8_t>(track.number), track.control, track.startLba,
                  msf);
    length += kTocDescriptor;
  }
  PutDescriptor(&reply[length], kLeadOutTrack, layout.tracks.back().control, layout.leadOutLba,
                msf);
  length += kTocDescriptor;
  // The length leaves out its own two bytes: three tracks and the lead-out make 4 + 4 * 8 = 36
  // bytes, told as 34.
  PutBigEndian16(&reply[0], static_cast<uint16_t>(length - 2));
  reply[2] = static_cast<uint8_t>(layout.tracks.front().number);
  reply[3] = static_cast<uint8_t>(lastTrack);
  CopyReply(command, reply.data(), static_cast<uint32_t>(length), BigEndian16(&cdb[7]));
  return std::nullopt;
}

CommandResult AnswerReadCdText(const std::vector<uint8_t>& packs, ScsiCommand& command) {
  if (packs.empty()) return kInvalidFieldInCdb;
  std::vector<uint8_t> reply(kCdTextHeaderBytes);
  // The data length counts the bytes after itself; a block holds at most 256 packs.
  PutBigEndian16(&reply[0], static_cast<uint16_t>(packs.size() + 2));
  reply.insert(reply.end(), packs.begin(), packs.end());
  CopyReply(command, reply.data(), static_cast<uint32_t>(reply.size()),
            BigEndian16(&command.cdb[7]));
  return std::nullopt;
}

CommandResult AnswerReadSubChannel(const DiscLayout& layout, ScsiCommand& command) {
  const uint8_t* cdb = command.cdb;
  std::array<uint8_t, kSubChannelCodeReply> reply{};
  reply[1] = kNoAudioStatus;
  std::size_t length = kSubChannelHeader;
  // Without the SubQ bit the reply is the header alone, with a data length of 0, and the format
  // byte is not looked at.
  if (cdb[2] & kSubQ) {
    const uint8_t format = cdb[3];
    std::string_view code;
    if (format == kSubChannelCatalogNumber) {
      code = layout.catalog;
    } else if (format == kSubChannelIsrc) {
      const auto track = std::find_if(layout.tracks.begin(), layout.tracks.end(),
                                      [&](const LayoutTrack& t) { return t.number == cdb[6]; });
      if (track == layout.tracks.end()) return kInvalidFieldInCdb;
      reply[5] = kAdrIsrc | track->control;
      reply[kSubChannelTrackAt] = cdb[6];
      code = track->isrc;
    } else {
      return kInvalidFieldInCdb;
    }
    reply[kSubChannelFormatAt] = format;
    // A missing code is no error: the reply keeps its full length with the valid flag clear.
    if (!code.empty()) {
      reply[kSubChannelValidAt] = kSubChannelValid;
      PutText(&reply[kSubChannelCodeAt], code);
    }
    length = kSubChannelCodeReply;
  }
  PutBigEndian16(&reply[2], static_cast<uint16_t>(length - kSubChannelHeader));
  CopyReply(command, reply.data(), static_cast<uint32_t>(length), BigEndian16(&cdb[7]));
  return std::nullopt;
}

}  // namespace emulated
