#include "windows/main/mpris_controls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/stream_state.h"
#include "audio/wave_out.h"
#include "platform/cd_audio.h"
#include "platform/waveout/volume.h"
#include "player/track_table.h"
#include "player/track_titles.h"

namespace {

constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
const std::string kTrackIdPrefix = "/org/velora/track/";
constexpr uint32_t kFullChannel = 0xFFFF;

// The state in which MPRIS shows the player playing: psTrackEnd is the moment between two
// tracks of a sequence that goes on.
bool Playing() {
  return PlayState == psPlaying || PlayState == psTrackEnd;
}

bool DiscLoaded() {
  return Playing() || PlayState == psPaused || PlayState == psStopped;
}

// The playback-mode menu acts only with a disc that plays, is paused or is stopped.
bool PlayingOrStopped() {
  return PlayState == psPlaying || PlayState == psPaused || PlayState == psStopped;
}

bool TrackOnDisc(int32_t Track) {
  return Track >= 1 && Track <= Tracks.Count;
}

std::string TrackId(int32_t Track) {
  return kTrackIdPrefix + std::to_string(Track);
}

int64_t FramesOf(int64_t Microseconds) {
  return Microseconds / kMicrosecondsPerSecond * kFramesPerSecond +
         Microseconds % kMicrosecondsPerSecond * kFramesPerSecond / kMicrosecondsPerSecond;
}

int64_t MicrosecondsOf(int64_t Frames) {
  return Frames * kMicrosecondsPerSecond / kFramesPerSecond;
}

// Random never ends, as Repeat all, but shuffles: it shows as Shuffle with no loop, so that
// Shuffle on and off from Normal leave LoopStatus alone. Program plays its list once.
std::string LoopStatusOf(TPlayMode Mode) {
  switch (Mode) {
    case pmRepeatOne: return "Track";
    case pmRepeatAll: return "Playlist";
    case pmNormal:
    case pmRandom:
    case pmProgram: break;
  }
  return "None";
}

TMprisTrack CurrentTrackMetadata() {
  TMprisTrack track;
  if (!DiscLoaded() || !TrackOnDisc(CurrentTrack)) return track;
  track.Id = TrackId(CurrentTrack);
  track.Number = CurrentTrack;
  track.LengthUs = MicrosecondsOf(Tracks.Entries[CurrentTrack].LengthFrames);
  track.Title = DiscTitles.TrackTitles[CurrentTrack];
  const std::string performer = TrackPerformer(CurrentTrack);
  if (!performer.empty()) track.Artists = {performer};
  track.Album = DiscTitles.Title;
  if (!DiscTitles.Performer.empty()) track.AlbumArtists = {DiscTitles.Performer};
  track.ArtFile = DiscTitles.CoverPath;
  return track;
}

// The wave output's volume, the one the effects panel's trackbar sets: the average of the two
// channels. Without an open device nothing is scaled.
double DeviceVolume() {
  const waveout::HWAVEOUT device = WaveOutHandle;
  waveout::DWORD word = waveout::kFullVolume;
  if (device != nullptr) waveout::waveOutGetVolume(device, &word);
  return ((word & 0xFFFFu) + (word >> 16)) / 2 / double{kFullChannel};
}

// Both channels at the level; MPRIS asks that a level below 0 be taken as 0, and the device
// scales down only.
void SetDeviceVolume(const TMprisWindow& Window, double Level) {
  const waveout::HWAVEOUT device = WaveOutHandle;
  if (device == nullptr || std::isnan(Level)) return;
  const auto channel =
      static_cast<uint32_t>(std::nearbyint(std::clamp(Level, 0.0, 1.0) * kFullChannel));
  waveout::waveOutSetVolume(device, channel | channel << 16);
  Window.ShowVolume();
}

TMprisStatus Status() {
  TMprisStatus status;
  const bool programEmpty = PlayMode == pmProgram && ProgramList.Count == 0;
  status.PlaybackStatus = Playing() ? "Playing" : PlayState == psPaused ? "Paused" : "Stopped";
  status.LoopStatus = LoopStatusOf(PlayMode);
  status.Shuffle = PlayMode == pmRandom;
  // While a rip has the drive the commands do nothing, and the desktop offers none.
  const bool controllable = DiscLoaded() && !DriveLentToRip;
  status.CanControl = controllable;
  // CanPlay, CanPause and PlaybackStatus tell one story through a track change: clients
  // (playerctl stop among them) ask CanPlay before they send a command.
  status.CanPlay = controllable && !programEmpty;
  status.CanPause = Playing();
  status.CanGoNext = Playing();
  status.CanGoPrevious = PlayState == psPlaying;
  status.CanSeek = PlayState == psPlaying;
  status.Track = CurrentTrackMetadata();
  status.Volume = DeviceVolume();
  status.PositionUs =
      Playing() || PlayState == psPaused ? ElapsedSeconds * kMicrosecondsPerSecond : 0;
  return status;
}

// Moves what plays to TargetFrames into the current track through the fast-forward skip, from
// ElapsedFrames, where the player sees it. The player knows the position in whole seconds only
// (ElapsedSeconds), the stream to the frame, and the stream ignores a skip that would leave the
// track: so the target keeps clear of the track's start by a frame and of its end by two
// seconds.
void SkipTo(int64_t TargetFrames, int64_t ElapsedFrames) {
  const int64_t last = Tracks.Entries[CurrentTrack].LengthFrames - 2 * kFramesPerSecond;
  const int64_t target = std::clamp<int64_t>(TargetFrames, 1, std::max<int64_t>(1, last));
  PostSkip(static_cast<int32_t>(target - ElapsedFrames));
}

int64_t ElapsedFrames() {
  return int64_t{ElapsedSeconds} * kFramesPerSecond;
}

void Seek(int64_t OffsetUs) {
  if (PlayState != psPlaying || !TrackOnDisc(CurrentTrack)) return;
  const int64_t elapsed = ElapsedFrames();
  SkipTo(elapsed + FramesOf(OffsetUs), elapsed);
}

// A position outside the track, or for a track that no longer plays, is ignored.
void SetPosition(const std::string& Id, int64_t PositionUs) {
  if (PlayState != psPlaying || !TrackOnDisc(CurrentTrack) || Id != TrackId(CurrentTrack)) return;
  if (PositionUs < 0 || PositionUs > MicrosecondsOf(Tracks.Entries[CurrentTrack].LengthFrames))
    return;
  SkipTo(FramesOf(PositionUs), ElapsedFrames());
}

void Stop() {
  if (Playing() || PlayState == psPaused) StopPlay();
}

// Setting what MPRIS shows already changes nothing; anything else chooses the mode it stands
// for, as the playback-mode menu does.
void SetLoopStatus(const TMprisWindow& Window, const std::string& Loop) {
  if (!PlayingOrStopped() || Loop == LoopStatusOf(PlayMode)) return;
  if (Loop == "None") {
    Window.ChooseMode(pmNormal);
  } else if (Loop == "Track") {
    Window.ChooseMode(pmRepeatOne);
  } else if (Loop == "Playlist") {
    Window.ChooseMode(pmRepeatAll);
  }
}

void SetShuffle(const TMprisWindow& Window, bool Shuffle) {
  if (!PlayingOrStopped() || Shuffle == (PlayMode == pmRandom)) return;
  Window.ChooseMode(Shuffle ? pmRandom : pmNormal);
}

}  // namespace

TMprisPlayer MprisPlayer(TMprisWindow Window) {
  TMprisPlayer player;
  player.Status = Status;
  player.Raise = Window.Raise;
  player.Quit = Window.Quit;
  player.Play = [] {
    if (PlayState == psStopped || PlayState == psPaused) PlayOrPause();
  };
  player.Pause = [] {
    if (Playing()) PausePlay();
  };
  player.PlayPause = PlayOrPause;
  player.Stop = Stop;
  player.Next = [] { RunPlayerCommand(pcNext); };
  player.Previous = [] { RunPlayerCommand(pcPrevious); };
  player.Seek = Seek;
  player.SetPosition = SetPosition;
  player.SetLoopStatus = [Window](const std::string& Loop) { SetLoopStatus(Window, Loop); };
  player.SetShuffle = [Window](bool Shuffle) { SetShuffle(Window, Shuffle); };
  player.SetVolume = [Window](double Level) { SetDeviceVolume(Window, Level); };
  return player;
}
