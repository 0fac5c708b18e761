// Opening a document the way the desktop opens it: a file with its usual program, a web
// address in the browser, a "mailto:" address in the mail program.
#pragma once

#include <string>

// Asks the desktop to open a file path, a web address or a "mailto:" address. No shell and no
// command line are involved. When the desktop cannot even be asked (no xdg-open, the usual
// cause), a message says what was not opened and what to install, as the shell itself would
// tell; what the opening program does afterwards is its own affair.
void OpenDocument(const std::string& Target);
