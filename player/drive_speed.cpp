#include "player/drive_speed.h"

#include "cdrom/drive_list.h"
#include "platform/aspi/read_speed_format.h"
#include "player/track_table.h"
#include "settings/settings.h"

void SetDriveSpeedFor(bool Recording) {
  if (!CdRom) return;
  TReadSpeeds speeds;
  const bool told = CdRom->ReadSpeeds(speeds);
  const uint16_t speed =
      QuietDrive && !Recording ? QuietReadSpeed(speeds) : aspi::kSpeedMaximum;
  const TTrackEntry& last = Tracks.Entries[Tracks.Count];
  const int32_t end = Tracks.Count > 0 ? last.StartFrame + last.LengthFrames : 1;
  CdRom->SetReadSpeed(speed, told && speeds.Streaming, static_cast<uint32_t>(end - 1));
}
