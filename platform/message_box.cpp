/*
 * Passes each message to one process-wide handler, or to standard error while none is set.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <utility>

namespace {
TMessageHandler& Handler() {
  // Built on first use, so even a static initializer elsewhere can install a handler.
  static TMessageHandler handler;
  return handler;
}
}  // namespace

void SetMessageHandler(TMessageHandler handler) {
  Handler() = std::move(handler);
}

void ShowMessage(const std::string& text) {
  if (Handler()) {
    Handler()(text);
  } else {
    std::fprintf(stderr, "velora: %s\n", text.c_str());
  }
}
