// Pieces of names for the cases of parameterised tests, so that each case is named by what
// sets it apart. Test names may hold letters, digits and '_' only.
#pragma once

#include <string>
#include <string_view>

// Value in Digits upper-case hexadecimal digits, as SCSI codes and volumes are written.
std::string Hex(unsigned long Value, int Digits = 2);

// Text with letters and digits kept and every other character spelled as a word: "-5" gives
// "Minus5", " 5" gives "Space5", "" gives "Empty".
std::string Spelled(std::string_view Text);
