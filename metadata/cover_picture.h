// A front cover from the Cover Art Archive, read as outside input: only a JPEG or a PNG, told by
// its first bytes and decoded by that format's reader alone (never a reader that can follow
// references to other files, as SVG's can), within bounds of pixels, memory and time, and stored
// again as PNG. Slow in the worst case (up to kMaxCoverDecodeMs): call it off the user-interface
// thread.
#pragma once

#include <QByteArray>

inline constexpr int kMaxCoverSide = 1200;
// A progressive JPEG's encoder writes about ten scans; a file of many more is built to burn time.
inline constexpr int kMaxCoverScans = 100;
inline constexpr int kMaxCoverDecodeMs = 2000;
inline constexpr int kMaxCoverMemoryMiB = 64;

// The picture as PNG, or an empty array when Reply is not a JPEG or PNG picture within the
// bounds (more than kMaxCoverSide pixels a side, more scans, memory or time than allowed, or
// damaged).
QByteArray CoverPng(const QByteArray& Reply);
