/*
 * Routes messages and notices to two separate handlers, each empty until set, and to the log when
 * there is none.
 */
#include "platform/message_box.h"

#include <utility>

#include "platform/log.h"

namespace {
TMessageHandler& Handler() {
  static TMessageHandler handler;
  return handler;
}
TMessageHandler& NoticeHandler() {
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

void SetNoticeHandler(TMessageHandler handler) {
  NoticeHandler() = std::move(handler);
}

void ShowNotice(const std::string& text) {
  if (NoticeHandler()) {
    NoticeHandler()(text);
  } else if (!text.empty()) {
    // An empty text only takes a shown notice away, so without a handler there is nothing to log.
    platform::Log(platform::LogLevel::warning, "velora: %s", text.c_str());
  }
}
