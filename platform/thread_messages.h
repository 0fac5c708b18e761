// A message queue of a worker thread's own, as the visualization runner pumps it: messages
// posted to the thread, and file descriptors it services (a plug-in's own display connection)
// whose readiness arrives as messages of the queue. Everything here is used from the thread
// that owns the queue only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace platform {

inline constexpr uint32_t WM_QUIT = 0x0012;
// A watched file descriptor is readable; dispatching the message services it.
inline constexpr uint32_t WM_FD_READY = 0x8001;

struct TMessage {
  uint32_t message = 0;
  std::function<void()> handler;
};

// The calling thread's queue for as long as the object lives; made and destroyed on the
// thread that pumps it. A thread has at most one.
class TThreadMessages {
 public:
  TThreadMessages();
  ~TThreadMessages();
  TThreadMessages(const TThreadMessages&) = delete;
  TThreadMessages& operator=(const TThreadMessages&) = delete;

  // The calling thread's queue, or nullptr when it has none.
  static TThreadMessages* Current();

  void Post(TMessage Message);
  // Removes the next message into Message. With nothing posted it first looks, without
  // waiting, at the watched descriptors and queues one WM_FD_READY for each readable one;
  // it looks only once between two answers of "nothing", so a descriptor that stays
  // readable cannot keep the owner from the rest of its loop.
  bool PeekMessage(TMessage& Message);

  // False when Fd is negative or already watched.
  bool WatchFd(int Fd, std::function<void()> OnReadable);
  void UnwatchFd(int Fd);

 private:
  struct TWatch {
    int fd;
    std::function<void()> onReadable;
  };
  void QueueReadyDescriptors();

  std::deque<TMessage> queue_;
  std::vector<TWatch> watches_;
  bool lookedSinceEmpty_ = false;
};

// The quit message, to the calling thread's queue; nothing when it has none.
void PostQuitMessage();
// Hands the message to whoever it is for.
void DispatchMessage(const TMessage& Message);

}  // namespace platform
