#include "platform/message_box.h"

#include <cstdio>
#include <utility>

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
    std::fprintf(stderr, "velora: %s\n", text.c_str());
  }
}

void SetNoticeHandler(TMessageHandler handler) {
  NoticeHandler() = std::move(handler);
}

void ShowNotice(const std::string& text) {
  if (NoticeHandler()) {
    NoticeHandler()(text);
  } else if (!text.empty()) {
    std::fprintf(stderr, "velora: %s\n", text.c_str());
  }
}
