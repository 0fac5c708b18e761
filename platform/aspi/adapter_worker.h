// One host adapter's command queue and the thread that runs it.
//
// Who runs what: callers (the user-interface thread, the streaming thread) submit execute
// blocks and may abort them; the worker thread alone calls HostAdapter::Execute. The mutex
// guards the queue and `running_`. The caller's block and buffer are touched only under the
// mutex and only while the block is attached (queued or running); Abort detaches it, so a
// command that the device finishes after its caller has given up writes into the worker's own
// bounce buffer and nowhere else.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/aspi/host_adapter.h"

namespace aspi {

class AdapterWorker {
 public:
  explicit AdapterWorker(std::unique_ptr<HostAdapter> adapter);
  ~AdapterWorker();
  AdapterWorker(const AdapterWorker&) = delete;
  AdapterWorker& operator=(const AdapterWorker&) = delete;

  HostAdapter& adapter() { return *adapter_; }
  // SS_PENDING when queued (the block's event is signalled when done), else why not.
  uint8_t Submit(SRB_ExecSCSICmd* block);
  void Abort(SRB_ExecSCSICmd* block);

  // Largest data length one command may move.
  static constexpr uint32_t kMaxTransfer = 256 * 1024;

 private:
  static constexpr std::size_t kQueueDepth = 8;

  void Run();
  SRB_ExecSCSICmd* TakeNext(std::unique_lock<std::mutex>& lock);
  void LoadCommand(const SRB_ExecSCSICmd& block);
  void Complete(SRB_ExecSCSICmd* block);

  std::unique_ptr<HostAdapter> adapter_;
  const uint32_t transferLimit_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::array<SRB_ExecSCSICmd*, kQueueDepth> queue_{};
  std::size_t queued_ = 0;
  SRB_ExecSCSICmd* running_ = nullptr;
  bool executing_ = false;
  bool stopping_ = false;
  std::vector<uint8_t> bounce_;
  ScsiCommand command_;
  std::thread thread_;
};

}  // namespace aspi
