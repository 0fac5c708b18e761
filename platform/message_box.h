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

// Notices: what the user should know and need not answer (the sound has stopped and is being
// retried). The window code shows them without blocking anything; without a window they go to
// standard error. A new notice takes the place of the one shown; an empty text takes it away.
// User-interface thread.
void SetNoticeHandler(TMessageHandler handler);
void ShowNotice(const std::string& text);
