// The emulated CD-ROM drive: answers SCSI commands from a disc image (CUE/BIN) as an MMC
// drive does, so the player runs without a real drive, and tests can inject faults.
//
// Threads: the adapter's worker thread runs Execute, one command at a time. Everything
// else (Cancel, the tray and disc controls, the faults) may be called from any thread at
// any time. One mutex guards the drive's state; Execute holds it for the whole command
// except while it waits out a hang or delay fault, so a test can change the drive or cancel
// the command during that wait.
//
// Faults from the environment, for end-to-end runs: VELORA_DISC_FAULTS holds items
// "target:fault" separated by commas, target being the drive's number (its place in
// VELORA_DISC_IMAGES, from 0):
//   T:unreadable=FIRST-LAST  frames FIRST..LAST (block addresses) answer MEDIUM ERROR;
//   T:unreadable=LBA         one frame likewise (with C2 error pointers asked for too: the
//                            drive gives up on the frame)
//   T:remove                 the disc is taken out at once
//   T:remove-after-reads=N   the disc is taken out after N more READ CD commands
//   T:hang=OP                the next command with opcode OP (hex, e.g. BE) never completes
//                            until it is cancelled; T:hang=all: the next command of any kind
//   T:slow=MS                every command takes MS milliseconds longer
//   T:timed                  READ CD takes as long as the speed asked for needs (timed reads)
//   T:flaky=FIRST-LAST       frames FIRST..LAST read wrong the first time, right after; with
//                            C2 error pointers asked for, that first read has them set
//   T:c2=FIRST-LAST          frames FIRST..LAST read wrong every time, each read otherwise,
//                            with their C2 error pointers set (a frame read through errors
//                            that the drive cannot correct)
//   T:no-c2                  the drive does not offer C2 error pointers (the capabilities
//                            page says so, READ CD refuses them)
//   T:offset=N               audio is read with a read offset of N samples (+48: each frame
//                            comes 48 samples early), as most drives do
// for example "0:unreadable=1000-1015,0:remove-after-reads=20,1:hang=BE". An item that does
// not parse, or names a drive that does not exist, is noted on standard error and ignored.
#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/aspi/host_adapter.h"
#include "platform/emulated/cd_sector.h"
#include "platform/emulated/cue_image.h"
#include "platform/emulated/emulated_read_cd.h"
#include "platform/emulated/emulated_replies.h"
#include "platform/scsi/read_cd_format.h"

namespace emulated {

class EmulatedDrive {
 public:
  static constexpr int kAnyOpcode = -1;

  // With its tray closed and the image loaded. An image that cannot be loaded is reported on
  // standard error ("velora: <cue>:<line>: <what>") and leaves the drive empty; so does an
  // empty path.
  explicit EmulatedDrive(const std::string& cuePath);

  // Runs one command to completion (see host_adapter.h).
  void Execute(aspi::ScsiCommand& command);
  // Ends a command that waits out a hang or delay fault with SS_ABORTED; otherwise ignored.
  void Cancel();

  // The user at the drive. LoadDisc puts a disc into the tray, replacing the one there (a
  // medium change when the tray is closed); false when the image cannot be loaded, which
  // leaves the tray empty. OpenTray is refused while medium removal is prevented.
  bool LoadDisc(const std::string& cuePath);
  bool OpenTray();
  void CloseTray();

  // Faults.
  void AddUnreadableRange(int32_t firstLba, int32_t lastLba);
  void RemoveDisc();
  void RemoveDiscAfterReads(int reads);
  void HangNextCommand(int opcode = kAnyOpcode);
  void SetDelay(std::chrono::milliseconds delay);
  // Audio is read Samples stereo samples early (a drive whose read offset is +Samples), or late
  // for a negative count; samples before the disc or after its audio come as zeros.
  void SetReadOffset(int32_t samples);
  // Frames firstLba..lastLba come with wrong bytes on their first read, right ones after, as
  // a scratched disc may read.
  void AddFlakyRange(int32_t firstLba, int32_t lastLba);
  // Frames firstLba..lastLba come with wrong bytes on every read, other ones each time, and
  // with their C2 error pointers set where they are asked for.
  void AddC2ErrorRange(int32_t firstLba, int32_t lastLba);
  // Whether the drive offers C2 error pointers; it does until told otherwise.
  void SetC2Pointers(bool offered);
  // Clears every fault; a command held by a hang then runs normally.
  void ClearFaults();
  // Returns once a command is being held by a hang fault.
  void WaitUntilHung();

  // Read speeds. Every SET CD SPEED is noted with the speed it asked for
  // (kB/s; kSpeedMaximum for the fastest). The drive reads at the fastest offered speed at or
  // below the one asked (emulated_speed.h), at 48x before any. With timed reads, a READ CD
  // takes the time that speed needs for its bytes (at 4x, a second of sound in a quarter of a
  // second), else no time at all.
  std::vector<uint16_t> SpeedsAsked() const;
  // How many GET PERFORMANCE commands asked for the speeds the drive offers.
  int SpeedQueries() const;
  uint16_t ReadSpeed() const;
  void SetTimedReads(bool timed);

 private:
  using Lock = std::unique_lock<std::mutex>;

  bool WaitOutFaults(Lock& lock, uint8_t opcode);
  CommandResult Dispatch(aspi::ScsiCommand& command);
  CommandResult NotReady() const;
  CommandResult ReadToc(aspi::ScsiCommand& command);
  CommandResult ReadCd(aspi::ScsiCommand& command);
  CommandResult ReadCdFrames(aspi::ScsiCommand& command);
  void SpoilReads(const ReadCdRequest& request, aspi::ScsiCommand& command);
  CommandResult StartStopUnit(const aspi::ScsiCommand& command);
  CommandResult SetSpeed(const aspi::ScsiCommand& command);
  void WaitOutReadTime(Lock& lock, const aspi::ScsiCommand& command);
  bool Load(const std::string& cuePath);
  void OpenTrayLocked();
  void CloseTrayLocked();
  void TakeDiscOut();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::unique_ptr<CueImage> disc_;
  bool trayOpen_ = false;
  bool unitAttention_ = false;
  bool removalPrevented_ = false;

  std::vector<std::pair<int32_t, int32_t>> unreadable_;
  std::optional<int> readsBeforeRemoval_;
  std::optional<int> hangOpcode_;
  bool hung_ = false;
  std::chrono::milliseconds delay_{0};
  int32_t readOffset_ = 0;
  std::vector<std::pair<int32_t, int32_t>> flaky_;
  std::set<int32_t> flakyRead_;  // flaky frames read once already
  std::vector<std::pair<int32_t, int32_t>> c2Errors_;
  uint32_t reads_ = 0;  // READ CD commands answered, which make each read of a C2 error differ
  bool c2Offered_ = true;
  bool executing_ = false;
  bool cancelRequested_ = false;
  std::array<uint8_t, kFrameBytes + scsi::kC2PointerBytes> scratch_{};
  std::vector<uint16_t> speedsAsked_;
  int speedQueries_ = 0;
  uint16_t readSpeed_;
  bool timedReads_ = false;
};

// One host adapter with drive i at target i, LUN 0.
class EmulatedHostAdapter : public aspi::HostAdapter {
 public:
  // The adapter's target count is a byte: this many drives at most.
  static constexpr std::size_t kMostDrives = 255;

  // One drive for each path; at most kMostDrives paths.
  explicit EmulatedHostAdapter(const std::vector<std::string>& cuePaths);

  aspi::AdapterIdentity Identity() const override;
  int DeviceType(uint8_t target, uint8_t lun) const override;
  void Execute(aspi::ScsiCommand& command) override;
  void Cancel() override;

  int DriveCount() const { return static_cast<int>(drives_.size()); }
  EmulatedDrive& Drive(int target) { return *drives_.at(static_cast<std::size_t>(target)); }

 private:
  std::vector<std::unique_ptr<EmulatedDrive>> drives_;
};

// Applies the faults of a VELORA_DISC_FAULTS text (syntax above) to the adapters' drives,
// numbered across them in their order (each adapter but the last holding kMostDrives).
void ApplyDriveFaults(std::string_view faults, const std::vector<EmulatedHostAdapter*>& adapters);

// The adapters for the images in VELORA_DISC_IMAGES (".cue" paths separated by ':', empty
// items skipped), kMostDrives images to an adapter, with the faults of VELORA_DISC_FAULTS;
// none when there are no images.
aspi::HostAdapterList MakeEmulatedAdaptersFromEnvironment();

}  // namespace emulated
