// Runs one of the effects over a raw file of signed 16-bit little-endian stereo samples at
// 44100 Hz, block by block as the streaming thread does, and prints the processor time the
// effect took in seconds, so that bench/compare-sox and bench/compare-deemph can set it against
// sox on the same audio.
//   velora-effect-file equalizer|echo|deemphasis IN OUT
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_block.h"
#include "audio/deemphasis.h"
#include "audio/equalizer.h"
#include "audio/vocal_echo.h"

namespace {

// Every band in use: gains 5, 2.5, 1.5, 1, 0.5, 0.125, 2.25, 1, 0.25, 0.0625 from 31 Hz up.
constexpr std::array<int32_t, kEqBands> kBandPositions = {0, 2, 4, 5, 6, 8, 3, 5, 7, 9};
constexpr int32_t kEchoDelay = 10 * 2206;

bool ReadSamples(const char* Path, std::vector<int16_t>& Samples) {
  std::ifstream in(Path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  Samples.resize(static_cast<size_t>(in.tellg()) / 2);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(Samples.data()),
          static_cast<std::streamsize>(2 * Samples.size()));
  return static_cast<bool>(in);
}

bool WriteSamples(const char* Path, const std::vector<int16_t>& Samples) {
  std::ofstream out(Path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(Samples.data()),
            static_cast<std::streamsize>(2 * Samples.size()));
  return static_cast<bool>(out.flush());
}

// Returns the processor time taken, in seconds.
template <typename Effect>
double ForEachBlock(std::vector<int16_t>& Samples, Effect EffectOnBlock) {
  const std::clock_t start = std::clock();
  const size_t blockSamples = kAudioBlockBytes / 2;
  for (size_t first = 0; first < Samples.size(); first += blockSamples) {
    const size_t count = std::min(blockSamples, Samples.size() - first);
    EffectOnBlock(Samples.data() + first, static_cast<int32_t>(2 * count));
  }
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string effect = argc == 4 ? argv[1] : "";
  if (effect != "equalizer" && effect != "echo" && effect != "deemphasis") {
    std::fprintf(stderr, "usage: velora-effect-file equalizer|echo|deemphasis IN OUT\n");
    return 2;
  }
  std::vector<int16_t> samples;
  if (!ReadSamples(argv[2], samples)) {
    std::fprintf(stderr, "velora-effect-file: cannot read %s\n", argv[2]);
    return 1;
  }
  InitEqualizer();
  const TEqGains gains = BandGains(kBandPositions);
  double seconds = 0;
  if (effect == "equalizer") {
    seconds = ForEachBlock(samples,
                           [&](int16_t* block, int32_t length) { Equalize(block, length, gains); });
  } else if (effect == "echo") {
    seconds = ForEachBlock(samples,
                           [](int16_t* block, int32_t length) { Echo(block, length, kEchoDelay); });
  } else {
    seconds = ForEachBlock(samples, Deemphasize);
  }
  if (!WriteSamples(argv[3], samples)) {
    std::fprintf(stderr, "velora-effect-file: cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("%.6f\n", seconds);
  return 0;
}
