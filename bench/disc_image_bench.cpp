// Disc images, ours against libcdio's image driver on the demo disc: opening the CUE sheet,
// and reading one block of 16 audio frames. Ours is measured through the whole drive stack
// (TCdRom, request blocks, the adapter's worker thread, the emulated drive), libcdio's by a
// direct call. The "x_realtime" counter says how many times faster than playback reads go.
#include <benchmark/benchmark.h>
#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <memory>
#include <string>
#include <vector>

#include "cdrom/cd_rom.h"
#include "platform/emulated/cue_image.h"
#include "platform/emulated/emulated_drive.h"

namespace {

constexpr uint32_t kBlockFrames = 16;
constexpr uint32_t kBlockBytes = kBlockFrames * kFrameBytes;
constexpr int32_t kFirstTrackFrames = 75 * 10;

void ReportRealtime(benchmark::State& state) {
  const double frames = static_cast<double>(state.iterations()) * kBlockFrames;
  state.counters["x_realtime"] = benchmark::Counter(frames / 75.0, benchmark::Counter::kIsRate);
}

void OpenCueOurs(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    auto image = emulated::CueImage::Open(VELORA_DEMO_CUE, error);
    if (!image) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(OpenCueOurs);

void OpenCueLibcdio(benchmark::State& state) {
  cdio_loglevel_default = CDIO_LOG_ERROR;
  for (auto _ : state) {
    CdIo_t* cdio = cdio_open_cue(VELORA_DEMO_CUE);
    if (!cdio) state.SkipWithError("libcdio cannot open the demo disc");
    cdio_destroy(cdio);
  }
}
BENCHMARK(OpenCueLibcdio);

void ReadBlockThroughDriveStack(benchmark::State& state) {
  aspi::HostAdapterList adapters;
  adapters.push_back(
      std::make_unique<emulated::EmulatedHostAdapter>(std::vector<std::string>{VELORA_DEMO_CUE}));
  aspi::InstallHostAdapters(std::move(adapters));
  {
    TCdRom drive;
    drive.SelectDevice({0, 0, 0});
    drive.TestUnitReady();  // the unit attention of a fresh disc
    std::vector<uint8_t> block(kBlockBytes);
    uint32_t lba = 0;
    for (auto _ : state) {
      if (!drive.ReadCD(lba, kBlockFrames, block.data(), kBlockBytes))
        state.SkipWithError(ASPIErrorText[drive.FLastError]);
      lba = (lba + kBlockFrames) % (kFirstTrackFrames - kBlockFrames);
    }
  }
  ReportRealtime(state);
  aspi::InstallHostAdapters({});
}
BENCHMARK(ReadBlockThroughDriveStack)->UseRealTime();

void ReadBlockLibcdio(benchmark::State& state) {
  cdio_loglevel_default = CDIO_LOG_ERROR;
  CdIo_t* cdio = cdio_open_cue(VELORA_DEMO_CUE);
  if (!cdio) {
    state.SkipWithError("libcdio cannot open the demo disc");
    return;
  }
  std::vector<uint8_t> block(kBlockBytes);
  lsn_t lsn = 0;
  for (auto _ : state) {
    if (cdio_read_audio_sectors(cdio, block.data(), lsn, kBlockFrames) != DRIVER_OP_SUCCESS)
      state.SkipWithError("libcdio read failed");
    lsn = (lsn + kBlockFrames) % (kFirstTrackFrames - kBlockFrames);
  }
  cdio_destroy(cdio);
  ReportRealtime(state);
}
BENCHMARK(ReadBlockLibcdio)->UseRealTime();

}  // namespace
