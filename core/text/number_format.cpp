// Every format writes through a bounded buffer: the widest number (fixed, 32 decimals, just under
// 1e16) takes 50 characters, so 80 leaves room and no text is ever cut.
#include "core/text/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// Magnitudes from here on have no room in the integer and fixed formats.
constexpr double FIXED_LIMIT = 1e16;

// How close below a power of ten a value may lie and still count as that power: rounding in a
// product or quotient of steps leaves the value a few units of the last place away.
constexpr double DECADE_TOLERANCE = 1e-12;

// Code 7 shows 0 as this power.
constexpr int ZERO_POWER = -999;

constexpr size_t MAX_AFFIX_LENGTH = 8;

using NumberBuffer = std::array<char, 80>;

std::string printed(const char* format, auto... values) {
  NumberBuffer buffer{};
  int length = std::snprintf(buffer.data(), buffer.size(), format, values...);
  return std::string(buffer.data(), static_cast<size_t>(std::clamp<int>(length, 0, 79)));
}

// 10^e without overflowing the divisor for the smallest values.
double mantissa_of(double value, int exponent) {
  if (exponent < -300) return value * 1e300 / std::pow(10.0, exponent + 300);
  return value / std::pow(10.0, exponent);
}

std::string number_text(double v, int code, int precision) {
  if (!std::isfinite(v)) return NUMBER_OVERFLOW_TEXT;
  switch (code) {
    case NUMBER_INTEGER:
      if (std::fabs(v) >= FIXED_LIMIT) return NUMBER_OVERFLOW_TEXT;
      // Wider than 32 bits below the limit: the whole truncated value is printed.
      return printed("%lld", static_cast<long long>(std::trunc(v)));
    case NUMBER_FIXED:
      if (std::fabs(v) >= FIXED_LIMIT) return NUMBER_OVERFLOW_TEXT;
      return printed("%.*f", precision, v);
    case NUMBER_GENERAL_LOWER:
      return printed("%g", v);
    case NUMBER_GENERAL_UPPER:
      return printed("%G", v);
    case NUMBER_EXP_LOWER:
    case NUMBER_EXP_UPPER:
    case NUMBER_MANTISSA_X10: {
      int e = v == 0 ? 0 : decimal_exponent(v);
      double mantissa = v == 0 ? 0.0 : mantissa_of(v, e);
      // The mantissa is not normalised again: 9.96 at one decimal reads 10.0e0.
      const char* format = code == NUMBER_EXP_LOWER   ? "%.*fe%d"
                           : code == NUMBER_EXP_UPPER ? "%.*fE%d"
                                                      : "%.*fx10{U%d}";
      return printed(format, precision, mantissa, e);
    }
    case NUMBER_POWER_OF_10:
      return printed("10{U%d}", v == 0 ? ZERO_POWER : decimal_exponent(v));
    default:
      return {};
  }
}

}  // namespace

// The fields are 9 bytes; a stored one without its NUL still gives 8 characters at most.
std::string_view number_affix(const AxisAffix& field) {
  return affix_text(field).substr(0, MAX_AFFIX_LENGTH);
}

int decimal_exponent(double value) {
  double a = std::fabs(value);
  int e = static_cast<int>(std::floor(std::log10(a)));
  if (a >= std::pow(10.0, e + 1) * (1 - DECADE_TOLERANCE)) return e + 1;
  if (a < std::pow(10.0, e) * (1 - DECADE_TOLERANCE)) return e - 1;
  return e;
}

std::string format_axis_number(double value, const AxisRecord& record) {
  int code = record.number_format == NUMBER_AUTO ? int{NUMBER_FIXED} : int{record.number_format};
  int precision = std::clamp<int>(record.precision, 0, MAX_NUMBER_PRECISION);
  std::string text(number_affix(record.number_prefix));
  text += number_text(value, code, precision);
  text += number_affix(record.number_suffix);
  return text;
}
