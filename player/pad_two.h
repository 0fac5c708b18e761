// Two-digit displays: the status labels, the program editor's list.
#pragma once

#include <string>

// Text with one "0" put in front when it is shorter than two characters; longer texts as they
// are.
std::string PadTwo(const std::string& Text);
