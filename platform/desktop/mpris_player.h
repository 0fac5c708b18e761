// The player as the desktop's media controls (MPRIS) see it: plain values to show and the
// commands to carry out, so that the D-Bus side knows nothing of the player.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The track that plays, or would play; an empty Id when there is none. Empty texts are unknown.
struct TMprisTrack {
  std::string Id;  // a D-Bus object path
  int32_t Number = 0;
  int64_t LengthUs = 0;
  std::string Title;
  std::vector<std::string> Artists;
  std::string Album;
  std::vector<std::string> AlbumArtists;
  std::string ArtFile;  // a picture of the album: the path of a local file

  bool operator==(const TMprisTrack&) const = default;
};

struct TMprisStatus {
  std::string PlaybackStatus = "Stopped";  // "Playing", "Paused" or "Stopped"
  std::string LoopStatus = "None";         // "None", "Track" or "Playlist"
  bool Shuffle = false;
  bool CanGoNext = false;
  bool CanGoPrevious = false;
  bool CanPlay = false;
  bool CanPause = false;
  bool CanSeek = false;
  bool CanControl = false;
  TMprisTrack Track;
  int64_t PositionUs = 0;
  double Volume = 1.0;  // 0 silent to 1 full

  bool operator==(const TMprisStatus&) const = default;
};

// Every member is set by the player; the calls come on the user-interface thread.
struct TMprisPlayer {
  std::function<TMprisStatus()> Status;
  std::function<void()> Raise, Quit;
  std::function<void()> Play, Pause, PlayPause, Stop, Next, Previous;
  std::function<void(int64_t OffsetUs)> Seek;
  std::function<void(const std::string& TrackId, int64_t PositionUs)> SetPosition;
  std::function<void(const std::string& LoopStatus)> SetLoopStatus;
  std::function<void(bool Shuffle)> SetShuffle;
  std::function<void(double Volume)> SetVolume;
};
