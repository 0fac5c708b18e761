// The user-interface thread's message loop, as the player code needs it: handle what is
// pending, block until something arrives, and let other threads wake it or hand it work.
// Backed by the Qt application object of the running program.
#pragma once

#include <functional>

// Call before the application object is made. The player waits for the streaming thread
// inside event handlers, also inside queued calls, and those waits must go on delivering
// queued calls; Qt's GLib-based loop does not deliver them while one is being handled.
void PrepareMessageLoop();

// Handles the pending events and posted work of the calling (user-interface) thread once.
// With `Block` it then waits, without spinning a core, until an event arrives, work is
// posted or the loop is woken; after it has run posted work it returns without waiting, so
// a caller that waits for a condition looks at it again. While the thread is busy (below),
// the user's mouse and keyboard input stays queued: it is handled, in order, once the
// thread is no longer busy.
void HandleMessages(bool Block);

// While one lives, the user-interface thread is busy with one command that may wait for
// another thread (the streaming thread, a drive) and handles messages meanwhile: timers,
// painting and posted work go on, user input and work given to RunWhenIdle wait until the
// outermost scope has ended. Scopes nest. User-interface thread only.
class TBusyScope {
 public:
  TBusyScope();
  ~TBusyScope();
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;
};

// Whether a TBusyScope lives.
bool Busy();

// Runs `Work` now when the thread is not busy and nothing given earlier still waits;
// otherwise keeps it, in order, and runs it from the message loop after the outermost busy
// scope has ended, each piece outside any scope. User-interface thread only.
void RunWhenIdle(std::function<void()> Work);

// Whether the calling thread is the one whose messages HandleMessages handles.
bool IsMessageLoopThread();

// Wakes a user-interface thread blocked in HandleMessages(true). Safe from any thread; a wake
// given before the block begins is not lost.
void WakeMessageLoop();

// Runs `Work` on the user-interface thread, in order, from its message loop. Safe from any
// thread.
void PostToMessageLoop(std::function<void()> Work);
