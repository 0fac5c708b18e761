#include "tests/support/fake_adapter.h"

#include <algorithm>
#include <cstring>

void FakeHostAdapter::AddDevice(uint8_t target, uint8_t lun, int type) {
  std::lock_guard lock(mutex_);
  devices_[{target, lun}] = type;
}

void FakeHostAdapter::SetResponder(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

void FakeHostAdapter::SetHang(bool hang) {
  std::lock_guard lock(mutex_);
  hang_ = hang;
}

std::vector<RecordedCommand> FakeHostAdapter::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

void FakeHostAdapter::ClearCommands() {
  std::lock_guard lock(mutex_);
  commands_.clear();
}

int FakeHostAdapter::CancelCount() const {
  std::lock_guard lock(mutex_);
  return cancelCount_;
}

int FakeHostAdapter::DeviceType(uint8_t target, uint8_t lun) const {
  std::lock_guard lock(mutex_);
  const auto found = devices_.find({target, lun});
  return found == devices_.end() ? aspi::kNoDevice : found->second;
}

void FakeHostAdapter::Execute(aspi::ScsiCommand& command) {
  std::unique_lock lock(mutex_);
  commands_.push_back({command.target, command.lun,
                       std::vector<uint8_t>(command.cdb, command.cdb + command.cdbLength),
                       command.dataIn, command.dataLength});
  if (hang_) {
    // Clearing the flag here makes an earlier Cancel count for nothing: only one that comes during
    // this wait ends it. The wait releases the mutex, which Cancel needs.
    cancel_ = false;
    cancelled_.wait(lock, [this] { return cancel_; });
    // A device that finishes late: the data must never reach the caller who gave up.
    std::fill_n(command.data, command.dataLength, uint8_t{0xEE});
    command.transferred = command.dataLength;
    command.srbStatus = aspi::SS_ABORTED;
    return;
  }
  // The responder is copied and called with the mutex released, so it can use this adapter's
  // locking methods without a deadlock.
  Responder responder = responder_;
  lock.unlock();
  if (responder) responder(command);
}

void FakeHostAdapter::Cancel() {
  std::lock_guard lock(mutex_);
  cancel_ = true;
  ++cancelCount_;
  cancelled_.notify_all();
}

void AnswerCheckCondition(aspi::ScsiCommand& command, uint8_t key, uint8_t asc, uint8_t ascq) {
  aspi::SetCheckCondition(command, scsi::SenseCode{key, asc, ascq});
}

void AnswerData(aspi::ScsiCommand& command, const std::vector<uint8_t>& reply) {
  // A 36-byte reply to a 4-byte request copies and reports 4; a shorter reply leaves the rest of
  // the buffer untouched.
  const auto n = std::min<std::size_t>(reply.size(), command.dataLength);
  std::copy_n(reply.begin(), n, command.data);
  command.transferred = static_cast<uint32_t>(n);
}
