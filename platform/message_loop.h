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
// a caller that waits for a condition looks at it again.
void HandleMessages(bool Block);

// Whether the calling thread is the one whose messages HandleMessages handles.
bool IsMessageLoopThread();

// Wakes a user-interface thread blocked in HandleMessages(true). Safe from any thread; a wake
// given before the block begins is not lost.
void WakeMessageLoop();

// Runs `Work` on the user-interface thread, in order, from its message loop. Safe from any
// thread.
void PostToMessageLoop(std::function<void()> Work);
