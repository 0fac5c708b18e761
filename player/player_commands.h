// The player's transport commands on the user-interface thread: play, stop, fast forward,
// reverse, next, previous, rewind, by the playback mode, and the one-slot mailbox through
// which they steer the streaming thread.
#pragma once

#include <cstdint>
#include <functional>

#include "audio/stream_state.h"

enum TPlayMode : int32_t {
  pmNormal = 1,
  pmRepeatOne = 2,
  pmRepeatAll = 3,
  pmRandom = 4,
  pmProgram = 5,
};

enum TPlayerCommand : int32_t {
  pcFastForward = 1,
  pcReverse = 2,
  pcPlay = 3,
  pcStop = 4,
  pcNext = 5,
  pcPrevious = 6,
  pcRewindToFirst = 7,
  // From psPlaying (or psTrackEnd): the stream keeps its place and the sound device goes
  // quiet at once, holding what it was given.
  pcPause = 8,
  // From psPaused: plays on from the frame where the pause took effect, in the state the
  // pause was taken from.
  pcResume = 9,
};

inline constexpr int kProgramSlots = 100;

struct TProgramList {
  int32_t Count = 0;                  // 0..100
  int32_t Index = 0;                  // entry being played, from 0
  int32_t Items[kProgramSlots] = {};  // positions in Tracks, from 1
};

// User-interface thread only.
extern TPlayMode PlayMode;
extern TProgramList ProgramList;
// Position in Tracks of the track played or to be played, from 1.
extern int32_t CurrentTrack;
// A rip has the drive (rip_session.h): while it has, every command and the play button's
// picture are left as they are, so that the rip alone reads the disc. Set by whoever runs a
// rip beside the player.
extern bool DriveLentToRip;

// The whole command is one busy scope: user input and held work wait until it has ended.
// Stop, next, previous, play, fast forward and reverse drop the sound still queued for the
// device, so what they ask for is heard at once; only between two tracks of a sequence
// (psTrackEnd) the old track's last blocks are kept to be heard. From psPaused every command
// acts as from a stop at the paused position (next and previous do nothing; play loads its
// track).
// pcPlay without an open sound device, and without a recording to take the blocks, tries to
// open the device once more and, failing, stops.
void RunPlayerCommand(TPlayerCommand Cmd);

// What becomes of the sound still queued for the device when the stream takes a command.
enum class TQueuedSound { kKeep, kDrop };

// Posts a command to the streaming thread and returns once it has taken it, handling the
// user-interface thread's events meanwhile, all but the user's input (TBusyScope). A command
// raised while another waits in the slot is held back until the slot is free, so none is lost.
// kDrop makes the device quiet at once and has the stream drop the queued sound as it takes
// the command.
void PostStreamCommand(TStreamCommand Cmd, TQueuedSound Queued = TQueuedSound::kKeep);
// Writes the range (or the skip distance) and posts the command, once the slot is free.
void PostLoadRange(int32_t Start, int32_t Length, bool PreEmphasis = false,
                   TQueuedSound Queued = TQueuedSound::kKeep);
// Heard at once while playing or paused; the range's start and end bound it as ever.
void PostSkip(int32_t Frames);

// The Play/stop button's picture ("BMPPAUSE" or "BMPPLAY"), then pcPlay or pcStop.
void StartPlay();
void StopPlay();
// StopPlay when a disc plays, is paused or is between two tracks. With the tray open or no
// disc there is nothing to stop, and a stop would show the disc gone as a stopped one.
void StopWhatPlays();
// The button's picture as for StopPlay and StartPlay, then pcPause or pcResume.
void PausePlay();
void ResumePlay();
// Play/pause as desktop players have it: pauses what plays, resumes what is paused, starts
// the current track when stopped.
void PlayOrPause();
// The main window shows the button's picture; without one nothing is shown.
void SetPlayButtonPictureHandler(std::function<void(const char* ResourceName)> Handler);
