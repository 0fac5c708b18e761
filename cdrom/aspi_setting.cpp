#include "cdrom/aspi_setting.h"

#include <string>

#include "platform/message_box.h"
#include "platform/registry/registry.h"

namespace {
constexpr const char* kParametersKey = "SYSTEM\\CurrentControlSet\\Services\\Aspi32\\Parameters";
constexpr const char* kExcludeMiniports = "ExcludeMiniports";
}  // namespace

// An ASPI service told to exclude the ATAPI miniport hides every ATAPI drive; clearing the
// value brings them back after a restart. A registry that refuses the change ends this step
// without a word.
void RepairAspiSetting() {
  platform::TRegistry registry(platform::HKEY_LOCAL_MACHINE);
  std::string value = "1111";
  if (registry.OpenKey(kParametersKey, false))
    value = registry.ReadString(kExcludeMiniports).value_or(value);
  if (value != "ATAPI") return;
  registry.CloseKey();
  if (!registry.OpenKey(kParametersKey, true) || !registry.WriteString(kExcludeMiniports, ""))
    return;
  ShowMessage("Modfiy some ASPI setting, Windows need reboot!");
}
