// Numbers from outside text are taken whole or not at all.
#include "platform/parse_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using platform::ParseNumber;
using platform::ParseNumberIn;

TEST(ParseNumberTest, TakesAllOfTheTextOrNothing) {
  struct Case {
    std::string text;
    std::optional<int> value;
  };
  // Leading zeros do not mean octal: "007" is 7. One past the largest int is refused, not wrapped.
  // The last text is two characters long, so reading only up to the NUL would wrongly give 5.
  const Case cases[] = {
      {"5", 5},
      {"-12", -12},
      {"0", 0},
      {"007", 7},
      {"", {}},
      {" 5", {}},
      {"\t7", {}},
      {"5 ", {}},
      {"5\n", {}},
      {"+5", {}},
      {"-", {}},
      {"0x10", {}},
      {"12a", {}},
      {"1e3", {}},
      {"2147483647", 2147483647},
      {"2147483648", {}},
      {std::string("5\0", 2), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(ParseNumber<int>(c.text), c.value);
  }
}

TEST(ParseNumberTest, UnsignedTypesTakeNoSignAndOtherBasesTakeNoPrefix) {
  // The largest 32-bit value passes and the next one does not. "-1" must not wrap round to a large
  // number, as strtoul would let it, and 1BE in base 16 is 446, too much for a uint8_t.
  EXPECT_EQ(ParseNumber<uint32_t>("4294967295"), 4294967295u);
  EXPECT_EQ(ParseNumber<uint32_t>("4294967296"), std::nullopt);
  EXPECT_EQ(ParseNumber<uint32_t>("-1"), std::nullopt);
  EXPECT_EQ(ParseNumber<uint8_t>("BE", 16), 0xBE);
  EXPECT_EQ(ParseNumber<uint8_t>("0xBE", 16), std::nullopt);
  EXPECT_EQ(ParseNumber<uint8_t>("1BE", 16), std::nullopt);
}

// Decimals as in the C locale, whatever the program's locale: a comma is never a decimal point.
TEST(ParseNumberTest, DecimalsReadAsInTheCLocale) {
  struct Case {
    std::string text;
    std::optional<double> value;
  };
  // The accepted values have exact binary forms, so they can be compared with plain equality
  // below.
  const Case cases[] = {
      {"1.5", 1.5}, {"-0.25", -0.25}, {"2", 2.0},    {"2e3", 2000.0}, {".5", 0.5},
      {"1,5", {}},  {"1.5 ", {}},     {" 1.5", {}},  {"+1.5", {}},    {"", {}},
      {"inf", {}},  {"nan", {}},      {"1e999", {}}, {"0x1p3", {}},   {"1.5s", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(ParseNumber<double>(c.text), c.value);
  }
}

TEST(ParseNumberTest, RangeKeepsOnlyValuesWithinItsBounds) {
  // Both bounds belong to the range. " 3" would lie within it, but its blank already fails the
  // rule for whole texts.
  EXPECT_EQ(ParseNumberIn("0", 0, 26), 0);
  EXPECT_EQ(ParseNumberIn("26", 0, 26), 26);
  EXPECT_EQ(ParseNumberIn("27", 0, 26), std::nullopt);
  EXPECT_EQ(ParseNumberIn("-1", 0, 26), std::nullopt);
  EXPECT_EQ(ParseNumberIn(" 3", 0, 26), std::nullopt);
}

}  // namespace
