/*
 * Gives plug-in modules a table of functions that lead to the player's message handling. The
 * descriptor calls work on the calling thread's own queue.
 */
#include "windows/visualization/vis_host.h"

#include "platform/message_loop.h"
#include "platform/thread_messages.h"
#include "sdk/velora_vis.h"

namespace {

void PostQuit() {
  platform::PostQuitMessage();
}

// Returns 0 once the watch is set, and -1 when the thread has no queue, Dispatch is null or the
// queue refuses.
int WatchFd(int Fd, void (*Dispatch)(void* Context), void* Context) {
  platform::TThreadMessages* queue = platform::TThreadMessages::Current();
  if (!queue || !Dispatch) return -1;
  return queue->WatchFd(Fd, [Dispatch, Context] { Dispatch(Context); }) ? 0 : -1;
}

void UnwatchFd(int Fd) {
  if (platform::TThreadMessages* queue = platform::TThreadMessages::Current()) queue->UnwatchFd(Fd);
}

// Only the user-interface thread's own events: a module calling from its runner gets nothing.
void ProcessHostEvents() {
  if (IsMessageLoopThread()) HandleMessages(false);
}

// Static, so a module may keep the pointer after OfferVisHost returns.
const veloraVisHost Host = {VELORA_VIS_HOST_VERSION, PostQuit, WatchFd, UnwatchFd,
                            ProcessHostEvents};

}  // namespace

void OfferVisHost(platform::HMODULE Library) {
  if (auto setHost = reinterpret_cast<veloraVisSetHostType>(
          platform::GetProcAddress(Library, "veloraVisSetHost")))
    setHost(&Host);
}
