#include "cdrom/drive_list.h"

#include <string>
#include <vector>

#include "cdrom/aspi_setting.h"
#include "platform/aspi/host_adapter.h"
#include "platform/log.h"
#include "platform/message_box.h"
#include "platform/program_path.h"
#include "platform/sg/sg_linux.h"
#include "platform/transports/transport_table.h"

std::unique_ptr<TCdRom> CdRom;
int32_t DriveCount = 0;
std::string DriveNames[kMaxDrives];
TDriveAddress DriveAddresses[kMaxDrives];
bool DriveAnswered[kMaxDrives];
std::string ProgramFolder;
bool TrayOpen = false;
bool TrayBusy = false;

std::string DriveDisplayName(const TInquiryData& Inquiry) {
  return Inquiry.VendorId + " " + Inquiry.ProductId + " rev." + Inquiry.ProductRevision;
}

namespace {

// What the user is told when no drive is found. A drive left out because its node was refused
// is the usual cause on a desktop, so each refused node is named with its group and the way in.
std::string NoDriveMessage() {
  std::string text = "Velora can not start without a CDROM!";
  const std::vector<aspi::RefusedNode> refused = aspi::RefusedDriveNodes();
  if (!refused.empty()) text += "\n";
  for (const aspi::RefusedNode& node : refused) {
    text += "\nVelora is not allowed to open the drive " + node.path;
    if (node.group.empty()) {
      text += ".";
      continue;
    }
    text += ", which belongs to the group '" + node.group +
            "': join that group (sudo usermod -aG " + node.group +
            " $USER), then log out and log in again.";
  }
  return text;
}

}  // namespace

void AddFoundDrive() {
  if (DriveCount >= kMaxDrives) return;
  DriveNames[DriveCount] = DriveDisplayName(CdRom->FInquiry);
  DriveAddresses[DriveCount] = CdRom->SelectedAddress();
  DriveAnswered[DriveCount] = CdRom->FInquiryAnswered;
  ++DriveCount;
}

void FindCdRomDrives() {
  RepairAspiSetting();
  DriveCount = 0;
  for (int i = 0; i < kMaxDrives; ++i) {
    DriveNames[i].clear();
    DriveAddresses[i] = TDriveAddress{0, 0, 0};
    DriveAnswered[i] = false;
  }
  // The layer finds its adapters through the transport table on its first use, which is the
  // drive object's construction, unless a test installed its own.
  aspi::SetHostAdapterSource(transports::DiscoverHostAdapters);
  // The object lives until the process ends; a second scan (tests) replaces it.
  CdRom = std::make_unique<TCdRom>();
  const int32_t found = CdRom->EnumDevices(DTYPE_CDROM, AddFoundDrive);
  if (found > DriveCount) {
    platform::Log(platform::LogLevel::warning,
                  "velora: %d CD-ROM drives found (each disc image counts as one); only the "
                  "first %d are listed, %d left out",
                  found, kMaxDrives, found - DriveCount);
  }
  if (DriveCount == 0) ShowMessage(NoDriveMessage());
  ProgramFolder = ProgramFolderOf(ProgramFilePath());
  TrayOpen = false;
  TrayBusy = false;
}

void ReleaseDrives() {
  CdRom.reset();
  aspi::InstallHostAdapters({});
}

bool SelectActiveDrive(int32_t ActiveDrive) {
  if (!CdRom || DriveCount == 0) return false;
  const int32_t index = ActiveDrive >= 0 && ActiveDrive < DriveCount ? ActiveDrive : 0;
  CdRom->TrySelectDevice(DriveAddresses[index]);
  return true;
}
