// The sound effects of the effect table on one AudioBlock each, and the whole chain as the
// streaming thread runs it, every effect at the settings of bench_effect_settings.h. The
// "x_realtime" counter says how many times faster than playback a block is processed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "audio/audio_block.h"
#include "audio/effect_table.h"
#include "audio/equalizer.h"
#include "audio/equalizer_kernels.h"
#include "bench_effect_settings.h"

namespace {

constexpr double kBlockSeconds = kAudioBlockBytes / (44100.0 * kBytesPerSampleFrame);
constexpr int32_t kSampleFrames = kAudioBlockBytes / kBytesPerSampleFrame;

std::vector<int16_t> MusicLikeBlock() {
  std::mt19937 random(1);
  std::normal_distribution<double> sample(0, 6000);
  std::vector<int16_t> block(kBlockBufferBytes / 2);
  for (int16_t& s : block)
    s = static_cast<int16_t>(std::clamp(sample(random), -32768.0, 32767.0));
  return block;
}

void ReportRealtime(benchmark::State& state) {
  state.counters["x_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBlockSeconds, benchmark::Counter::kIsRate);
}

// Runs Effect on a fresh copy of Source per iteration; the copy is not timed.
template <typename Effect>
void RunOnBlocks(benchmark::State& state, Effect effect,
                 const std::vector<int16_t>& source = MusicLikeBlock()) {
  std::vector<int16_t> block = source;
  for (auto _ : state) {
    state.PauseTiming();
    block = source;
    state.ResumeTiming();
    effect(block.data());
    benchmark::DoNotOptimize(block.data());
  }
  ReportRealtime(state);
}

// The chain of Table, each effect at its benchmark settings, from a range's start.
void ChainBlock(benchmark::State& state, TEffectTable Table) {
  for (const TEffect* effect : Table)
    SwitchOnForBench(*effect);
  LoadRangeIntoEffects(Table);
  RunOnBlocks(state, [Table](int16_t* block) {
    int32_t length = kAudioBlockBytes;
    ApplyEffectChain(block, length, Table);
  });
}

// "EffectBlock/key_shift" for the key shift, and so on for every effect of the table, then the
// whole chain.
const bool kRegistered = [] {
  for (const TEffect* const& effect : EffectTable) {
    std::string name = std::string("EffectBlock/") + effect->Name;
    std::replace(name.begin(), name.end(), ' ', '_');
    benchmark::RegisterBenchmark(name.c_str(), ChainBlock, TEffectTable(&effect, 1));
  }
  benchmark::RegisterBenchmark("WholeChainBlock", ChainBlock, EffectTable);
  return true;
}();

TEqGains EveryBandInUse() {
  InitEqualizer();
  const std::initializer_list<int32_t> bands = BenchPositions("equalizer");
  std::array<int32_t, kEqBands> positions{};
  std::copy(bands.begin(), bands.end(), positions.begin());
  return BandGains(positions);
}

// Each build of the equalizer's frame loop on its own (Equalize takes the AVX2 one where it
// can), on music, or on silence after a minute of silence that followed music: by then the
// band outputs have decayed into subnormal numbers, where they can stay, and some processors
// are slow with those.
void EqualizeKernel(benchmark::State& state, void (*kernel)(int16_t*, int32_t, const TEqGains&),
                    bool silence) {
  if (kernel == EqualizeAvx2 && !HasAvx2()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  const TEqGains gains = EveryBandInUse();
  std::vector<int16_t> source = MusicLikeBlock();
  if (silence) {
    kernel(source.data(), kSampleFrames, gains);
    std::fill(source.begin(), source.end(), int16_t{0});
    for (int n = 0; n < 300; ++n) {
      std::vector<int16_t> block = source;
      kernel(block.data(), kSampleFrames, gains);
    }
  }
  RunOnBlocks(
      state, [&](int16_t* block) { kernel(block, kSampleFrames, gains); }, source);
}
BENCHMARK_CAPTURE(EqualizeKernel, Baseline, EqualizeBaseline, false);
BENCHMARK_CAPTURE(EqualizeKernel, Avx2, EqualizeAvx2, false);
BENCHMARK_CAPTURE(EqualizeKernel, BaselineSilence, EqualizeBaseline, true);
BENCHMARK_CAPTURE(EqualizeKernel, Avx2Silence, EqualizeAvx2, true);

}  // namespace
