#include "audio/vis_feed.h"

#include <utility>

namespace {
TVisFeed& Receiver() {
  static TVisFeed receiver;
  return receiver;
}
}  // namespace

void SetVisFeed(TVisFeed Feed) {
  Receiver() = std::move(Feed);
}

void FeedVisData(const uint8_t* Data, uint32_t Length) {
  if (Receiver()) Receiver()(Data, Length);
}
