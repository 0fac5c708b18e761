/*
 * Emulates a CD-ROM drive that answers SCSI commands from a disc image and misbehaves on request.
 * A command first waits out any hang or delay, is then dispatched by opcode, and ends as good,
 * aborted or with a check condition; a read may also be shifted, spoiled or timed. One mutex
 * guards all state and is released only while waiting on wake_, which is when other threads can
 * cancel, change the disc or clear faults. An empty CommandResult means success.
 */
#include "platform/emulated/emulated_drive.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/emulated/emulated_speed.h"
#include "platform/log.h"
#include "platform/scsi/cd_text_format.h"
#include "platform/scsi/scsi_opcodes.h"

namespace emulated {

using namespace aspi;
using namespace scsi;
namespace {

using namespace scsi::op;

void CompleteGood(ScsiCommand& command) {
  command.srbStatus = SS_COMP;
  command.haStat = HASTAT_OK;
  command.targStat = STATUS_GOOD;
  // Clears sense data that an earlier use of the same command structure may have left.
  std::memset(command.sense, 0, sizeof command.sense);
}

void CompleteAborted(ScsiCommand& command) {
  command.srbStatus = SS_ABORTED;
  command.haStat = HASTAT_OK;
  command.targStat = STATUS_GOOD;
  command.transferred = 0;
}

}  // namespace

EmulatedDrive::EmulatedDrive(const std::string& cuePath) : readSpeed_(kEmulatedFastest) {
  // No lock is needed, as no other thread can know the drive yet. An empty path leaves the drive
  // without a disc.
  if (!cuePath.empty()) Load(cuePath);
}

void EmulatedDrive::Execute(ScsiCommand& command) {
  Lock lock(mutex_);
  executing_ = true;
  // Forgets a cancel meant for the previous command, which would otherwise abort this one.
  cancelRequested_ = false;
  command.transferred = 0;
  if (!WaitOutFaults(lock, command.cdb[0])) {
    CompleteAborted(command);
  } else if (const CommandResult result = Dispatch(command)) {
    SetCheckCondition(command, *result);
  } else {
    // Waits after the data has been placed, and only for a read that succeeded.
    if (command.cdb[0] == kReadCd) WaitOutReadTime(lock, command);
    CompleteGood(command);
  }
  executing_ = false;
}

void EmulatedDrive::Cancel() {
  std::lock_guard lock(mutex_);
  // Without a running command there is nothing to cancel. As Execute keeps the mutex outside its
  // waits, a cancel that finds executing_ set has caught the command waiting.
  if (!executing_) return;
  cancelRequested_ = true;
  wake_.notify_all();
}

// False when the command was cancelled while a fault held it.
bool EmulatedDrive::WaitOutFaults(Lock& lock, uint8_t opcode) {
  if (hangOpcode_ && (*hangOpcode_ == kAnyOpcode || *hangOpcode_ == opcode)) {
    hung_ = true;
    // Wakes WaitUntilHung, which shares this condition variable.
    wake_.notify_all();
    // Two things end the hang: a cancel, or ClearFaults emptying hangOpcode_, after which the
    // command goes on normally. The reset below makes the hang good for one command either way.
    wake_.wait(lock, [this] { return cancelRequested_ || !hangOpcode_; });
    hung_ = false;
    hangOpcode_.reset();
  }
  if (delay_.count() > 0 && !cancelRequested_) {
    // A cancel cuts the delay short; ClearFaults does not shorten one that has already begun.
    wake_.wait_for(lock, delay_, [this] { return cancelRequested_; });
  }
  return !cancelRequested_;
}

// A pending UNIT ATTENTION answers (and is cleared by) any command but INQUIRY.
CommandResult EmulatedDrive::Dispatch(ScsiCommand& command) {
  const uint8_t opcode = command.cdb[0];
  // Comes before the attention check, so an INQUIRY leaves the attention pending.
  if (opcode == kInquiry) return AnswerInquiry(command);
  // After a disc is loaded, the first TEST UNIT READY reports the change and the second succeeds.
  // The command that gets the attention is not carried out.
  if (unitAttention_) {
    unitAttention_ = false;
    return kMediumMayHaveChanged;
  }
  switch (opcode) {
    case kTestUnitReady: return NotReady();
    case kReadToc: return ReadToc(command);
    case kReadSubChannel:
      // Must come first, because disc_ is null in an empty drive.
      if (const CommandResult notReady = NotReady()) return notReady;
      return AnswerReadSubChannel(disc_->layout(), command);
    case kReadCd: return ReadCd(command);
    case kStartStopUnit: return StartStopUnit(command);
    case kGetPerformance:
      ++speedQueries_;
      // Answered even without a disc, with 0 as the last block. With one, a lead-out at 10000
      // gives 9999.
      return AnswerGetPerformance(
          command, disc_ ? static_cast<uint32_t>(disc_->layout().leadOutLba - 1) : 0);
    case kModeSense10: return AnswerCapabilitiesPage(command, readSpeed_, c2Offered_);
    case kSetCdSpeed: return SetSpeed(command);
    case kPreventAllowMediumRemoval:
      removalPrevented_ = (command.cdb[4] & 0x01) != 0;
      return std::nullopt;
    default: return kInvalidOpcode;
  }
}

CommandResult EmulatedDrive::NotReady() const {
  // The tray is asked first, since a disc may lie in an open one. An empty result guarantees that
  // disc_ is set.
  if (trayOpen_) return kNoMediumTrayOpen;
  if (!disc_) return kNoMediumTrayClosed;
  return std::nullopt;
}

CommandResult EmulatedDrive::ReadToc(ScsiCommand& command) {
  if (const CommandResult notReady = NotReady()) return notReady;
  if (TocFormat(command.cdb) == kTocFormatCdText)
    return AnswerReadCdText(disc_->cdTextPacks(), command);
  return AnswerReadToc(disc_->layout(), command);
}

namespace {

// Each whole audio frame of the transfer is replaced by the disc's bytes Offset samples
// before it, taken from the frames around it.
// Each frame of the transfer takes this many bytes, its C2 error pointers included.
int64_t FrameStride(const ReadCdRequest& request) {
  return int64_t{kFrameBytes} + (WithC2Pointers(request) ? int64_t{kC2PointerBytes} : 0);
}

void ShiftAudio(const CueImage& disc, int32_t offset, const ReadCdRequest& request,
                ScsiCommand& command) {
  // Worked example: an offset of 6 samples is 24 bytes. For block 10, from is 23520 - 24 = 23496,
  // which lies in frame 9 at byte 2328, so the result is the last 24 bytes of frame 9 and the
  // first 2328 of frame 10.
  constexpr int64_t kFrame = kFrameBytes;
  const int64_t stride = FrameStride(request);
  const int64_t shift = int64_t{offset} * 4;
  std::vector<uint8_t> pair(2 * kFrame);
  for (int64_t i = 0; i * stride + kFrame <= command.transferred; ++i) {
    const int64_t lba = request.lba + i;
    if (disc.TrackOf(static_cast<int32_t>(lba)).mode != TrackMode::kAudio) continue;
    const int64_t from = lba * kFrame - shift;
    // Rounds down, where plain division would round towards zero. For block 0 and a shift of 24,
    // from is -24 and first must be -1, giving byte 2328 of the pair; with first at 0 the copy
    // would start before the buffer.
    const int64_t first = from >= 0 ? from / kFrame : -((-from + kFrame - 1) / kFrame);
    for (int k = 0; k < 2; ++k) {
      uint8_t* half = pair.data() + k * kFrame;
      const int64_t source = first + k;
      // The range is tested before TrackOf is asked. Places outside the disc, in data tracks or
      // unreadable in the image count as silence.
      const bool audio = source >= 0 && source < disc.layout().leadOutLba &&
                         disc.TrackOf(static_cast<int32_t>(source)).mode == TrackMode::kAudio;
      if (!audio || !disc.ReadFrame(static_cast<int32_t>(source), half))
        std::fill(half, half + kFrame, 0);
    }
    // The start lies within the first half of the pair, so one frame from there always fits. Only
    // the audio is replaced; C2 pointers after it stay as they are.
    std::memcpy(command.data + i * stride, pair.data() + (from - first * kFrame), kFrame);
  }
}

}  // namespace

CommandResult EmulatedDrive::ReadCd(ScsiCommand& command) {
  const CommandResult result = ReadCdFrames(command);
  // Counts reads that fail as well as those that succeed. The disc goes after the answer is made,
  // so with a count of 1 the first read still gets its data.
  if (readsBeforeRemoval_ && --*readsBeforeRemoval_ <= 0) TakeDiscOut();
  return result;
}

CommandResult EmulatedDrive::ReadCdFrames(ScsiCommand& command) {
  if (const CommandResult notReady = NotReady()) return notReady;
  const ReadCdRequest request = DecodeReadCd(command.cdb);
  if (const CommandResult refused = CheckReadCd(*disc_, request, c2Offered_)) return refused;
  // end is exclusive while the fault ranges include their last frame. A read of 10 frames from 100
  // has end 110: it meets the range 109-120 but not 110-120.
  const int64_t end = request.lba + request.count;
  const bool unreadable = std::any_of(
      unreadable_.begin(), unreadable_.end(),
      [&](const auto& range) { return request.lba <= range.second && range.first < end; });
  if (unreadable) return kUnrecoveredReadError;
  const CommandResult result = TransferReadCd(*disc_, request, command, scratch_.data());
  // Shifting comes before spoiling, because it fetches the audio afresh from the image and would
  // wipe out the errors.
  if (!result && readOffset_ != 0) ShiftAudio(*disc_, readOffset_, request, command);
  if (!result) SpoilReads(request, command);
  ++reads_;
  return result;
}

// MMC START STOP UNIT, byte 4: LoEj (bit 1) moves the tray, Start (bit 0) says which way;
// Start alone spins the disc up.
CommandResult EmulatedDrive::StartStopUnit(const ScsiCommand& command) {
  const bool loadEject = (command.cdb[4] & 0x02) != 0;
  const bool start = (command.cdb[4] & 0x01) != 0;
  // Byte 4 of 0x01 reports whether the drive is ready, and 0x00 succeeds without changing
  // anything.
  if (!loadEject) return start ? NotReady() : std::nullopt;
  if (start) {
    CloseTrayLocked();
    return std::nullopt;
  }
  // Prevention blocks ejecting but not loading, which has already been handled above.
  if (removalPrevented_) return kRemovalPrevented;
  OpenTrayLocked();
  return std::nullopt;
}

CommandResult EmulatedDrive::SetSpeed(const ScsiCommand& command) {
  const uint16_t asked = SpeedAsked(command);
  // The speed is recorded as asked, before SpeedFor turns it into the one the drive will use.
  speedsAsked_.push_back(asked);
  readSpeed_ = SpeedFor(asked);
  return std::nullopt;
}

// A cancelled command ends at once; its data is there all the same, as the wait only models
// the time a drive's head and disc would take.
void EmulatedDrive::WaitOutReadTime(Lock& lock, const ScsiCommand& command) {
  // At 176 kB/s, 63504 bytes (27 frames of 2352) take 63504 * 1000 / 176, about 360818
  // microseconds. The product is made in 64 bits, as a few megabytes would overflow 32, and
  // readSpeed_ must not be zero.
  if (!timedReads_ || command.transferred == 0) return;
  // kB/s are bytes per millisecond.
  const auto time = std::chrono::microseconds(int64_t{command.transferred} * 1000 / readSpeed_);
  wake_.wait_for(lock, time, [this] { return cancelRequested_; });
}

bool EmulatedDrive::Load(const std::string& cuePath) {
  std::string error;
  // The old disc is replaced even when the new sheet fails, which leaves the drive empty. Except
  // in the constructor, the caller holds the mutex.
  disc_ = CueImage::Open(cuePath, error);
  if (!disc_) platform::Log(platform::LogLevel::warning, "velora: %s", error.c_str());
  // With the tray open the attention waits until CloseTrayLocked raises it.
  unitAttention_ = disc_ && !trayOpen_;
  return disc_ != nullptr;
}

void EmulatedDrive::OpenTrayLocked() {
  trayOpen_ = true;
  // Commands now get the open tray as their answer instead of a stale disc change. The disc itself
  // stays in disc_.
  unitAttention_ = false;
}

void EmulatedDrive::CloseTrayLocked() {
  // Closing a closed tray must not announce a new disc.
  if (!trayOpen_) return;
  trayOpen_ = false;
  unitAttention_ = disc_ != nullptr;
}

void EmulatedDrive::TakeDiscOut() {
  disc_.reset();
  unitAttention_ = false;
  // Drops the countdown too, so that it cannot remove a disc loaded later.
  readsBeforeRemoval_.reset();
}

bool EmulatedDrive::LoadDisc(const std::string& cuePath) {
  std::lock_guard lock(mutex_);
  return Load(cuePath);
}

bool EmulatedDrive::OpenTray() {
  std::lock_guard lock(mutex_);
  // Prevention set by a command holds here as well, as it does for START STOP UNIT.
  if (removalPrevented_) return false;
  OpenTrayLocked();
  return true;
}

void EmulatedDrive::CloseTray() {
  std::lock_guard lock(mutex_);
  CloseTrayLocked();
}

void EmulatedDrive::AddUnreadableRange(int32_t firstLba, int32_t lastLba) {
  std::lock_guard lock(mutex_);
  unreadable_.emplace_back(firstLba, lastLba);
}

void EmulatedDrive::RemoveDisc() {
  std::lock_guard lock(mutex_);
  TakeDiscOut();
}

void EmulatedDrive::RemoveDiscAfterReads(int reads) {
  std::lock_guard lock(mutex_);
  if (reads <= 0) {
    TakeDiscOut();
  } else {
    // Replaces any countdown already running.
    readsBeforeRemoval_ = reads;
  }
}

void EmulatedDrive::HangNextCommand(int opcode) {
  std::lock_guard lock(mutex_);
  // There is one slot, so a second call before the hang replaces the first.
  hangOpcode_ = opcode;
}

void EmulatedDrive::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delay_ = delay;
}

namespace {

constexpr int64_t kSpoiledBytes = 64;  // from the start of a frame read wrong

// The frames of ranges that the request reads whole, each as its offset in the transfer.
template <typename Each>
void ForFramesIn(const std::vector<std::pair<int32_t, int32_t>>& ranges,
                 const ReadCdRequest& request, const ScsiCommand& command, Each each) {
  const int64_t stride = FrameStride(request);
  for (const auto& [first, last] : ranges) {
    // Cuts the range to the request, both ends included: for 10 frames from 100 and the range
    // 105-200, it visits 105 to 109, the first at 5 strides into the transfer.
    const int64_t from = std::max<int64_t>(first, request.lba);
    const int64_t to = std::min<int64_t>(last, request.lba + request.count - 1);
    for (int64_t lba = from; lba <= to; ++lba) {
      const int64_t at = (lba - request.lba) * stride;
      // The transfer ended before this frame was complete, and later frames lie further on still.
      if (at + stride > command.transferred) break;
      each(static_cast<int32_t>(lba), command.data + at);
    }
  }
}

// The frame's first bytes read wrong, and their C2 error pointers set when they are there.
void Spoil(uint8_t* frame, uint8_t pattern, bool c2) {
  // XOR with a pattern that is not zero changes all 64 bytes. C2 pointers hold one bit per byte,
  // so the 8 bytes set below flag exactly these.
  for (int64_t b = 0; b < kSpoiledBytes; ++b)
    frame[b] ^= pattern;
  if (c2) std::memset(frame + kFrameBytes, 0xFF, kSpoiledBytes / 8);
}

}  // namespace

void EmulatedDrive::SpoilReads(const ReadCdRequest& request, ScsiCommand& command) {
  const bool c2 = WithC2Pointers(request);
  ForFramesIn(flaky_, request, command, [&](int32_t lba, uint8_t* frame) {
    // insert reports true only the first time a frame is seen, so a flaky frame is wrong once and
    // right when read again, until ClearFaults forgets it.
    if (flakyRead_.insert(lba).second) Spoil(frame, 0x5A, c2);
  });
  // Never zero, and another each read.
  const auto pattern = static_cast<uint8_t>(1 + reads_ % 255);
  // reads_ goes up after this call, so successive transfers use 1, 2 and so on to 255, then 1
  // again. Reading a bad frame twice in a row therefore gives different data.
  ForFramesIn(c2Errors_, request, command,
              [&](int32_t, uint8_t* frame) { Spoil(frame, pattern, c2); });
}

void EmulatedDrive::AddC2ErrorRange(int32_t firstLba, int32_t lastLba) {
  std::lock_guard lock(mutex_);
  c2Errors_.emplace_back(firstLba, lastLba);
}

void EmulatedDrive::SetC2Pointers(bool offered) {
  std::lock_guard lock(mutex_);
  // Affects both the capabilities page and which READ CD requests are accepted.
  c2Offered_ = offered;
}

void EmulatedDrive::AddFlakyRange(int32_t firstLba, int32_t lastLba) {
  std::lock_guard lock(mutex_);
  flaky_.emplace_back(firstLba, lastLba);
}

void EmulatedDrive::SetReadOffset(int32_t samples) {
  std::lock_guard lock(mutex_);
  readOffset_ = samples;
}

void EmulatedDrive::ClearFaults() {
  std::lock_guard lock(mutex_);
  // Leaves the disc, the tray and the speed alone; a disc that a fault has removed is not put
  // back.
  readOffset_ = 0;
  flaky_.clear();
  flakyRead_.clear();
  c2Errors_.clear();
  c2Offered_ = true;
  unreadable_.clear();
  readsBeforeRemoval_.reset();
  hangOpcode_.reset();
  delay_ = std::chrono::milliseconds{0};
  timedReads_ = false;
  // Lets a hung command see that hangOpcode_ is empty and carry on.
  wake_.notify_all();
}

std::vector<uint16_t> EmulatedDrive::SpeedsAsked() const {
  // The list is copied under the lock, as a command on another thread may be adding to it.
  std::lock_guard lock(mutex_);
  return speedsAsked_;
}

int EmulatedDrive::SpeedQueries() const {
  std::lock_guard lock(mutex_);
  return speedQueries_;
}

uint16_t EmulatedDrive::ReadSpeed() const {
  std::lock_guard lock(mutex_);
  return readSpeed_;
}

void EmulatedDrive::SetTimedReads(bool timed) {
  std::lock_guard lock(mutex_);
  timedReads_ = timed;
}

void EmulatedDrive::WaitUntilHung() {
  Lock lock(mutex_);
  // Returns at once if a command already hangs, and otherwise waits without a time limit. The wait
  // frees the mutex, which the command needs in order to reach its hang, so that command must run
  // on another thread.
  wake_.wait(lock, [this] { return hung_; });
}

}  // namespace emulated
