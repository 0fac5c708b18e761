/*
 * Reads the environment anew on each call and turns it into a command's wait; an unset variable
 * gives Usual silently, an unusable one gives Usual with a warning.
 */
#include "platform/aspi/command_timeout.h"

#include <cstdlib>
#include <optional>

#include "platform/log.h"
#include "platform/parse_number.h"

namespace aspi {

uint32_t CommandTimeoutMs(uint32_t Usual) {
  const char* text = std::getenv("VELORA_SCSI_TIMEOUT_MS");
  if (text == nullptr) return Usual;
  const std::optional<uint32_t> wait = platform::ParseNumberIn<uint32_t>(text, 1, 600000);
  if (!wait) {
    platform::Log(platform::LogLevel::warning,
                  "velora: ignoring VELORA_SCSI_TIMEOUT_MS='%s' (1 to 600000 ms)", text);
    return Usual;
  }
  return *wait;
}

}  // namespace aspi
