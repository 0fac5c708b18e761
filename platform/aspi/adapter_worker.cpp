/*
 * Carries execute blocks from their callers to one host adapter and the results back. Submit
 * queues a block and wakes the worker thread, where Run takes the oldest, copies it into
 * `command_`, executes it with the mutex released and then copies the results out. Complete runs
 * only if `running_` still names the block, so Abort can detach it while the device is busy.
 */
#include "platform/aspi/adapter_worker.h"

#include <algorithm>
#include <cstring>

#include "platform/event.h"

namespace aspi {

// The smaller limit wins: an adapter that reports 0x10000 gets 65536 bytes, not 262144. `thread_`
// is declared last, so Run starts with every other member already built.
AdapterWorker::AdapterWorker(std::unique_ptr<HostAdapter> adapter)
    : adapter_(std::move(adapter)),
      transferLimit_(std::min(kMaxTransfer, adapter_->Identity().maxTransferLength)),
      bounce_(transferLimit_),
      thread_([this] { Run(); }) {}

AdapterWorker::~AdapterWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Queued callers are told at once instead of waiting out their time-outs.
    for (std::size_t i = 0; i < queued_; ++i) {
      queue_[i]->SRB_Status = SS_ABORTED;
      platform::SetEvent(queue_[i]->SRB_PostProc);
    }
    queued_ = 0;
    if (executing_) adapter_->Cancel();
  }
  wake_.notify_all();
  thread_.join();
}

uint8_t AdapterWorker::Submit(SRB_ExecSCSICmd* block) {
  if (block->SRB_BufLen > transferLimit_) return SS_BUFFER_TO_BIG;
  {
    std::lock_guard lock(mutex_);
    // Eight blocks may wait; the one being executed has already left the queue.
    if (stopping_ || queued_ == kQueueDepth) return SS_ASPI_IS_BUSY;
    // Set before the worker can take the block; set later, it could overwrite a finished status.
    block->SRB_Status = SS_PENDING;
    queue_[queued_++] = block;
  }
  wake_.notify_one();
  return SS_PENDING;
}

void AdapterWorker::Abort(SRB_ExecSCSICmd* block) {
  std::lock_guard lock(mutex_);
  const auto end = queue_.begin() + static_cast<std::ptrdiff_t>(queued_);
  const auto found = std::find(queue_.begin(), end, block);
  if (found != end) {
    std::copy(found + 1, end, found);
    --queued_;
    return;
  }
  if (running_ != block) return;
  // Run now skips Complete for this block: its status stays as it was and its event is not
  // signalled.
  running_ = nullptr;
  if (executing_) adapter_->Cancel();
}

void AdapterWorker::Run() {
  std::unique_lock lock(mutex_);
  while (SRB_ExecSCSICmd* block = TakeNext(lock)) {
    LoadCommand(*block);
    running_ = block;
    executing_ = true;
    lock.unlock();
    adapter_->Execute(command_);
    lock.lock();
    executing_ = false;
    if (running_ == block) Complete(block);
    running_ = nullptr;
  }
}

SRB_ExecSCSICmd* AdapterWorker::TakeNext(std::unique_lock<std::mutex>& lock) {
  wake_.wait(lock, [this] { return stopping_ || queued_ > 0; });
  if (stopping_) return nullptr;
  SRB_ExecSCSICmd* block = queue_[0];
  // Moves the rest up one place: with three queued, entries 1 and 2 become 0 and 1.
  std::copy(queue_.begin() + 1, queue_.begin() + static_cast<std::ptrdiff_t>(queued_),
            queue_.begin());
  --queued_;
  return block;
}

void AdapterWorker::LoadCommand(const SRB_ExecSCSICmd& block) {
  command_ = ScsiCommand{};
  command_.target = block.SRB_Target;
  command_.lun = block.SRB_Lun;
  command_.cdbLength = block.SRB_CDBLen;
  std::memcpy(command_.cdb, block.CDBByte, block.SRB_CDBLen);
  command_.dataIn = (block.SRB_Flags & SRB_DIR_IN) != 0 && block.SRB_BufLen > 0;
  // Without SRB_DIR_IN the length is 0, so Complete copies no data back.
  command_.dataLength = command_.dataIn ? block.SRB_BufLen : 0;
  command_.data = bounce_.data();
  std::fill_n(bounce_.begin(), command_.dataLength, uint8_t{0});
}

void ApplySenseRule(ScsiCommand& command) {
  if (command.srbStatus == SS_ERR && command.haStat == HASTAT_OK &&
      command.targStat == STATUS_CHKCOND && command.sense[0] == 0) {
    command.haStat = HASTAT_REQUEST_SENSE_FAILED;
  }
}

void AdapterWorker::Complete(SRB_ExecSCSICmd* block) {
  ApplySenseRule(command_);
  block->SRB_HaStat = command_.haStat;
  block->SRB_TargStat = command_.targStat;
  const std::size_t senseBytes = std::min<std::size_t>(block->SRB_SenseLen, kSenseAreaSize);
  std::memcpy(block->SenseArea, command_.sense, senseBytes);
  const uint32_t returned = std::min(command_.transferred, command_.dataLength);
  if (returned > 0) std::memcpy(block->SRB_BufPointer, bounce_.data(), returned);
  // The status goes in before the event, as the waiter may read the block once it wakes.
  block->SRB_Status = command_.srbStatus;
  platform::SetEvent(block->SRB_PostProc);
}

}  // namespace aspi
