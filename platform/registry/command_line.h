// Command lines in the form Windows keeps them in the Run key: one string, split into
// arguments by the rules of CommandLineToArgvW / the C runtime. Blanks and tabs separate
// arguments outside double quotes; 2n backslashes before a '"' stand for n backslashes and the
// quote opens or closes a quoted part, 2n+1 backslashes before a '"' stand for n backslashes and
// a literal '"'; other backslashes are literal; inside quotes, '""' is a literal '"'.
// The program name follows the same rules as the arguments, so that any path can be quoted.
#pragma once

#include <string>
#include <vector>

namespace platform {

// `text` as one argument in double quotes that SplitWindowsCommandLine reads back unchanged.
std::string QuoteWindowsArgument(const std::string& text);

std::vector<std::string> SplitWindowsCommandLine(const std::string& commandLine);

}  // namespace platform
