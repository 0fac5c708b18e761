/*
 * Reads a sound file through libsndfile as CD frames of fixed size. Open turns away other formats
 * before it builds the object, so ReadFrame copies samples without resampling or mixing. ReadFrame
 * calls share one decoder and its remembered position under a mutex.
 */
#include "platform/emulated/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "platform/cd_audio.h"
#include "platform/emulated/cue_sheet.h"

namespace emulated {
namespace {

constexpr int kCdRate = 44100;
constexpr int kCdChannels = 2;
constexpr int64_t kSamplesPerFrame = kFrameBytes / 4;  // 588 stereo 16-bit sample frames

std::string FormatName(int format) {
  SF_FORMAT_INFO info{};
  info.format = format;
  if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name)
    return "an unknown format";
  return info.name;
}

// "WAV (Microsoft), Signed 24 bit PCM, 48000 Hz, 2 channels".
std::string Describe(const SF_INFO& info) {
  return FormatName(info.format & SF_FORMAT_TYPEMASK) + ", " +
         FormatName(info.format & SF_FORMAT_SUBMASK) + ", " + std::to_string(info.samplerate) +
         " Hz, " + std::to_string(info.channels) + (info.channels == 1 ? " channel" : " channels");
}

}  // namespace

std::unique_ptr<SoundFile> SoundFile::Open(int fd, const std::string& path, std::string& error) {
  SF_INFO info{};
  // SF_FALSE keeps sf_close from closing fd, both below and in the destructor.
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_FALSE);
  if (!file) {
    error =
        Quoted(path) + " is not a sound file libsndfile can read (" + sf_strerror(nullptr) + ")";
    return nullptr;
  }
  if (info.samplerate != kCdRate || info.channels != kCdChannels ||
      (info.format & SF_FORMAT_SUBMASK) != SF_FORMAT_PCM_16) {
    error = Quoted(path) + " holds " + Describe(info) + "; a CD image needs 44100 Hz 16-bit stereo";
    sf_close(file);
    return nullptr;
  }
  return std::unique_ptr<SoundFile>(new SoundFile(file, info.frames));
}

// Rounds up, so a partial frame counts: 589 sample frames give (589 + 587) / 588 = 2.
SoundFile::SoundFile(SNDFILE* file, int64_t sampleFrames)
    : file_(file),
      sampleFrames_(sampleFrames),
      frames_((sampleFrames + kSamplesPerFrame - 1) / kSamplesPerFrame) {}

SoundFile::~SoundFile() {
  sf_close(file_);
}

bool SoundFile::ReadFrame(int64_t frame, uint8_t* out) const {
  std::lock_guard lock(mutex_);
  const int64_t first = frame * kSamplesPerFrame;
  // With 1000 sample frames, frame 1 starts at 588 and has 412 left; frame 2 gives -176 and is
  // refused.
  const int64_t count = std::min(kSamplesPerFrame, sampleFrames_ - first);
  std::memset(out, 0, kFrameBytes);
  if (count <= 0) return false;
  if (position_ != first) {
    if (sf_seek(file_, first, SEEK_SET) != first) {
      position_ = -1;
      return false;
    }
    position_ = first;
  }
  short samples[kSamplesPerFrame * kCdChannels];
  const sf_count_t got = sf_readf_short(file_, samples, count);
  // After a short read the decoder's place is not relied on: -1 matches no frame's start, so the
  // next read seeks first.
  position_ = got == count ? first + count : -1;
  if (got != count) return false;
  for (int64_t i = 0; i < count * kCdChannels; ++i) {
    // Shifting puts the low byte first whatever the host's byte order.
    const auto value = static_cast<uint16_t>(samples[i]);
    out[2 * i] = static_cast<uint8_t>(value & 0xFF);
    out[2 * i + 1] = static_cast<uint8_t>(value >> 8);
  }
  return true;
}

}  // namespace emulated
