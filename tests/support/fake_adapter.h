// A host adapter for tests: devices at chosen addresses, every command recorded, replies
// produced by a function the test sets. Install it with aspi::InstallHostAdapters.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/aspi/host_adapter.h"

struct RecordedCommand {
  uint8_t target;
  uint8_t lun;
  std::vector<uint8_t> cdb;
  bool dataIn;
  uint32_t dataLength;
};

class FakeHostAdapter : public aspi::HostAdapter {
 public:
  using Responder = std::function<void(aspi::ScsiCommand&)>;

  explicit FakeHostAdapter(aspi::AdapterIdentity identity = {}) : identity_(std::move(identity)) {}

  void AddDevice(uint8_t target, uint8_t lun, int type);
  void SetResponder(Responder responder);
  // While set, Execute blocks until Cancel is called, then answers SS_ABORTED.
  void SetHang(bool hang);

  std::vector<RecordedCommand> Commands() const;
  void ClearCommands();
  int CancelCount() const;

  aspi::AdapterIdentity Identity() const override { return identity_; }
  int DeviceType(uint8_t target, uint8_t lun) const override;
  void Execute(aspi::ScsiCommand& command) override;
  void Cancel() override;

 private:
  aspi::AdapterIdentity identity_;
  mutable std::mutex mutex_;
  std::condition_variable cancelled_;
  std::map<std::pair<uint8_t, uint8_t>, int> devices_;
  std::vector<RecordedCommand> commands_;
  Responder responder_;
  bool hang_ = false;
  bool cancel_ = false;
  int cancelCount_ = 0;
};

// Fills a CHECK CONDITION answer with fixed-format sense: key, ASC, ASCQ.
void AnswerCheckCondition(aspi::ScsiCommand& command, uint8_t key, uint8_t asc, uint8_t ascq);
// Copies a reply into the command's data buffer, as much as fits.
void AnswerData(aspi::ScsiCommand& command, const std::vector<uint8_t>& reply);
