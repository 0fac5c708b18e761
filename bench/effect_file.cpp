// Runs one effect of the effect table (at the settings of bench_effect_settings.h), or the
// de-emphasis, over a raw file of signed 16-bit little-endian stereo samples at 44100 Hz, block
// by block as the streaming thread does, and prints the processor time the effect took in
// seconds, so that bench/compare-sox and bench/compare-deemph can set it against sox on the
// same audio.
//   velora-effect-file equalizer|echo|deemphasis|<another effect's name> IN OUT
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
#include "audio/effect_table.h"
#include "bench_effect_settings.h"

namespace {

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

// Runs EffectOnBlock over each block of Samples in a block buffer of its own, as the streaming
// thread does, and replaces Samples by what comes out (the key shift changes its length).
// Returns the processor time the effect took, in seconds.
template <typename Effect>
double ForEachBlock(std::vector<int16_t>& Samples, Effect EffectOnBlock) {
  std::vector<int16_t> out;
  out.reserve(Samples.size() * kBlockBufferBytes / kAudioBlockBytes + kBlockBufferBytes);
  std::array<int16_t, kBlockBufferBytes / 2> block{};
  std::clock_t spent = 0;
  const size_t blockSamples = kAudioBlockBytes / 2;
  for (size_t first = 0; first < Samples.size(); first += blockSamples) {
    const size_t count = std::min(blockSamples, Samples.size() - first);
    std::copy_n(Samples.data() + first, count, block.data());
    auto length = static_cast<int32_t>(2 * count);
    const std::clock_t start = std::clock();
    EffectOnBlock(block.data(), length);
    spent += std::clock() - start;
    out.insert(out.end(), block.data(), block.data() + length / 2);
  }
  Samples = std::move(out);
  return static_cast<double>(spent) / CLOCKS_PER_SEC;
}

const TEffect* EffectNamed(const std::string& Name) {
  const auto found = std::find_if(EffectTable.begin(), EffectTable.end(),
                                  [&Name](const TEffect* effect) { return Name == effect->Name; });
  return found == EffectTable.end() ? nullptr : *found;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = argc == 4 ? argv[1] : "";
  const TEffect* effect = EffectNamed(name);
  if (!effect && name != "deemphasis") {
    std::fprintf(stderr, "usage: velora-effect-file equalizer|echo|deemphasis IN OUT\n");
    return 2;
  }
  std::vector<int16_t> samples;
  if (!ReadSamples(argv[2], samples)) {
    std::fprintf(stderr, "velora-effect-file: cannot read %s\n", argv[2]);
    return 1;
  }
  double seconds = 0;
  if (effect) {
    SwitchOnForBench(*effect);
    const TEffectTable alone(&effect, 1);
    LoadRangeIntoEffects(alone);
    seconds = ForEachBlock(samples, [alone](int16_t* block, int32_t& length) {
      ApplyEffectChain(block, length, alone);
    });
  } else {
    seconds =
        ForEachBlock(samples, [](int16_t* block, int32_t& length) { Deemphasize(block, length); });
  }
  if (!WriteSamples(argv[3], samples)) {
    std::fprintf(stderr, "velora-effect-file: cannot write %s\n", argv[3]);
    return 1;
  }
  std::printf("%.6f\n", seconds);
  return 0;
}
