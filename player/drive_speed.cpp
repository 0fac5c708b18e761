#include "player/drive_speed.h"

#include <optional>

#include "cdrom/drive_list.h"
#include "platform/scsi/read_speed_format.h"
#include "settings/settings.h"

namespace {

// The quiet speed of the loaded disc: what the drive offers is asked once, not at every play.
std::optional<uint16_t> QuietSpeed;

}  // namespace

void SetDriveSpeedFor(bool Recording) {
  if (!CdRom) return;
  uint16_t speed = scsi::kSpeedMaximum;
  if (QuietDrive && !Recording) {
    if (!QuietSpeed) {
      TReadSpeeds speeds;
      CdRom->ReadSpeeds(speeds);
      QuietSpeed = QuietReadSpeed(speeds);
    }
    speed = *QuietSpeed;
  }
  CdRom->SetReadSpeed(speed);
}

void ForgetDriveSpeeds() {
  QuietSpeed.reset();
}
