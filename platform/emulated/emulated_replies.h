// The replies of the emulated drive that depend only on the CDB and the disc's layout:
// INQUIRY data, the table of contents, the CD-Text and the sub-channel's codes. Each returns the
// sense code of a CHECK CONDITION, or nothing when the command succeeded (its data then copied into
// the command's buffer).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/aspi/host_adapter.h"
#include "platform/emulated/disc_layout.h"
#include "platform/scsi/scsi_sense.h"

namespace emulated {

using CommandResult = std::optional<scsi::SenseCode>;

// SPC INQUIRY: standard data of a removable CD-ROM drive, up to the allocation length.
CommandResult AnswerInquiry(aspi::ScsiCommand& command);

// The format a READ TOC/PMA/ATIP CDB asks for.
uint8_t TocFormat(const uint8_t* cdb);

// MMC READ TOC/PMA/ATIP, format 0 (the TOC), in LBA or MSF form.
CommandResult AnswerReadToc(const DiscLayout& layout, aspi::ScsiCommand& command);

// READ TOC/PMA/ATIP format 5: the header and the packs. A disc without CD-Text is refused
// with INVALID FIELD IN CDB, as drives do.
CommandResult AnswerReadCdText(const std::vector<uint8_t>& packs, aspi::ScsiCommand& command);

// MMC READ SUB-CHANNEL of the Q sub-channel's codes (sub_channel_format.h): the media
// catalogue number and a track's ISRC, valid when the sheet gave them. Other formats, and a
// track the disc does not have, are refused with INVALID FIELD IN CDB.
CommandResult AnswerReadSubChannel(const DiscLayout& layout, aspi::ScsiCommand& command);

// Copies as much of a reply as both the allocation length and the buffer take.
void CopyReply(aspi::ScsiCommand& command, const uint8_t* reply, uint32_t length,
               uint32_t allocation);

}  // namespace emulated
