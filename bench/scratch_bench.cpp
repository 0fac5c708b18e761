// What a scratch costs the streaming thread, on the emulated drive through the whole drive
// stack: a clean block of 16 frames read at once, against a block with one unreadable frame
// (three failed reads, the readiness check, then the halves read again down to the frame).
// Their ratio is the extra time a scratch costs on a drive that fails at once; a drive that
// takes long over a failing read is held to the rescue's time limit (500 ms) instead.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/frame_rescue.h"
#include "cdrom/cd_rom.h"
#include "platform/emulated/emulated_drive.h"

namespace {

constexpr uint32_t kFrames = 16;
constexpr uint32_t kFirstFrame = 992;
constexpr int kReadAttempts = 3;

// The demo disc in an emulated drive, frame 1000 unreadable when asked.
class ScratchedDrive {
 public:
  explicit ScratchedDrive(bool scratched) {
    auto adapter =
        std::make_unique<emulated::EmulatedHostAdapter>(std::vector<std::string>{VELORA_DEMO_CUE});
    if (scratched) adapter->Drive(0).AddUnreadableRange(1000, 1000);
    aspi::HostAdapterList adapters;
    adapters.push_back(std::move(adapter));
    aspi::InstallHostAdapters(std::move(adapters));
    drive_ = std::make_unique<TCdRom>();
    drive_->SelectDevice({0, 0, 0});
    drive_->TestUnitReady();  // the unit attention of a fresh disc
  }
  ~ScratchedDrive() {
    drive_.reset();
    aspi::InstallHostAdapters({});
  }

  // As the streaming thread reads a block.
  bool ReadBlock(std::vector<uint8_t>& block) {
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
      if (drive_->ReadCD(kFirstFrame, kFrames, block.data(), kFrames * kFrameBytes)) return true;
    }
    if (!drive_->TestUnitReady()) return false;
    RescueFrames(
        [this](int64_t first, int32_t frames, uint8_t* out) {
          return drive_->ReadCD(static_cast<uint32_t>(first), static_cast<uint32_t>(frames), out,
                                static_cast<uint32_t>(frames) * kFrameBytes);
        },
        kFirstFrame, kFrames, block.data(), [](int64_t, int32_t) {});
    return true;
  }

 private:
  std::unique_ptr<TCdRom> drive_;
};

void ReadBlock(benchmark::State& state, bool scratched) {
  ScratchedDrive drive(scratched);
  std::vector<uint8_t> block(kFrames * kFrameBytes);
  for (auto _ : state) {
    if (!drive.ReadBlock(block)) state.SkipWithError("the drive is not ready");
  }
}

void CleanBlock(benchmark::State& state) {
  ReadBlock(state, false);
}
BENCHMARK(CleanBlock)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BlockWithOneUnreadableFrame(benchmark::State& state) {
  ReadBlock(state, true);
}
BENCHMARK(BlockWithOneUnreadableFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
