// The nine number formats, the asterisks of the fixed formats, and powers of ten that rounding
// must not move to the next decade.
#include "core/text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

AxisRecord numbering(int format, int precision, std::string_view prefix = "",
                     std::string_view suffix = "") {
  AxisRecord record;
  record.number_format = static_cast<int16_t>(format);
  record.precision = static_cast<int16_t>(precision);
  record.number_prefix = make_affix(prefix);
  record.number_suffix = make_affix(suffix);
  return record;
}

struct FormatCase {
  double value;
  int format;
  int precision;
  const char* text;
};

TEST(NumberFormat, EachFormatWritesItsText) {
  const FormatCase cases[] = {
      {0.25, NUMBER_FIXED, 2, "0.25"},
      {0.25, NUMBER_AUTO, 2, "0.25"},
      {1234.5, NUMBER_AUTO, 0, "1234"},  // as fixed: rounded to even by the conversion
      {1234.5, NUMBER_EXP_LOWER, 2, "1.23e3"},
      {1234.5, NUMBER_EXP_UPPER, 2, "1.23E3"},
      {1234.5, NUMBER_MANTISSA_X10, 2, "1.23x10{U3}"},
      {1234.5, NUMBER_POWER_OF_10, 2, "10{U3}"},
      {-2000, NUMBER_POWER_OF_10, 0, "10{U3}"},  // sign and mantissa dropped
      {0, NUMBER_EXP_LOWER, 1, "0.0e0"},
      {0, NUMBER_MANTISSA_X10, 0, "0x10{U0}"},
      {0, NUMBER_POWER_OF_10, 0, "10{U-999}"},
      {-0.003, NUMBER_EXP_LOWER, 1, "-3.0e-3"},
      {9.96, NUMBER_EXP_LOWER, 1, "10.0e0"},  // the mantissa is not normalised again
      {2.7, NUMBER_INTEGER, 0, "2"},
      {-2.7, NUMBER_INTEGER, 0, "-2"},
      {5e12, NUMBER_INTEGER, 0, "5000000000000"},  // beyond 32 bits: the whole value
      {1e17, NUMBER_FIXED, 2, "***************"},
      {-1e16, NUMBER_INTEGER, 0, "***************"},
      {1e17, NUMBER_GENERAL_UPPER, 0, "1E+17"},
      {1e-5, NUMBER_GENERAL_LOWER, 0, "1e-05"},
      {0.5, NUMBER_GENERAL_UPPER, 3, "0.5"},
      {3.0, 9, 2, ""},
      {3.0, -1, 2, ""},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(format_axis_number(c.value, numbering(c.format, c.precision)), c.text)
        << c.value << " in format " << c.format << " with " << c.precision << " decimals";
  }
}

TEST(NumberFormat, PrefixAndSuffixSurroundTheNumber) {
  EXPECT_EQ(format_axis_number(0.25, numbering(NUMBER_FIXED, 2, "$", "%")), "$0.25%");
  EXPECT_EQ(format_axis_number(1, numbering(42, 2, "(", ")")), "()");
  // A stored field with no NUL in its nine bytes gives eight characters.
  AxisRecord record = numbering(NUMBER_INTEGER, 0);
  record.number_prefix.fill('P');
  record.number_suffix.fill('S');
  EXPECT_EQ(format_axis_number(7, record), "PPPPPPPP7SSSSSSSS");
}

TEST(NumberFormat, TheLongestTextFitsItsBound) {
  AxisRecord record = numbering(NUMBER_FIXED, 32, "12345678", "12345678");
  std::string text = format_axis_number(-9.999999999999998e15, record);
  // Sign, 16 digits, the point and 32 decimals, between the two affixes.
  EXPECT_EQ(text.size(), MAX_NUMBER_TEXT);
  EXPECT_EQ(text.substr(8, 18), "-9999999999999998.");
}

TEST(NumberFormat, StoredPrecisionOutOfRangeIsClamped) {
  EXPECT_EQ(format_axis_number(1.5, numbering(NUMBER_FIXED, -4)), "2");
  EXPECT_EQ(format_axis_number(1.5, numbering(NUMBER_FIXED, 900)).size(),
            std::string("1.").size() + MAX_NUMBER_PRECISION);
}

TEST(NumberFormat, NumbersThatAreNotFiniteShowTheAsterisks) {
  const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  for (double v : values) {
    for (int format = 0; format <= 8; ++format) {
      EXPECT_EQ(format_axis_number(v, numbering(format, 2)), NUMBER_OVERFLOW_TEXT)
          << v << " in format " << format;
    }
  }
}

TEST(NumberFormat, RoundingNoiseKeepsTheDecade) {
  // Values made as an axis makes them: by steps and by repeated scaling.
  double thousandth = 1.0;
  for (int i = 0; i < 3; ++i) thousandth /= 10;
  double tenth_by_steps = 0.1 * 3 - 0.2;  // 0.09999999999999998
  double million = 1.0;
  for (int i = 0; i < 6; ++i) million *= 10;
  double almost_thousandth = std::nextafter(0.001, 0.0);
  EXPECT_EQ(format_axis_number(thousandth, numbering(NUMBER_POWER_OF_10, 0)), "10{U-3}");
  EXPECT_EQ(format_axis_number(almost_thousandth, numbering(NUMBER_POWER_OF_10, 0)), "10{U-3}");
  EXPECT_EQ(format_axis_number(tenth_by_steps, numbering(NUMBER_EXP_LOWER, 1)), "1.0e-1");
  EXPECT_EQ(format_axis_number(million, numbering(NUMBER_MANTISSA_X10, 0)), "1x10{U6}");
  // Real values just below a decade keep their own.
  EXPECT_EQ(format_axis_number(0.0009999, numbering(NUMBER_POWER_OF_10, 0)), "10{U-4}");
  EXPECT_EQ(decimal_exponent(99999.9), 4);
  EXPECT_EQ(decimal_exponent(-1e-300), -300);
  EXPECT_EQ(decimal_exponent(5e-324), -324);
  EXPECT_EQ(format_axis_number(5e-324, numbering(NUMBER_EXP_LOWER, 1)), "4.9e-324");
  EXPECT_EQ(format_axis_number(1.7976931348623157e308, numbering(NUMBER_EXP_UPPER, 2)), "1.80E308");
}

}  // namespace
