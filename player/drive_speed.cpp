#include "player/drive_speed.h"

#include "cdrom/drive_list.h"
#include "platform/scsi/read_speed_format.h"
#include "settings/settings.h"

void SetDriveSpeedFor(bool Recording) {
  if (!CdRom) return;
  uint16_t speed = scsi::kSpeedMaximum;
  if (QuietDrive && !Recording) {
    TReadSpeeds speeds;
    CdRom->ReadSpeeds(speeds);
    speed = QuietReadSpeed(speeds);
  }
  CdRom->SetReadSpeed(speed);
}
