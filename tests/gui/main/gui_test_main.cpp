// The window tests' entry point: a widget application on Qt's offscreen platform, so that
// the forms are created, shown and clicked without a display.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/message_loop.h"

int main(int argc, char** argv) {
  PrepareMessageLoop();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
