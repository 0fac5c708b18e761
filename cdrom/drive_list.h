// The drive list: every CD-ROM drive found at start-up, by display name and address, and the
// one drive object that talks to them. Built once by FindCdRomDrives on the user-interface
// thread and never changed afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cdrom/cd_rom.h"

inline constexpr int kMaxDrives = 27;

extern std::unique_ptr<TCdRom> CdRom;
extern int32_t DriveCount;
extern std::string DriveNames[kMaxDrives];
extern TDriveAddress DriveAddresses[kMaxDrives];
// Whether each drive answered INQUIRY during the scan. Its name is built from the texts left
// by the drive before it (none for the first) when it did not, so tools that show the name
// say instead that the drive did not answer.
extern bool DriveAnswered[kMaxDrives];
extern std::string ProgramFolder;

// The player believes the selected drive's tray is open. User-interface thread.
extern bool TrayOpen;
// The tray button's handler runs; disc polling waits meanwhile. User-interface thread.
extern bool TrayBusy;

// Repairs the ASPI setting, creates CdRom, lists the CD-ROM drives, notes ProgramFolder and
// clears TrayOpen and TrayBusy.
// Drives past the last slot are left out with a note on standard error saying how many. With no
// drive at all a message says so and names each drive node the scan was refused, with the
// group to join.
void FindCdRomDrives();
// The end of the program, after the last command: the drive object goes (its destructor still
// talks to the drive) and the host adapters' threads are stopped and joined.
void ReleaseDrives();
// Adds the device CdRom has selected to the list; drives past the last slot are left out.
void AddFoundDrive();

// "<vendor> <product> rev.<revision>", the texts exactly as the drive reported them.
std::string DriveDisplayName(const TInquiryData& Inquiry);

// Selects the drive ActiveDrive names. A value outside the list names the first drive; with
// no drive at all nothing is selected and the result is false.
bool SelectActiveDrive(int32_t ActiveDrive);
