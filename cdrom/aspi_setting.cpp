#include "cdrom/aspi_setting.h"

void RepairAspiSetting() {}
