// The ASPI service setting that keeps ATAPI drives out of reach, repaired at start-up.
#pragma once

void RepairAspiSetting();
