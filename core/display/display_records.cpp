// Value encodings of the display's words, and the view angles of a placement matrix.
#include "core/display/display_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// trunc(value), brought into a range that any integer conversion survives. Values that are not
// finite encode as 0.
int64_t truncated(double value) {
  // NaN must be caught here, because clamp would pass it through to the integer cast.
  if (!std::isfinite(value)) return 0;
  return static_cast<int64_t>(std::clamp(value, -1e15, 1e15));
}

// Keeps the low 16 bits as a pattern: 65535 is stored as -1, and the decoders cast back to
// unsigned to get 65535 again.
int16_t as_word(int64_t low_bits) {
  return static_cast<int16_t>(static_cast<uint16_t>(low_bits & 0xFFFF));
}

// An unsigned word: the value kept within 0..65535 rather than wrapped, so that a size never
// turns small by overflow.
int16_t unsigned_word(double value) {
  // The clamp acts after truncation, so a negative value stores 0 and 70000 stores 65535. Callers
  // add 0.5 beforehand to round to the nearest step.
  return as_word(std::clamp<int64_t>(truncated(value), 0, 0xFFFF));
}

constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;  // atan(1) / 45

double safe_asin(double value) {
  // Rounding can push a sine slightly past 1, where asin would give NaN; the clamp turns 1.0000001
  // into 90 degrees.
  if (!std::isfinite(value)) return 0;
  return std::asin(std::clamp(value, -1.0, 1.0));
}

}  // namespace

std::string_view affix_text(const AxisAffix& affix) {
  // A field with no NUL yields all nine characters. The view points into `affix`, which must
  // outlive it.
  auto end = std::find(affix.begin(), affix.end(), '\0');
  return {affix.data(), static_cast<size_t>(end - affix.begin())};
}

AxisAffix make_affix(std::string_view text) {
  AxisAffix affix = {};
  // Cuts at the first NUL or after 8 characters, whichever comes first; the zeroed array then
  // supplies the terminator.
  text = text.substr(0, std::min(text.find('\0'), affix.size() - 1));
  std::copy(text.begin(), text.end(), affix.begin());
  return affix;
}

bool is_bar_column_or_pie(int16_t graph_type) {
  return graph_type == GRAPH_COLUMN || graph_type == GRAPH_BAR || graph_type == GRAPH_PIE;
}

WidthColour decode_width_colour(int16_t word) {
  // Going through unsigned keeps a high byte of 0x80 or more from becoming a negative width.
  // 0x0A0F gives 10 * 0.0002 = 0.002 and colour 15.
  auto bits = static_cast<uint16_t>(word);
  return {(bits >> 8) * 0.0002, bits & 0xFF};
}

int16_t encode_width_colour(double width, int colour) {
  // Rounds to the nearest step, then keeps one byte: 0.002 gives 10, while 0.0512 gives 256, which
  // wraps to 0.
  int64_t steps = truncated(width * 5000.0 + 0.5) & 0xFF;
  return as_word((steps << 8) | (colour & 0xFF));
}

double decode_line_width(int16_t word) { return static_cast<uint16_t>(word) * 0.0007; }
// The factor is 1 / 0.0007, so 0.0014 becomes word 2. Too large a width stops at 65535 instead of
// wrapping.
int16_t encode_line_width(double width) { return unsigned_word(width * 1428.5714285714287 + 0.5); }

double decode_symbol_size(int16_t word) { return static_cast<uint16_t>(word) * 0.003333; }
int16_t encode_symbol_size(double size) { return unsigned_word(size * 300.03000300030004 + 0.5); }

ViewAngles matrix_to_view_angles(const std::array<double, 9>& m) {
  // The second angle comes straight from m[6]; its cosine is then divided out of the other
  // elements to leave the sine and cosine of the first and third angles.
  double b = safe_asin(m[6]);
  double c = std::cos(b);
  double t1 = 0, cz = 1, t2 = m[5], cx = m[4];
  if (c != 0) {
    t1 = -m[3] / c;
    cz = m[0] / c;
    t2 = -m[7] / c;
    cx = m[8] / c;
  }
  ViewAngles angles{safe_asin(t2) / RADIANS_PER_DEGREE, b / RADIANS_PER_DEGREE,
                    safe_asin(t1) / RADIANS_PER_DEGREE};
  // asin reaches only -90 to 90 degrees, so a negative cosine selects the other half turn: with
  // m[0] = -1, m[3] = 0 and c = 1, the third angle becomes 180.
  if (cz < 0) angles.third = 180 - angles.third;
  if (cx < 0) angles.first = 180 - angles.first;
  for (double* angle : {&angles.first, &angles.second, &angles.third}) {
    // Rounding noise would otherwise count as a rotation, since the projection tests these angles
    // against exactly 0.
    if (std::fabs(*angle) < 0.1) *angle = 0;
  }
  return angles;
}

std::string display_date_text(int64_t unix_time) {
  static constexpr const char* WEEKDAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t time = static_cast<std::time_t>(unix_time);
  std::tm local{};
  // The day follows the machine's local time zone. A time that cannot be converted gets a fixed
  // date of the same 16-character form.
  if (localtime_r(&time, &local) == nullptr) return "Thu Jan  1, 1970";
  char text[40];
  std::snprintf(text, sizeof text, "%s %s %2d, %d", WEEKDAYS[local.tm_wday % 7],
                MONTHS[local.tm_mon % 12], local.tm_mday, local.tm_year + 1900);
  return text;
}
