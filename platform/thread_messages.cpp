/*
 * Keeps a queue per thread behind a thread-local pointer and feeds it from posted messages and
 * polled descriptors. PeekMessage hands messages out in posting order and polls the watches when
 * the queue runs dry; DispatchMessage then runs the handler. Nothing here locks, so calls must
 * stay on the owning thread.
 */
#include "platform/thread_messages.h"

#include <poll.h>

#include <algorithm>
#include <utility>

namespace platform {

namespace {
thread_local TThreadMessages* CurrentQueue = nullptr;
}  // namespace

TThreadMessages::TThreadMessages() {
  CurrentQueue = this;
}

TThreadMessages::~TThreadMessages() {
  if (CurrentQueue == this) CurrentQueue = nullptr;
}

TThreadMessages* TThreadMessages::Current() {
  return CurrentQueue;
}

void TThreadMessages::Post(TMessage Message) {
  queue_.push_back(std::move(Message));
}

bool TThreadMessages::PeekMessage(TMessage& Message) {
  // With one descriptor that stays readable, the first call polls and returns its message, the
  // second returns false and clears the flag, and the third polls again.
  if (queue_.empty() && !lookedSinceEmpty_) {
    lookedSinceEmpty_ = true;
    QueueReadyDescriptors();
  }
  if (queue_.empty()) {
    lookedSinceEmpty_ = false;
    return false;
  }
  Message = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void TThreadMessages::QueueReadyDescriptors() {
  if (watches_.empty()) return;
  std::vector<pollfd> fds;
  fds.reserve(watches_.size());
  for (const TWatch& watch : watches_)
    fds.push_back({watch.fd, POLLIN, 0});
  if (poll(fds.data(), fds.size(), 0) <= 0) return;
  for (const pollfd& fd : fds) {
    // poll also sets POLLHUP, POLLERR or POLLNVAL unasked, so a hang-up reaches the handler too.
    if (fd.revents == 0) continue;
    // The handler is looked up when the message is dispatched: one that unwatches its
    // descriptor leaves the messages already queued for it with nothing to do.
    const int ready = fd.fd;
    Post({WM_FD_READY, [this, ready] {
            const auto watch = std::find_if(watches_.begin(), watches_.end(),
                                            [ready](const TWatch& w) { return w.fd == ready; });
            if (watch != watches_.end()) {
              // Runs a copy, since UnwatchFd inside the handler would destroy the stored function
              // while it executes.
              const auto handler = watch->onReadable;  // it may unwatch itself
              handler();
            }
          }});
  }
}

bool TThreadMessages::WatchFd(int Fd, std::function<void()> OnReadable) {
  if (Fd < 0) return false;
  if (std::any_of(watches_.begin(), watches_.end(), [Fd](const TWatch& w) { return w.fd == Fd; }))
    return false;
  watches_.push_back({Fd, std::move(OnReadable)});
  return true;
}

void TThreadMessages::UnwatchFd(int Fd) {
  std::erase_if(watches_, [Fd](const TWatch& w) { return w.fd == Fd; });
}

void PostQuitMessage() {
  if (CurrentQueue) CurrentQueue->Post({WM_QUIT, {}});
}

void DispatchMessage(const TMessage& Message) {
  // A quit message carries no handler, and calling an empty std::function would throw.
  if (Message.handler) Message.handler();
}

}  // namespace platform
