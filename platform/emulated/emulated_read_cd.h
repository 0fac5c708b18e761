// MMC READ CD (0xBE) over a disc image: checks the request the way a drive does, then copies
// the selected part of each frame into the command's buffer, as much as fits; with C2 error
// pointers asked for (read_cd_format.h) each frame's are after it, all clear (an image reads
// without errors), for a drive that offers them.
#pragma once

#include <cstdint>

#include "platform/emulated/cue_image.h"
#include "platform/emulated/emulated_replies.h"

namespace emulated {

struct ReadCdRequest {
  int64_t lba = 0;
  uint32_t count = 0;
  uint8_t expectedType = 0;  // byte 1 bits 4..2: 0 any, 1 CD-DA, 2 Mode 1, 3..5 Mode 2 kinds
  uint8_t selection = 0;     // byte 9: sync, headers, user data, EDC/ECC, C2 bits
  uint8_t subChannel = 0;    // byte 10
};

ReadCdRequest DecodeReadCd(const uint8_t* cdb);

// Whether each frame comes with its C2 error pointers.
bool WithC2Pointers(const ReadCdRequest& request);

// Whether the request is acceptable for this disc: fields (C2 error pointers only when the
// drive offers them), range and the mode of every frame.
CommandResult CheckReadCd(const CueImage& image, const ReadCdRequest& request, bool c2Offered);

// Copies the frames of a checked request; scratch (a frame and its C2 error pointers) takes a
// frame that only partly fits. MEDIUM ERROR, with nothing transferred, when a file cannot be read.
CommandResult TransferReadCd(const CueImage& image, const ReadCdRequest& request,
                             aspi::ScsiCommand& command, uint8_t* scratch);

}  // namespace emulated
