// The text of one number as the graphs draw it: axis numbers of every axis type, category labels
// read as numbers, contour labels, bar value labels, and the numbers of polar and Smith charts.
//
// The settings come from an axis record: the format code, the decimals, and a prefix and suffix
// around the number. The power-of-ten formats write their exponent as a superscript group, so the
// result is marked-up text.
#pragma once

#include <cstddef>
#include <string>

#include "core/display/display_records.h"

enum NumberFormat : int16_t {
  NUMBER_AUTO = 0,  // as fixed
  NUMBER_INTEGER = 1,
  NUMBER_FIXED = 2,
  NUMBER_EXP_LOWER = 3,  // 1.23e3
  NUMBER_EXP_UPPER = 4,  // 1.23E3
  NUMBER_GENERAL_LOWER = 5,
  NUMBER_GENERAL_UPPER = 6,
  NUMBER_POWER_OF_10 = 7,   // 10{U3}: the power alone
  NUMBER_MANTISSA_X10 = 8,  // 1.23x10{U3}
};

// The decimals a record may ask for; a stored precision outside 0..32 is taken as the nearer end.
inline constexpr int MAX_NUMBER_PRECISION = 32;

// What the integer and fixed formats show for a magnitude of 1e16 or more, and for a value that
// is not a finite number in any format.
inline constexpr const char* NUMBER_OVERFLOW_TEXT = "***************";

// The longest text a number can give: the fixed format at 32 decimals just under 1e16 is 50
// characters, with 8 each of prefix and suffix.
inline constexpr size_t MAX_NUMBER_TEXT = 66;

// Prefix, the number by the record's format and precision, suffix. A format code outside 0..8
// gives the prefix and suffix alone.
std::string format_axis_number(double value, const AxisRecord& record);

// A prefix or suffix field as text: up to its NUL, and never more than 8 characters.
std::string_view number_affix(const AxisAffix& field);

// The power of ten of |value|: floor(log10 |value|), kept from slipping a decade by the rounding
// of the value it is given (0.001 made by repeated division is still 10 to the -3). The value
// must be finite and not 0.
int decimal_exponent(double value);
