// The unit tests' entry point: an application object gives the code under test the
// user-interface thread's message loop.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/message_loop.h"

int main(int argc, char** argv) {
  PrepareMessageLoop();
  // No test reaches the internet: the title lookup goes to a closed port of the loopback
  // unless a test points it at a stand-in of its own.
  qputenv("VELORA_MUSICBRAINZ_URL", "http://127.0.0.1:9/");
  qputenv("VELORA_COVERART_URL", "http://127.0.0.1:9/");
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
