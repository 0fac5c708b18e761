// libFuzzer target: any bytes as a drive's READ TOC reply. The reply travels through the ASPI
// layer into TCdRom::ReadTOC, and LoadDisc builds the track table from it. Whatever the
// reply, the table stays within its slots, every track comes from the reply's descriptors
// in their order, and on a table of contents whose addresses ascend, as every disc's do,
// every track lies on the disc.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/stream_state.h"
#include "cdrom/drive_list.h"
#include "platform/scsi/byte_order.h"
#include "platform/scsi/scsi_opcodes.h"
#include "player/player_commands.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tests/support/fake_adapter.h"

namespace {

// The reply buffer ReadTOC hands the drive: a header and 100 descriptors.
constexpr std::size_t kReplyBytes = 4 + 8 * kTocEntries;

std::vector<uint8_t> Reply;
// The adapter records every command it is given; each run forgets the run before's, so the
// target's memory stays flat however long it runs.
FakeHostAdapter* Adapter = nullptr;

// One drive on a fake adapter that answers READ TOC with Reply and every other command GOOD.
void InstallDrive() {
  auto adapter = std::make_unique<FakeHostAdapter>();
  Adapter = adapter.get();
  adapter->AddDevice(0, 0, aspi::DTYPE_CDROM);
  adapter->SetResponder([](aspi::ScsiCommand& command) {
    if (command.cdb[0] == scsi::op::kReadToc) AnswerData(command, Reply);
  });
  aspi::HostAdapterList adapters;
  adapters.push_back(std::move(adapter));
  aspi::InstallHostAdapters(std::move(adapters));
  CdRom = std::make_unique<TCdRom>();
  DriveCount = 1;
  DriveAddresses[0] = {0, 0, 0};
  ActiveDrive = 0;
  AutoPlay = false;
}

struct Descriptor {
  bool audio;
  uint32_t address;
};

// The descriptors the reply claims, as the drive layer sees them: the bytes past the reply
// read as zeros, and no more descriptors than the reply buffer holds.
std::vector<Descriptor> Claimed(const uint8_t* data, std::size_t size) {
  uint8_t padded[kReplyBytes] = {};
  std::copy_n(data, std::min(size, kReplyBytes), padded);
  const int length = scsi::BigEndian16(padded);
  const int count = std::min(std::max(length - 2, 0) / 8, kTocEntries);
  std::vector<Descriptor> descriptors;
  for (int i = 0; i < count; ++i) {
    const uint8_t* d = &padded[4 + 8 * i];
    descriptors.push_back({d[2] < 100 && (d[1] & 0x04) == 0, scsi::BigEndian32(&d[4])});
  }
  return descriptors;
}

bool Ascending(const std::vector<Descriptor>& descriptors) {
  for (std::size_t p = 0; p < descriptors.size(); ++p) {
    if (static_cast<int32_t>(descriptors[p].address) < 0) return false;
    if (p > 0 && descriptors[p].address < descriptors[p - 1].address) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool installed = (InstallDrive(), true);
  (void)installed;
  Adapter->ClearCommands();
  Reply.assign(data, data + size);
  Tracks = TTrackTable{};
  PlayState = psPlaying;
  CurrentTrack = 0;
  LoadDisc();

  const std::vector<Descriptor> toc = Claimed(data, size);
  // Each track needs the descriptor after it for its end.
  const int32_t most = std::max<int32_t>(static_cast<int32_t>(toc.size()) - 1, 0);
  if (Tracks.Count < 0 || Tracks.Count > most || Tracks.Count > kTrackSlots - 2) __builtin_trap();
  if (Tracks.Count > 0 && (PlayState != psStopped || CurrentTrack != 1)) __builtin_trap();
  if (Tracks.Count == 0 && PlayState != psNoDisc) __builtin_trap();

  // Every track is an audio descriptor of the reply, after the one before it, and runs up to
  // the next descriptor.
  std::size_t p = 0;
  for (int32_t n = 1; n <= Tracks.Count; ++n, ++p) {
    const TTrackEntry& track = Tracks.Entries[n];
    const auto start = static_cast<uint32_t>(track.StartFrame);
    while (p + 1 < toc.size() && !(toc[p].audio && toc[p].address == start))
      ++p;
    if (p + 1 >= toc.size()) __builtin_trap();
    if (start + static_cast<uint32_t>(track.LengthFrames) != toc[p + 1].address) __builtin_trap();
  }

  if (!Ascending(toc) || toc.empty()) return 0;
  const int64_t first = toc.front().address;
  const int64_t last = toc.back().address;
  int64_t previousEnd = first;
  for (int32_t n = 1; n <= Tracks.Count; ++n) {
    const int64_t start = Tracks.Entries[n].StartFrame;
    const int64_t end = start + Tracks.Entries[n].LengthFrames;
    if (start < previousEnd || end < start || end > last) __builtin_trap();
    previousEnd = end;
  }
  if (Tracks.TotalSeconds < 0 || Tracks.TotalSeconds > (last - first) / 75) __builtin_trap();
  return 0;
}
