// Outside text in messages: control characters and broken UTF-8 escaped, the rest kept.
#include "platform/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PrintCase {
  std::string text;
  std::string printed;
};

TEST(PrintableTextTest, EscapesWhatATerminalWouldObey) {
  const PrintCase cases[] = {
      // Plain text, blanks, backslashes and UTF-8 letters pass.
      {"/music/a b\\c.bin", "/music/a b\\c.bin"},
      {"M\xC3\xBCller \xE6\x97\xA5 \xF0\x9F\x8E\xB5",
       "M\xC3\xBCller \xE6\x97\xA5 \xF0\x9F\x8E\xB5"},
      // C0 controls and DEL: colours, a title change, a bell, a line end, a tab, a NUL.
      {"\x1b[31mred\x1b]0;title\x07", "\\x1b[31mred\\x1b]0;title\\x07"},
      {std::string("a\nb\rc\td\x7f\0e", 10), "a\\x0ab\\x0dc\\x09d\\x7f\\x00e"},
      // C1 controls (U+009B is CSI), a lone C1 byte, and UTF-8 that is not valid: an
      // overlong ESC, a surrogate, a cut sequence at the end, a byte no sequence starts with.
      {"x\xC2\x9B"
       "2J",
       "x\\xc2\\x9b2J"},
      {"\x9B"
       "2J",
       "\\x9b2J"},
      {"\xC0\x9B", "\\xc0\\x9b"},
      {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {"ok\xE6\x97", "ok\\xe6\\x97"},
      {"\xFF", "\\xff"},
  };
  for (const PrintCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(platform::PrintableText(c.text), c.printed);
  }
}

}  // namespace
