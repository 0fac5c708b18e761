// The unit tests' entry point: an application object gives the code under test the
// user-interface thread's message loop.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/message_loop.h"

int main(int argc, char** argv) {
  PrepareMessageLoop();
  QCoreApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
