/*
 * Tells the drive's read speeds to the host and picks the one to read at. Both need
 * kEmulatedSpeeds sorted from slowest to fastest: GET PERFORMANCE walks it backwards, and SpeedFor
 * keeps the last match of a forward walk.
 */
#include "platform/emulated/emulated_speed.h"

#include <algorithm>
#include <array>

#include "platform/scsi/byte_order.h"

namespace emulated {

using namespace scsi;
using aspi::ScsiCommand;

CommandResult AnswerGetPerformance(ScsiCommand& command, uint32_t lastLba) {
  if (command.cdb[10] != kPerformanceWriteSpeed) return kInvalidFieldInCdb;
  constexpr std::size_t kCount = std::size(kEmulatedSpeeds);
  std::array<uint8_t, kPerformanceHeader + kCount * kWriteSpeedDescriptor> reply{};
  PutBigEndian32(&reply[0], static_cast<uint32_t>(reply.size() - 4));
  // The fastest first, as drives list them.
  for (std::size_t i = 0; i < kCount; ++i) {
    uint8_t* descriptor = &reply[kPerformanceHeader + i * kWriteSpeedDescriptor];
    PutBigEndian32(&descriptor[4], lastLba);
    PutBigEndian32(&descriptor[kWriteSpeedReadSpeedAt], kEmulatedSpeeds[kCount - 1 - i]);
  }
  // The CDB gives a number of descriptors, not bytes: 0 allows the header alone, and 7 or more the
  // whole reply.
  const uint32_t allowed =
      kPerformanceHeader + uint32_t{BigEndian16(&command.cdb[8])} * kWriteSpeedDescriptor;
  CopyReply(command, reply.data(), static_cast<uint32_t>(reply.size()), allowed);
  return std::nullopt;
}

CommandResult AnswerCapabilitiesPage(ScsiCommand& command, uint16_t current, bool c2Pointers) {
  // The mask drops the page control bits, so 6Ah is answered like 2Ah, with the same values.
  if ((command.cdb[2] & 0x3F) != kCapabilitiesPage) return kInvalidFieldInCdb;
  std::array<uint8_t, kModeHeader10 + kCapabilitiesPageBytes> reply{};
  PutBigEndian16(&reply[0], static_cast<uint16_t>(reply.size() - 2));
  uint8_t* page = &reply[kModeHeader10];
  page[0] = kCapabilitiesPage;
  page[1] = static_cast<uint8_t>(kCapabilitiesPageBytes - 2);
  // Has to stay equal to the last entry of kEmulatedSpeeds, or this page and GET PERFORMANCE would
  // name different fastest speeds.
  PutBigEndian16(&page[kCapabilitiesMaxReadSpeedAt], kEmulatedFastest);
  PutBigEndian16(&page[kCapabilitiesCurrentReadSpeedAt], current);
  if (c2Pointers) page[kCapabilitiesC2At] = kCapabilitiesC2Pointers;
  CopyReply(command, reply.data(), static_cast<uint32_t>(reply.size()),
            BigEndian16(&command.cdb[7]));
  return std::nullopt;
}

uint16_t SpeedAsked(const ScsiCommand& command) {
  return BigEndian16(&command.cdb[2]);
}

uint16_t SpeedFor(uint16_t asked) {
  // Starting from the slowest covers a request below them all: 100 gives 706, 5000 gives 4234 and
  // 65535 gives 8467.
  uint16_t speed = kEmulatedSpeeds[0];
  for (const uint16_t offered : kEmulatedSpeeds) {
    if (offered <= asked) speed = offered;
  }
  return speed;
}

}  // namespace emulated
