// Selecting a device by address and scanning every address for devices of one type.
#include "cdrom/aspi_device.h"

void TASPIDevice::SelectDevice(TDriveAddress Address) {
  const auto use = Use();
  FHaId = Address.HaId;
  FTarget = Address.Target;
  FLun = Address.Lun;
  GetDeviceType(FDeviceType, Address);
  FInquiryAnswered = Inquiry(FInquiry, Address);
  HostAdapterInquiry(Address.HaId, FHostAdapterInfo);
}

void TASPIDevice::TrySelectDevice(TDriveAddress Address) {
  const auto use = Use();
  uint8_t type = DTYPE_INVALID;
  // SelectDevice is virtual, so for a TCdRom this also releases the previously selected drive; an
  // address that reports no device leaves the selection as it was.
  if (GetDeviceType(type, Address) && type < DTYPE_INVALID) SelectDevice(Address);
}

int32_t TASPIDevice::EnumDevices(uint8_t Wanted, TDeviceFoundProc Callback) {
  const auto use = Use();
  int32_t count = 0;
  if (FHostAdapterCount == 0) return 0;
  const TDriveAddress noted = SelectedAddress();
  for (int ha = 0; ha < FHostAdapterCount; ++ha) {
    if (!HostAdapterInquiry(static_cast<uint8_t>(ha), FHostAdapterInfo)) continue;
    // Copied out because SelectDevice, reached from the loops below, refills FHostAdapterInfo.
    const int targets = FHostAdapterInfo.MaxTargets;
    for (int target = 0; target < targets; ++target) {
      for (int lun = 0; lun < 8; ++lun) {
        const TDriveAddress address{static_cast<uint8_t>(ha), static_cast<uint8_t>(target),
                                    static_cast<uint8_t>(lun)};
        uint8_t type = DTYPE_INVALID;
        if (!GetDeviceType(type, address)) continue;
        if (type == Wanted || (Wanted == DTYPE_ANY && type < DTYPE_INVALID)) {
          // The device is selected before the callback, which takes no arguments and reads it from
          // the object, as AddFoundDrive does. The count rises even if the callback drops the
          // device.
          TrySelectDevice(address);
          if (Callback) Callback();
          ++count;
        }
      }
    }
  }
  // The scan moved the selection, so the address noted before it is selected again.
  SelectDevice(noted);
  return count;
}
