// Opening a document the way the desktop opens it: a file with its usual program, a web
// address in the browser, a "mailto:" address in the mail program.
#pragma once

#include <string>

// Asks the desktop to open a file path, a web address or a "mailto:" address. No shell and no
// command line are involved; the result is ignored and a failure shows nothing.
void OpenDocument(const std::string& Target);
