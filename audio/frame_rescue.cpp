#include "audio/frame_rescue.h"

#include <cstring>

#include "platform/cd_audio.h"

namespace {

class TRescue {
 public:
  TRescue(const TFrameReader& read, int64_t firstFrame, uint8_t* block,
          const TSilencedFrames& silenced, std::chrono::steady_clock::duration timeLimit)
      : read_(read),
        firstFrame_(firstFrame),
        block_(block),
        silenced_(silenced),
        deadline_(std::chrono::steady_clock::now() + timeLimit) {}

  // The span is known to fail as a whole: a single frame is silence, a longer span gets a
  // read for each half.
  void Failed(int64_t first, int32_t frames) {
    if (frames == 1) {
      Silence(first, frames);
      return;
    }
    const int32_t half = frames / 2;
    Try(first, half);
    Try(first + half, frames - half);
  }

  void Finish() { Flush(); }

 private:
  void Try(int64_t first, int32_t frames) {
    if (std::chrono::steady_clock::now() >= deadline_) {
      Silence(first, frames);
    } else if (!read_(first, frames, At(first))) {
      Failed(first, frames);
    }
  }

  uint8_t* At(int64_t frame) {
    return block_ + (frame - firstFrame_) * static_cast<int64_t>(kFrameBytes);
  }

  // Spans are handled in the order of the disc, so a stretch grows at its end or a new one
  // begins.
  void Silence(int64_t first, int32_t frames) {
    std::memset(At(first), 0, static_cast<std::size_t>(frames) * kFrameBytes);
    if (pendingFrames_ > 0 && pendingFirst_ + pendingFrames_ == first) {
      pendingFrames_ += frames;
      return;
    }
    Flush();
    pendingFirst_ = first;
    pendingFrames_ = frames;
  }

  void Flush() {
    if (pendingFrames_ > 0) silenced_(pendingFirst_, pendingFrames_);
    pendingFrames_ = 0;
  }

  const TFrameReader& read_;
  const int64_t firstFrame_;
  uint8_t* const block_;
  const TSilencedFrames& silenced_;
  const std::chrono::steady_clock::time_point deadline_;
  int64_t pendingFirst_ = 0;
  int32_t pendingFrames_ = 0;
};

}  // namespace

void RescueFrames(const TFrameReader& Read, int64_t FirstFrame, int32_t Frames, uint8_t* Block,
                  const TSilencedFrames& Silenced, std::chrono::steady_clock::duration TimeLimit) {
  if (Frames < 1) return;
  TRescue rescue(Read, FirstFrame, Block, Silenced, TimeLimit);
  rescue.Failed(FirstFrame, Frames);
  rescue.Finish();
}
