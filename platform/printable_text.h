// Outside text (a disc image's sheet, a path) made safe to put into a message for a terminal.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// `text` with every control character (C0, DEL, C1) and every byte that is not part of valid
// UTF-8 written as \xNN, so the text cannot move the cursor, change colours or retitle the
// terminal. Printable UTF-8 and blanks pass unchanged.
std::string PrintableText(std::string_view text);

}  // namespace platform
