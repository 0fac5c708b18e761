// The cases with a drive the player can use.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/stream_state.h"
#include "platform/aspi/host_adapter.h"
#include "platform/emulated/msf.h"
#include "platform/sg/sg_linux.h"
#include "player/track_table.h"
#include "settings/settings.h"
#include "tools/vm_check/drive_probe.h"
#include "tools/vm_check/kernel_view.h"
#include "tools/vm_check/vm_cases.h"

namespace {

// Additional sense codes, compared with byte 12 of the sense data. The error code alone is too
// coarse: a locked tray and a refused READ CD both come back as Err_SenseIllegalRequest.
constexpr uint8_t kMediumNotPresent = 0x3A;
constexpr uint8_t kRemovalPrevented = 0x53;
// A block address as READ TOC gives it in MSF form: 00MMSSFFh.
uint32_t MsfAddress(int32_t lba) {
  // Disc time runs 150 frames ahead of the block address, at 75 frames a second. Block 1000 is
  // frame 1150, which is 0 min 15 s 25 frames and gives 000F19h; the fields are binary, not BCD.
  const emulated::Msf time = emulated::MsfFromFrames(int64_t{lba} + emulated::kMsfLbaOffset);
  return static_cast<uint32_t>(time.minute << 16 | time.second << 8 | time.frame);
}

void CheckNodeOpened(CheckList& checks, const std::string& prefix) {
  const std::vector<OpenNode> nodes = OpenDeviceNodes();
  std::vector<std::string> paths;
  for (const OpenNode& node : nodes)
    paths.push_back(node.path + (node.writable ? " (read-write)" : " (read-only)"));
  // The size test comes first because nodes[0] needs a list that isn't empty. rfind at position 0
  // tests for a prefix, so with "/dev/sg" an open /dev/sr0 fails the check.
  checks.Expect(nodes.size() == 1 && nodes[0].path.rfind(prefix, 0) == 0 && nodes[0].writable,
                "the transport holds one " + prefix + "N node open for reading and writing",
                Join(paths));
}

void CheckDisplayName(CheckList& checks) {
  TInquiryData fresh;
  ExpectSuccess(checks, CdRom->Inquiry(fresh, DriveAddresses[0]), "a fresh INQUIRY");
  checks.ExpectEqual(DriveNames[0], DriveDisplayName(fresh),
                     "the display name is built from the INQUIRY texts");
  checks.Expect(DriveNames[0].rfind("QEMU", 0) == 0, "the display name names QEMU's drive",
                DriveNames[0]);
  checks.Note("display name \"" + DriveNames[0] + "\"");
}

void CheckToc(CheckList& checks, int32_t sectors) {
  TTocData toc;
  if (!ExpectSuccess(checks, CdRom->ReadTOC(false, 0, toc), "ReadTOC succeeds")) return;
  checks.ExpectEqual(toc.FirstTrack, 1, "the first track is 1");
  checks.ExpectEqual(toc.LastTrack, 1, "the last track is 1");
  // Stops unless there are exactly two entries, since the checks below index entries 0 and 1.
  if (!checks.ExpectEqual(toc.Count, 2, "one track and the lead-out")) return;
  checks.Expect(toc.Entries[0].TrackNumber == 1 && toc.Entries[0].DataTrack &&
                    toc.Entries[0].Address == 0 && toc.Entries[0].Adr == 1,
                "track 1 is a data track at block 0");
  checks.ExpectEqual(toc.Entries[1].TrackNumber, kLeadOutTrack, "the lead-out comes last");
  // Blocks count from 0, so a disc of 1000 sectors ends with block 999 and its lead-out is at
  // 1000.
  checks.ExpectEqual(toc.Entries[1].Address, sectors, "the lead-out is at the disc's end");
  // An unreadable table becomes 0, which can't match: the 150-frame offset keeps the expected
  // value above zero.
  checks.ExpectEqual(ReadLeadOut(true).value_or(0), MsfAddress(sectors),
                     "ReadTOC in MSF form puts the lead-out at the disc's end");
}

void CheckLoadDisc(CheckList& checks) {
  ActiveDrive = 0;
  // Set to another state first, so that psNoDisc afterwards comes from LoadDisc and isn't left
  // over. The case without a disc runs this check too and expects the same state.
  PlayState = psStopped;
  LoadDisc();
  checks.ExpectEqual(PlayState.load(), psNoDisc,
                     "LoadDisc of a disc without audio leaves psNoDisc");
  checks.ExpectEqual(Tracks.Count, 0, "no audio track is kept");
}

void CheckReadCdRefused(CheckList& checks) {
  // Filled with a nonzero byte so that zeros afterwards show the buffer was cleared, not merely
  // left untouched.
  std::vector<uint8_t> frame(kFrameBytes, 0x55);
  ExpectFailure(checks, CdRom->ReadCD(16, 1, frame.data(), kFrameBytes), Err_SenseIllegalRequest,
                "ReadCD of a data sector (byte 9 = 18h) fails with Err_SenseIllegalRequest");
  checks.Expect(std::all_of(frame.begin(), frame.end(), [](uint8_t byte) { return byte == 0; }),
                "the refused read leaves the buffer zero", "it holds other bytes");
}

// SET CD SPEED travels through the kernel to QEMU's drive, which answers it: with GOOD, or
// with a sense of its own (ILLEGAL REQUEST) when it has no speeds to set; never a failure of
// the transport. MODE SENSE of the capabilities page likewise.
void CheckReadSpeed(CheckList& checks) {
  const bool set = CdRom->SetReadSpeed(706);
  // FLastError decides only when the call returned false. ILLEGAL REQUEST still passes, because
  // the drive itself gave that answer; another error fails the check.
  checks.Expect(set || CdRom->FLastError == Err_SenseIllegalRequest,
                "SET CD SPEED reaches the drive and is answered by it",
                ASPIErrorText[CdRom->FLastError]);
  checks.Note(std::string("SET CD SPEED 706 kB/s: ") +
              (set ? "GOOD" : ASPIErrorText[CdRom->FLastError]));
  TReadSpeeds speeds;
  const bool told = CdRom->ReadSpeeds(speeds);
  checks.Expect(told || CdRom->FLastError == Err_SenseIllegalRequest,
                "GET PERFORMANCE and MODE SENSE reach the drive", ASPIErrorText[CdRom->FLastError]);
  std::string offered;
  for (const uint16_t speed : speeds.Offered)
    offered += " " + std::to_string(speed);
  checks.Note("read speeds told (kB/s):" + (offered.empty() ? std::string(" none") : offered) +
              ", now " + std::to_string(speeds.Current));
  CdRom->SetReadSpeed(0xFFFF);
}

void CheckTray(CheckList& checks) {
  // The lock must be set before the first attempt to open and released before the second: the same
  // StartStopUnit call is expected to fail, then to succeed.
  CdRom->LockMedium(true);
  ExpectFailure(checks, CdRom->StartStopUnit(false, true, true), Err_SenseIllegalRequest,
                "a locked tray does not open");
  checks.ExpectEqual(CdRom->FSense[12], kRemovalPrevented, "sense: medium removal prevented");
  CdRom->LockMedium(false);

  ExpectSuccess(checks, CdRom->StartStopUnit(false, true, true),
                "StartStopUnit(False, True, True)");
  ExpectFailure(checks, CdRom->TestUnitReady(), Err_SenseNotReady,
                "with the tray open TestUnitReady fails with Err_SenseNotReady");
  checks.ExpectEqual(CdRom->FSense[12], kMediumNotPresent, "sense: medium not present");
  TTocData toc;
  ExpectFailure(checks, CdRom->ReadTOC(false, 0, toc), Err_SenseNotReady,
                "with the tray open ReadTOC fails with Err_SenseNotReady");

  // Loads the disc again and waits for it, because the pass through the other node starts with a
  // disc that must be ready.
  ExpectSuccess(checks, CdRom->StartStopUnit(true, true, true), "StartStopUnit(True, True, True)");
  std::vector<std::string> seen;
  checks.Expect(WaitUntilReady(seen), "the closed tray's disc becomes ready", Join(seen));
  if (!seen.empty()) checks.Note("before it was ready: " + Join(seen));
}

// An open that refuses the block nodes, so that the transport falls back to /dev/sgN.
int RefuseBlockNodes(const std::string& path, int flags) {
  if (path.find("/sr") != std::string::npos) {
    // Acts like a failed open: -1 with errno set. /dev/sr0 is refused this way, while /dev/sg0
    // goes on to the real open.
    errno = EACCES;
    return -1;
  }
  return aspi::OpenNodeWithSystem(path, flags);
}

void CheckDiscThrough(CheckList& checks, const KernelDrive& kernel, const std::string& prefix,
                      int32_t sectors) {
  checks.SetScope(prefix + "N");
  // Each pass searches again because the adapters differ, and the checks below use entry 0 of the
  // list it builds. Without exactly one drive the pass ends here.
  if (!FindTheDrive(checks, kernel)) return;
  CheckNodeOpened(checks, prefix);
  checks.Expect(SelectActiveDrive(0), "SelectActiveDrive(0)");
  CheckDisplayName(checks);
  ExpectSuccess(checks, CdRom->TestUnitReady(), "TestUnitReady succeeds with a disc");
  CheckToc(checks, sectors);
  CheckLoadDisc(checks);
  CheckReadCdRefused(checks);
  CheckReadSpeed(checks);
  // Runs last because it opens the tray, and the checks before it need the disc in place.
  CheckTray(checks);
}

}  // namespace

int CheckDisc(int32_t sectors) {
  CheckList checks;
  KernelDrive kernel;
  if (!FindKernelDrive(checks, kernel)) return checks.ExitStatus();
  CheckDiscThrough(checks, kernel, "/dev/sr", sectors);
  // The adapters must be replaced before the second pass searches for drives. Both passes add to
  // one CheckList, so a failure in either gives exit status 1, and the second runs even when the
  // first stopped early.
  aspi::InstallHostAdapters(aspi::FindSgHostAdapters("/sys", "/dev", RefuseBlockNodes));
  CheckDiscThrough(checks, kernel, "/dev/sg", sectors);
  return checks.ExitStatus();
}

int CheckTrayOpen() {
  CheckList checks;
  KernelDrive kernel;
  if (!FindKernelDrive(checks, kernel) || !FindTheDrive(checks, kernel)) {
    return checks.ExitStatus();
  }
  checks.Expect(SelectActiveDrive(0), "SelectActiveDrive(0)");
  ExpectFailure(checks, CdRom->TestUnitReady(), Err_SenseNotReady,
                "without a disc TestUnitReady fails with Err_SenseNotReady");
  checks.ExpectEqual(CdRom->FSense[12], kMediumNotPresent, "sense: medium not present");
  TTocData toc;
  ExpectFailure(checks, CdRom->ReadTOC(false, 0, toc), Err_SenseNotReady,
                "without a disc ReadTOC fails with Err_SenseNotReady");
  checks.ExpectEqual(toc.Count, 0, "the failed ReadTOC leaves no entries");
  CheckLoadDisc(checks);
  return checks.ExitStatus();
}

int CheckDiscSwap(int32_t before, int32_t after) {
  CheckList checks;
  KernelDrive kernel;
  if (!FindKernelDrive(checks, kernel) || !FindTheDrive(checks, kernel)) {
    return checks.ExitStatus();
  }
  checks.Expect(SelectActiveDrive(0), "SelectActiveDrive(0)");
  ExpectSuccess(checks, CdRom->TestUnitReady(), "TestUnitReady succeeds with the first disc");
  checks.ExpectEqual(ReadLeadOut(false).value_or(0), before,
                     "ReadTOC gives the first disc's lead-out");

  std::puts("@@vm-scsi-run: swap disc");
  // Output to a pipe or file is buffered, so without the flush the request could stay in this
  // process while the loop below waits for the swap.
  std::fflush(stdout);
  std::vector<std::string> seen;
  // Waiting for a failure comes first: the old disc still answers ready, so waiting for ready at
  // once could end before the swap. Both waits share seen, so a UNIT ATTENTION counts whichever of
  // them met it.
  checks.Expect(WaitUntilNotReady(seen), "the drive reports the disc taken out");
  checks.Expect(WaitUntilReady(seen), "the new disc becomes ready", Join(seen));
  checks.Note("TestUnitReady answered: " + Join(seen));
  // Compares only the start, since an answer may go on with sense bytes, as in
  // "Err_SenseUnitAttention 06/28/00".
  const bool unitAttention = std::any_of(seen.begin(), seen.end(), [](const std::string& answer) {
    return answer.rfind("Err_SenseUnitAttention", 0) == 0;
  });
  checks.Expect(unitAttention, "the change reaches the player as Err_SenseUnitAttention",
                Join(seen));
  checks.ExpectEqual(ReadLeadOut(false).value_or(0), after,
                     "ReadTOC gives the new disc's lead-out");
  return checks.ExitStatus();
}
