#include "platform/message_box.h"

#include <utility>

#include "platform/log.h"

namespace {
TMessageHandler& Handler() {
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
    platform::Log(platform::LogLevel::error, "velora: %s", text.c_str());
  }
}
