// The cases velora-vm-check runs inside the machine of tools/vm-scsi-run; each prints its
// checks and returns the exit status (0 when all passed).
#pragma once

#include <cstdint>
#include <string>

// A data disc of `sectors` sectors in the drive: found, named, read, its tray moved; once
// through the block node the transport prefers and once through the generic node.
int CheckDisc(int32_t sectors);
// A drive without a disc.
int CheckTrayOpen();
// The disc of `before` sectors swapped for one of `after` sectors from outside, as a user does
// at the drive.
int CheckDiscSwap(int32_t before, int32_t after);
// No drive at all.
int CheckNoDrive();
// A drive whose nodes the user may not open.
int CheckNoAccess();
// The ATAPI drive (vm-scsi-run --atapi) with the data disc `imagePath` in it: whole frames
// read through the request path of ReadCD match the image.
int CheckAtapiFrames(const std::string& imagePath);
