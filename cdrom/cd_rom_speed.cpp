// The drive's read speed: what it offers, and the speed asked of it.
#include <algorithm>

#include "cdrom/cd_rom.h"
#include "platform/scsi/byte_order.h"
#include "platform/scsi/read_speed_format.h"
#include "platform/scsi/scsi_opcodes.h"

using namespace aspi;
using namespace scsi;
using namespace scsi::op;

namespace {

constexpr uint16_t kQuietSpeed = 706;  // 4x, 705.6 kB/s
// Drives round 4x to 704, 705 or 706.
constexpr uint16_t kQuietAtLeast = 4 * kSpeedOneX;
// Enough descriptors for every speed a drive has.
constexpr uint16_t kMostDescriptors = 32;

// The range is tested on the 32-bit value, before the cast: 66242 would otherwise narrow to a
// believable 706. Repeated speeds are dropped, since several descriptors may name the same one.
void AddSpeed(std::vector<uint16_t>& speeds, uint32_t speed) {
  if (speed == 0 || speed >= kSpeedMaximum) return;
  const auto value = static_cast<uint16_t>(speed);
  if (std::find(speeds.begin(), speeds.end(), value) == speeds.end()) speeds.push_back(value);
}

}  // namespace

// Needs Offered in ascending order, as the first match is taken for the lowest. From 353, 706,
// 1411 it picks 706; from 353 alone it falls back to kQuietSpeed.
uint16_t QuietReadSpeed(const TReadSpeeds& Speeds) {
  for (const uint16_t speed : Speeds.Offered) {
    if (speed >= kQuietAtLeast) return speed;
  }
  return kQuietSpeed;
}

bool TCdRom::ReadSpeeds(TReadSpeeds& Speeds) {
  const auto use = Use();
  Speeds = TReadSpeeds{};
  bool told = false;
  uint8_t performance[kPerformanceHeader + kMostDescriptors * kWriteSpeedDescriptor];
  if (SendCdb12(kGetPerformance, 0, 0, kMostDescriptors, kPerformanceWriteSpeed, performance,
                sizeof performance, SRB_DIR_IN, FShortTimeout)) {
    told = true;
    // The data length counts the bytes after itself; a longer claim is cut to the buffer.
    const std::size_t length =
        std::min<std::size_t>(BigEndian32(performance) + 4, sizeof performance);
    // The loop condition demands a whole descriptor, so a tail cut off by the length is skipped.
    for (std::size_t at = kPerformanceHeader; at + kWriteSpeedDescriptor <= length;
         at += kWriteSpeedDescriptor)
      AddSpeed(Speeds.Offered, BigEndian32(&performance[at + kWriteSpeedReadSpeedAt]));
  }
  uint8_t mode[kCapabilitiesReply];
  const uint8_t* capabilities = CapabilitiesPage(mode);
  if (capabilities) {
    // The page's maximum only stands in when no usable speed came from the descriptors; the
    // current speed is taken from the page either way.
    if (Speeds.Offered.empty())
      AddSpeed(Speeds.Offered, BigEndian16(&capabilities[kCapabilitiesMaxReadSpeedAt]));
    Speeds.Current = BigEndian16(&capabilities[kCapabilitiesCurrentReadSpeedAt]);
  }
  std::sort(Speeds.Offered.begin(), Speeds.Offered.end());
  return told || capabilities;
}

// The result points into Mode, so it is valid only as long as the caller's array.
const uint8_t* TCdRom::CapabilitiesPage(uint8_t (&Mode)[kCapabilitiesReply]) {
  const bool answered = SendCdb10(kModeSense10, 0, uint32_t{kCapabilitiesPage} << 24, 0,
                                  sizeof Mode, Mode, sizeof Mode, SRB_DIR_IN, FShortTimeout);
  // Bytes 6..7 give the length of the block descriptors lying between header and page. They are
  // readable even after a failed command, because SendCdb10 clears the buffer first.
  const std::size_t pageAt = kModeHeader10 + BigEndian16(&Mode[6]);
  // The bounds test must stay ahead of the read at pageAt, which comes from the drive's own
  // length. The mask drops the two flag bits above the page code.
  const bool page = answered && pageAt + kCapabilitiesPageBytes <= sizeof Mode &&
                    (Mode[pageAt] & 0x3F) == kCapabilitiesPage;
  return page ? &Mode[pageAt] : nullptr;
}

bool TCdRom::OffersC2Pointers() {
  const auto use = Use();
  uint8_t mode[kCapabilitiesReply];
  const uint8_t* capabilities = CapabilitiesPage(mode);
  return capabilities && (capabilities[kCapabilitiesC2At] & kCapabilitiesC2Pointers);
}

// 706 is 0x02C2, so bytes 2 and 3 become 0x02 and 0xC2.
bool TCdRom::SetReadSpeed(uint16_t KBps) {
  // Read speed in bytes 2..3, write speed in 4..5.
  const uint32_t speeds = (uint32_t{KBps} << 16) | kSpeedMaximum;
  return SendCdb12(kSetCdSpeed, 0, speeds, 0, 0, nullptr, 0, 0, FShortTimeout);
}
