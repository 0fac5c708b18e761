// The codes a disc's Q sub-channel carries, as READ SUB-CHANNEL returns them
// (platform/scsi/sub_channel_format.h): the media catalogue number, which is the disc's UPC/EAN
// bar code, and each track's ISRC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The code of a whole reply of Length bytes, its header included; empty when the reply gives
// none: the drive says it is not valid, the reply is shorter than the code or of another
// format (or, for an ISRC, of another track), or the code is not in the code's form.
std::string DecodeCatalogNumber(const uint8_t* Reply, std::size_t Length);
std::string DecodeIsrc(const uint8_t* Reply, std::size_t Length, uint8_t Track);
