// The font configuration read while the program starts: fontconfig's configuration files and
// font caches take a noticeable part of a start-up, and the first text Qt measures waits for
// them. Read on a thread of its own, they are ready (or nearly) by then.
#pragma once

#include <thread>

// Starts reading the configuration; the thread returned ends when it is read. Qt's own
// reading later takes the configuration read here, or reads it itself if this one is not
// done yet.
std::jthread PreloadFontConfiguration();
