#include "player/player_engine.h"

#include "audio/stream_thread.h"
#include "audio/wave_out.h"
#include "cdrom/drive_list.h"
#include "platform/event.h"
#include "platform/message_loop.h"
#include "player/player_commands.h"
#include "player/player_reset.h"
#include "settings/settings.h"

TPlayerEngine::TPlayerEngine() = default;

TPlayerEngine::~TPlayerEngine() {
  Stop();
  // The halt handshake has left the thread idle, not waiting inside the wave output.
  stream_.reset();
  platform::SetWaitsCancelled(false);
  // The drive object's destructor still talks to the drive, so it goes before the adapters.
  if (drivesFound_) ReleaseDrives();
}

void TPlayerEngine::FindDrives() {
  ResetPlayer();
  FindCdRomDrives();
  drivesFound_ = true;
}

bool TPlayerEngine::Start(TEngineSound Sound) {
  SelectActiveDrive(ActiveDrive);
  if (Sound == TEngineSound::kDevice) OpenWaveOutput();
  stopped_ = false;
  // Last: the thread finds the drive and the output in place.
  stream_ = std::make_unique<VOBU>();
  return Sound != TEngineSound::kDevice || WaveOutHandle != nullptr;
}

void TPlayerEngine::Stop() {
  if (!stream_ || stopped_) return;
  stopped_ = true;
  // A drive command that hangs (the streaming thread's read, too) gives up now, so the stop's
  // handshake ends and the recording is finished with its true header.
  platform::SetWaitsCancelled(true);
  RunPlayerCommand(pcStop);
  ACMWaveOut1.Close();
  // The blocks the device handed back on closing are freed by their done messages.
  HandleMessages(false);
}
