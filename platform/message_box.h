// Messages the user must see: the window code shows them as a modal box with one OK button;
// without a window (tools, tests) they go to standard error.
#pragma once

#include <functional>
#include <string>

using TMessageHandler = std::function<void(const std::string& text)>;

// Installs the handler that shows a message; an empty handler restores standard error.
void SetMessageHandler(TMessageHandler handler);

// Shows one message through the installed handler and returns when the user has seen it.
void ShowMessage(const std::string& text);
