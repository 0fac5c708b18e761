// How a setting stored as text is read as a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Text longer than two characters that begins with "0x" or "0X", and text that begins with
// '$', is hexadecimal after that prefix; any other text is decimal with an optional '+' or '-'.
// No blanks are allowed. A number outside the signed 32-bit range is not an integer either.
std::optional<int32_t> ParseIntegerText(std::string_view text);
