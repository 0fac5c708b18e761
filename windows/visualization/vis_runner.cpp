#include "windows/visualization/vis_runner.h"

#include <chrono>
#include <utility>

#include "audio/stream_state.h"
#include "audio/vis_feed.h"
#include "platform/message_loop.h"
#include "platform/thread_messages.h"

namespace {

constexpr auto kPace = std::chrono::milliseconds(50);
// How long a module may take to post its quit message after Quit before the run ends
// without it.
constexpr auto kQuitGrace = std::chrono::seconds(2);

}  // namespace

vis::vis(winampVisModule* Module, platform::HMODULE Library, uintptr_t ParentWindow,
         std::function<void(vis*)> OnTerminate)
    : module_(Module),
      library_(Library),
      parentWindow_(ParentWindow),
      onTerminate_(std::move(OnTerminate)),
      thread_([this] { Execute(); }) {}

vis::~vis() {
  if (thread_.joinable()) thread_.join();
}

void vis::Stop() {
  stopped_ = true;
  StopVisPlugin();
}

void vis::Abandon() {
  abandoned_ = true;
  Stop();
}

void vis::Detach() {
  thread_.detach();
}

void vis::Execute() {
  platform::TThreadMessages queue;
  module_->nCh = 2;
  module_->sRate = 44100;
  module_->latencyMs = 50;
  module_->delayMs = 50;
  module_->hwndParent = parentWindow_;
  module_->hDllInstance = library_;
  const bool initialised = module_->Init(module_) == 0;
  initialising_ = false;
  if (initialised) {
    StartVisFeed();
    // A stop asked for while Init ran is kept (the user's, or the program's end): Stop sets
    // stopped_ before it clears VisRunning, so one of the two stores reaches the loop below.
    if (stopped_) StopVisPlugin();
    bool quitCalled = false;
    std::chrono::steady_clock::time_point quitTime;
    for (;;) {
      platform::TMessage message;
      if (queue.PeekMessage(message)) {
        if (message.message == platform::WM_QUIT) {
          VisRunning = false;
          std::this_thread::sleep_for(kPace);
          break;
        }
        platform::DispatchMessage(message);
        continue;
      }
      if (VisRunning && !abandoned_) {
        if (PlayState == psPlaying) {
          TakeVisData(module_);
          module_->Render(module_);
        }
        passes_ += 1;
        std::this_thread::sleep_for(kPace);
        continue;
      }
      std::this_thread::sleep_for(kPace);
      if (!quitCalled) {
        module_->Quit(module_);
        quitCalled = true;
        quitTime = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - quitTime > kQuitGrace) {
        // The module never posted its quit message: the run ends without it.
        VisRunning = false;
        break;
      }
    }
  }
  ended_ = true;
  if (!abandoned_) PostToMessageLoop([this, handler = onTerminate_] { handler(this); });
}
