// The emulated drive's read speeds: it offers 4x to 48x as a CD-ROM drive does, tells them
// through GET PERFORMANCE (write speed descriptors) and the capabilities page 2Ah, and takes a
// speed from SET CD SPEED.
#pragma once

#include <cstdint>

#include "platform/emulated/emulated_replies.h"
#include "platform/scsi/read_speed_format.h"

namespace emulated {

// 4x, 8x, 16x, 24x, 32x, 40x and 48x in kB/s.
inline constexpr uint16_t kEmulatedSpeeds[] = {706, 1411, 2822, 4234, 5645, 7056, 8467};
inline constexpr uint16_t kEmulatedFastest = 8467;

// GET PERFORMANCE of type 03h: one write speed descriptor per offered speed up to lastLba;
// other types are refused with INVALID FIELD IN CDB.
CommandResult AnswerGetPerformance(aspi::ScsiCommand& command, uint32_t lastLba);

// MODE SENSE (10) of the capabilities page 2Ah: the fastest speed and the current one, and
// whether READ CD gives C2 error pointers; other pages are refused.
CommandResult AnswerCapabilitiesPage(aspi::ScsiCommand& command, uint16_t current, bool c2Pointers);

// The read speed SET CD SPEED asks for, in kB/s (kSpeedMaximum: the fastest).
uint16_t SpeedAsked(const aspi::ScsiCommand& command);

// The speed the drive reads at when asked for `asked`: the fastest offered at or below it, the
// slowest when it is below them all.
uint16_t SpeedFor(uint16_t asked);

}  // namespace emulated
