/*
 * Turns the outcome of each drive command into at most one log line per run of equal failures.
 * Note compares the error and three sense values with those it kept last; a success only clears
 * the failing flag, so the same failure is then logged afresh.
 */
#include "cdrom/drive_failure_log.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/log.h"

namespace {

// Fixed-format sense: 8 bytes, then as many as byte 7 says.
constexpr std::size_t kFixedSenseHeader = 8;

std::string SenseBytes(const uint8_t* sense) {
  // With 10 in byte 7 the length is 18; the cap keeps a larger claim inside the sense buffer.
  const std::size_t length =
      std::min<std::size_t>(kFixedSenseHeader + sense[7], aspi::kSenseLength);
  std::string text;
  char byte[4];
  for (std::size_t i = 0; i < length; ++i) {
    std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", sense[i]);
    text += byte;
  }
  return text;
}

}  // namespace

void TDriveFailureLog::Note(const TASPIDevice& Device, bool Ok) {
  if (Ok) {
    failing_ = false;
    return;
  }
  const uint8_t* s = Device.FSense;
  // The mask keeps the sense key alone, so the flag bits above it cannot make a repeated failure
  // look new.
  const uint8_t sense[3] = {static_cast<uint8_t>(s[2] & 0x0F), s[12], s[13]};
  if (failing_ && error_ == Device.FLastError && std::memcmp(sense_, sense, sizeof sense) == 0)
    return;
  failing_ = true;
  error_ = Device.FLastError;
  std::memcpy(sense_, sense, sizeof sense);
  const TDriveAddress at = Device.SelectedAddress();
  const bool hasSense = s[0] != 0;
  char key[32] = "";
  if (hasSense)
    std::snprintf(key, sizeof key, " (sense %02X/%02X/%02X)", sense[0], sense[1], sense[2]);
  platform::Log(platform::LogLevel::info, "velora: %s failed on drive %u:%u:%u: %s%s", what_,
                at.HaId, at.Target, at.Lun, ASPIErrorText[error_], key);
  if (hasSense && platform::LogPasses(platform::LogLevel::debug))
    platform::Log(platform::LogLevel::debug, "velora: %s: sense bytes %s", what_,
                  SenseBytes(s).c_str());
}
