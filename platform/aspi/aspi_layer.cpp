// The ASPI entry points over the host adapters. The adapter table is taken from the source
// on first use (or installed by a test) and then only read; installing a new table while commands
// are in flight is not supported.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/aspi/adapter_worker.h"
#include "platform/aspi/aspi.h"
#include "platform/aspi/host_adapter.h"

namespace aspi {
namespace {

// Owns one worker per host adapter; an adapter's id is its position in `workers_`. Count and
// Worker first make sure that discovery has run, then read the table without the mutex, which
// works because the table no longer changes after that unless Install replaces it.
class Layer {
 public:
  std::size_t Count() {
    EnsureDiscovered();
    return workers_.size();
  }

  // Null for an id past the end of the table. The pointer is valid until Install replaces the
  // workers.
  AdapterWorker* Worker(uint8_t haId) {
    EnsureDiscovered();
    return haId < workers_.size() ? workers_[haId].get() : nullptr;
  }

  // Clearing the table runs the old workers' destructors, which abort queued blocks and join the
  // threads. Null entries are skipped, so later adapters move down one id.
  void Install(HostAdapterList adapters) {
    std::lock_guard lock(mutex_);
    workers_.clear();
    for (auto& adapter : adapters) {
      if (adapter) workers_.push_back(std::make_unique<AdapterWorker>(std::move(adapter)));
    }
    discovered_ = true;
  }

  void SetSource(HostAdapterSource source) {
    std::lock_guard lock(mutex_);
    source_ = source;
  }

 private:
  void EnsureDiscovered() {
    std::lock_guard lock(mutex_);
    if (discovered_) return;
    // Set even when there is no source, so discovery is tried once and a source set after the
    // first use is not asked. The source runs with `mutex_` held and must not call back into the
    // layer.
    discovered_ = true;
    if (!source_) return;
    for (auto& adapter : source_()) {
      if (adapter) workers_.push_back(std::make_unique<AdapterWorker>(std::move(adapter)));
    }
  }

  std::mutex mutex_;
  bool discovered_ = false;
  HostAdapterSource source_ = nullptr;
  std::vector<std::unique_ptr<AdapterWorker>> workers_;
};

// Never destroyed: a drive object still talks to its drive from its destructor, which may run
// at exit after every other static object is gone.
Layer& TheLayer() {
  static Layer& layer = *new Layer;
  return layer;
}

// Copies at most 16 bytes and adds no terminator; after a shorter text the rest of the field keeps
// the caller's bytes.
void CopyText(uint8_t (&field)[16], const std::string& text) {
  std::memcpy(field, text.data(), std::min(text.size(), sizeof field));
}

// Lowest byte first: 0x10000 over 4 bytes is written as 00 00 01 00.
void PutLittleEndian(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void HostAdapterInquiry(SRB_HAInquiry& block) {
  AdapterWorker* worker = TheLayer().Worker(block.SRB_HaId);
  if (!worker) {
    block.SRB_Status = SS_INVALID_HA;
    return;
  }
  const AdapterIdentity identity = worker->adapter().Identity();
  block.HA_Count = static_cast<uint8_t>(std::min<std::size_t>(TheLayer().Count(), 255));
  block.HA_SCSI_ID = identity.scsiId;
  CopyText(block.HA_ManagerId, identity.managerId);
  CopyText(block.HA_Identifier, identity.identifier);
  // HA_Unique holds the alignment mask in bytes 0 and 1, the residual flag in 2, the target count
  // in 3 and the largest transfer in 4 to 7.
  PutLittleEndian(&block.HA_Unique[0], identity.bufferAlignMask, 2);
  block.HA_Unique[2] = identity.residualSupported ? 0x02 : 0x00;
  block.HA_Unique[3] = identity.maxTargets;
  PutLittleEndian(&block.HA_Unique[4], identity.maxTransferLength, 4);
  block.SRB_Status = SS_COMP;
}

void GetDeviceType(SRB_GDEVBlock& block) {
  AdapterWorker* worker = TheLayer().Worker(block.SRB_HaId);
  if (!worker) {
    block.SRB_Status = SS_INVALID_HA;
    return;
  }
  // Asked on the caller's thread, past the worker's queue, so it can overlap a running Execute.
  const int type = worker->adapter().DeviceType(block.SRB_Target, block.SRB_Lun);
  if (type == kNoDevice) {
    block.SRB_Status = SS_NO_DEVICE;
    return;
  }
  block.SRB_DeviceType = static_cast<uint8_t>(type);
  block.SRB_Status = SS_COMP;
}

// Checks the address first, then the block's fields. LoadCommand copies SRB_CDBLen bytes into a
// 16-byte array without a check of its own, so it relies on the range tested here.
uint8_t ExecScsiCommand(SRB_ExecSCSICmd& block) {
  AdapterWorker* worker = TheLayer().Worker(block.SRB_HaId);
  uint8_t status = SS_PENDING;
  if (!worker) {
    status = SS_INVALID_HA;
  } else if (worker->adapter().DeviceType(block.SRB_Target, block.SRB_Lun) == kNoDevice) {
    status = SS_NO_DEVICE;
  } else if (block.SRB_CDBLen == 0 || block.SRB_CDBLen > 16 || !block.SRB_PostProc ||
             (block.SRB_Flags & SRB_DIR_OUT) != 0 ||
             (block.SRB_BufLen > 0 && !block.SRB_BufPointer)) {
    status = SS_INVALID_SRB;
  } else {
    status = worker->Submit(&block);
  }
  // An accepted block is left alone: the worker may already have completed it, and writing
  // SS_PENDING now would wipe out the final status.
  if (status != SS_PENDING) block.SRB_Status = status;
  return status;
}

// An unknown adapter id is ignored; the caller gets SS_COMP in either case, also when the block
// had already finished.
void AbortCommand(const SRB_Abort& block) {
  if (AdapterWorker* worker = TheLayer().Worker(block.SRB_HaId)) worker->Abort(block.SRB_ToAbort);
}

}  // namespace

void InstallHostAdapters(HostAdapterList adapters) {
  TheLayer().Install(std::move(adapters));
}

void SetHostAdapterSource(HostAdapterSource source) {
  TheLayer().SetSource(source);
}

// With three adapters the result is 0x0103: SS_COMP in the high byte, the count, capped at 255 to
// stay in its own byte, in the low one.
uint32_t GetASPI32SupportInfo() {
  const auto count = std::min<std::size_t>(TheLayer().Count(), 255);
  return (uint32_t{SS_COMP} << 8) | static_cast<uint32_t>(count);
}

// All four request blocks begin with the fields of SRB_Header, so the command can be read, and the
// status returned, through the header whatever the block's type.
uint32_t SendASPI32Command(void* srb) {
  auto* header = static_cast<SRB_Header*>(srb);
  switch (header->SRB_Cmd) {
    case SC_HA_INQUIRY:
      HostAdapterInquiry(*static_cast<SRB_HAInquiry*>(srb));
      return header->SRB_Status;
    case SC_GET_DEV_TYPE:
      GetDeviceType(*static_cast<SRB_GDEVBlock*>(srb));
      return header->SRB_Status;
    case SC_EXEC_SCSI_CMD: return ExecScsiCommand(*static_cast<SRB_ExecSCSICmd*>(srb));
    case SC_ABORT_SRB:
      AbortCommand(*static_cast<SRB_Abort*>(srb));
      header->SRB_Status = SS_COMP;
      return SS_COMP;
    default: break;
  }
  header->SRB_Status = SS_INVALID_CMD;
  return SS_INVALID_CMD;
}

}  // namespace aspi
