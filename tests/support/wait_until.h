// The tests' one way to wait for something another thread, the message loop or another
// process brings about: bounded, and named in the failure when it does not come.
#pragma once

#include <chrono>
#include <functional>
#include <string>

// Handles the user-interface thread's messages, waiting for them, until Done() holds; Done is
// looked at after every message and at least every few milliseconds. Gives up after Limit with
// a failure that names What, the awaited event, and returns false.
bool HandleMessagesUntil(const std::function<bool()>& Done, const std::string& What,
                         std::chrono::milliseconds Limit = std::chrono::minutes(1));
