/*
 * Runs FcInit on its own thread; destroying the returned jthread waits for it to end.
 */
#include "platform/desktop/font_preload.h"

#include <fontconfig/fontconfig.h>

std::jthread PreloadFontConfiguration() {
  return std::jthread([] { FcInit(); });
}
