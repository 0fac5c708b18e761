// The window tests' entry point: a widget application on Qt's offscreen platform, so that
// the forms are created, shown and clicked without a display.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/message_loop.h"

int main(int argc, char** argv) {
  PrepareMessageLoop();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // No test reaches the internet: the title and AccurateRip lookups go to a closed port of the
  // loopback unless a test points them at a stand-in of its own.
  qputenv("VELORA_MUSICBRAINZ_URL", "http://127.0.0.1:9/");
  qputenv("VELORA_COVERART_URL", "http://127.0.0.1:9/");
  qputenv("VELORA_ACCURATERIP_URL", "http://127.0.0.1:9/");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
