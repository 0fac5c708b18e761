// Outside text in messages: control characters and broken UTF-8 escaped, the rest kept.
#include "platform/printable_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct PrintCase {
  std::string text;
  std::string printed;
};

void PrintTo(const PrintCase& c, std::ostream* out) {
  *out << testing::PrintToString(c.text);
}

class PrintableTextTest : public testing::TestWithParam<PrintCase> {};

TEST_P(PrintableTextTest, EscapesWhatATerminalWouldObey) {
  EXPECT_EQ(platform::PrintableText(GetParam().text), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PrintableTextTest,
    testing::Values(
        // Plain text, blanks, backslashes and UTF-8 letters pass.
        PrintCase{"/music/a b\\c.bin", "/music/a b\\c.bin"},
        PrintCase{"M\xC3\xBCller \xE6\x97\xA5 \xF0\x9F\x8E\xB5",
                  "M\xC3\xBCller \xE6\x97\xA5 \xF0\x9F\x8E\xB5"},
        // C0 controls and DEL: colours, a title change, a bell, a line end, a tab, a NUL.
        PrintCase{"\x1b[31mred\x1b]0;title\x07", "\\x1b[31mred\\x1b]0;title\\x07"},
        PrintCase{std::string("a\nb\rc\td\x7f\0e", 10), "a\\x0ab\\x0dc\\x09d\\x7f\\x00e"},
        // C1 controls (U+009B is CSI), a lone C1 byte, and UTF-8 that is not valid: an
        // overlong ESC, a surrogate, a cut sequence at the end, a byte no sequence starts with.
        PrintCase{"x\xC2\x9B"
                  "2J",
                  "x\\xc2\\x9b2J"},
        PrintCase{"\x9B"
                  "2J",
                  "\\x9b2J"},
        PrintCase{"\xC0\x9B", "\\xc0\\x9b"}, PrintCase{"\xED\xA0\x80", "\\xed\\xa0\\x80"},
        PrintCase{"ok\xE6\x97", "ok\\xe6\\x97"}, PrintCase{"\xFF", "\\xff"}));

}  // namespace
