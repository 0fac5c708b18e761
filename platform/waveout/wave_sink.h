// Where a device's worker sends the samples: the desktop's sound server, the sound card through
// ALSA, or a clock that only pretends to play them. Only the worker thread calls a sink, except
// for Interrupt.
#pragma once

#include <cstdint>
#include <string>

namespace waveout {

class TWaveSink {
 public:
  virtual ~TWaveSink() = default;

  // Plays 44100 Hz 16-bit stereo samples; blocks while the sink cannot take more, for at most
  // about the playing time of Length bytes. False when the sink has failed for good: the
  // device then opens a new one. With Length 0 it only says whether the sink still plays.
  virtual bool Play(const uint8_t* Data, uint32_t Length) = 0;
  // Bytes already given to Play that have not been heard yet. After a failure, those that may
  // not have been heard: a new sink plays them again.
  virtual uint32_t Unplayed() = 0;
  // Forgets what has not been heard yet, at once.
  virtual void Drop() = 0;
  // Any thread: a Play under way may return before its bytes are heard, and so may every Play
  // until the next Drop. For a reset, which drops what is under way anyway.
  virtual void Interrupt() {}
  // Everything given has been heard and nothing more comes for now: the sink lets its device
  // rest until the next Play.
  virtual void Rest() {}
  // What went wrong, for the user, once Play has failed.
  virtual std::string Failure() { return {}; }
};

}  // namespace waveout
