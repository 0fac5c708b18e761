// What a rip leaves beside its files: a cue sheet of them, in the disc's order, that plays the
// rip back as an image of the disc (its CATALOG and each track's ISRC where the disc has them,
// one FILE ... WAVE per track, each track at INDEX 01 00:00:00 of its file, the gap before a
// track at the end of the file before it, as the track table holds it), and a plain-text log
// of the rip. Both named from the disc's title; each written
// whole or not at all (file_io.h: WriteFileAtomically).
#pragma once

#include <string>

#include "player/rip_session.h"

// The name the cue sheet and the log share, without extension: the disc's title made safe
// (rip_names.h), or "disc".
std::string RipBaseName();
// What the AccurateRip database said of a finished rip, in a few words: "5 of 5 tracks
// accurate", "not in the AccurateRip database" when it knows none of the tracks, or
// "AccurateRip not checked: " and why.
std::string RipAccurateRipSummary(const TRipResult& Result);

// The cue sheet's text for the tracks ripped.
std::string RipCueSheetText(const TRipResult& Result);
// The log's text: drive, read offset, secure mode and whether it read with C2 error pointers,
// the disc's IDs and media catalogue number, each track's file, ISRC, CRC32, AccurateRip v1
// and v2 sums, the blocks read again, never agreed or with C2 errors, unreadable frames and
// zeros, and the result.
std::string RipLogText(const TRipOptions& Options, const TRipResult& Result);

// Writes them into Folder; the file's name within it, empty when it could not be written.
std::string WriteRipCueSheet(const std::string& Folder, const TRipResult& Result);
std::string WriteRipLog(const std::string& Folder, const TRipOptions& Options,
                        const TRipResult& Result);
