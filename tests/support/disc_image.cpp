#include "tests/support/disc_image.h"

#include <fstream>
#include <stdexcept>
#include <utility>

#include "platform/emulated/msf.h"
#include "tests/support/file_text.h"

namespace {

std::string TrackLines(int number, const ImageTrack& track, int32_t firstFrame) {
  std::string lines = "  TRACK " + std::string(number < 10 ? "0" : "") + std::to_string(number) +
                      (track.data ? " MODE1/2352\n" : " AUDIO\n");
  if (track.pregapFrames > 0) lines += "    INDEX 00 " + emulated::CueTime(firstFrame) + "\n";
  lines += "    INDEX 01 " + emulated::CueTime(firstFrame + track.pregapFrames) + "\n";
  return lines;
}

Frame StoredFrame(int32_t lba, bool swapSamples) {
  Frame frame = TestDiscImage::ExpectedFrame(lba);
  if (swapSamples) {
    // Exchanges the two bytes of each 16-bit sample in the stored copy only; ExpectedFrame keeps
    // the little-endian form.
    for (std::size_t i = 0; i + 1 < frame.size(); i += 2)
      std::swap(frame[i], frame[i + 1]);
  }
  return frame;
}

}  // namespace

TestDiscImage::TestDiscImage(const std::vector<ImageTrack>& tracks, bool motorola)
    : cuePath_(dir_.file("disc.cue")), binPath_(dir_.file("disc.bin")) {
  std::string sheet = "FILE \"disc.bin\" " + std::string(motorola ? "MOTOROLA" : "BINARY") + "\n";
  std::ofstream bin(binPath_, std::ios::binary);
  int32_t lba = 0;
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    const ImageTrack& track = tracks[t];
    sheet += TrackLines(static_cast<int>(t + 1), track, lba);
    // After a first track of 75 frames, a second with a 150-frame pregap has INDEX 00 at 75 and
    // starts at 225.
    starts_.push_back(lba + track.pregapFrames);
    const int32_t end = lba + track.pregapFrames + track.frames;
    for (; lba < end; ++lba) {
      const Frame frame = StoredFrame(lba, motorola && !track.data);
      bin.write(reinterpret_cast<const char*>(frame.data()), frame.size());
    }
  }
  leadOut_ = lba;
  if (!bin.flush() || !WriteFileText(cuePath_, sheet)) {
    throw std::runtime_error("cannot write the test disc image in " + dir_.path());
  }
}

std::string TestDiscImage::WriteFile(const std::string& name, const std::string& text) const {
  const std::string path = dir_.file(name);
  if (!WriteFileText(path, text)) throw std::runtime_error("cannot write " + path);
  return path;
}

Frame TestDiscImage::ExpectedFrame(int32_t lba) {
  Frame frame;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    const uint32_t place = static_cast<uint32_t>(lba) * kFrameBytes + i;
    // The product wraps at 32 bits and its top byte is kept: place 1 gives 0x9E, place 2 gives
    // 0x3C.
    frame[i] = static_cast<uint8_t>((place * 2654435761u) >> 24);
  }
  return frame;
}
