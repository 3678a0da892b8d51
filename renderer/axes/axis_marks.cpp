// Linear marks are worked out as minimum + i x step, never by adding steps up, and compared with
// the limits with a tolerance of a billionth of the axis: 0 to 0.3 by 0.1 ends at 0.3 although
// 3 x 0.1 is a little more. Log marks are worked out on the exponents, so that no decade is lost
// to a product of tenths.
#include "renderer/axes/axis_marks.h"

#include <algorithm>
#include <cmath>

#include "core/draw/transforms.h"

namespace {

constexpr double RELATIVE_TOLERANCE = 1e-9;
// Exponents of a log axis are compared this closely.
constexpr double EXPONENT_TOLERANCE = 1e-9;

constexpr int ZERO_CROSSING = 2;  // the AxisLocation that shows no number 0

struct LinearAxis {
  bool valid = false;
  double minimum = 0;
  double range = 0;
  double lo = 0;  // the smaller limit, less the tolerance
  double hi = 0;  // the larger, plus the tolerance
  double tolerance = 0;
};

LinearAxis linear_axis(double minimum, double maximum, double step) {
  LinearAxis axis;
  double range = maximum - minimum;
  if (!std::isfinite(minimum) || !std::isfinite(maximum) || !std::isfinite(range)) return axis;
  axis.valid = true;
  axis.minimum = minimum;
  axis.range = range;
  axis.tolerance = RELATIVE_TOLERANCE * std::max(std::fabs(range), std::fabs(step));
  axis.lo = std::min(minimum, maximum) - axis.tolerance;
  axis.hi = std::max(minimum, maximum) + axis.tolerance;
  return axis;
}

bool within(const LinearAxis& axis, double v) { return v >= axis.lo && v <= axis.hi; }

double fraction(const LinearAxis& axis, double v) {
  return axis.range == 0 ? 0.0 : std::clamp((v - axis.minimum) / axis.range, 0.0, 1.0);
}

// A count of marks, trunc(ratio + add), or 0 when it is not a usable number of marks.
int mark_count(double ratio, double add) {
  double n = std::trunc(ratio + add);
  if (!std::isfinite(n) || n > MAX_AXIS_MARKS) return 0;
  return static_cast<int>(std::max(n, 0.0));
}

// A step that would give too many marks over the range, or is not a number, counts as 0.
double usable_step(double step, double range) {
  if (!std::isfinite(step) || step == 0) return 0;
  if (std::fabs(range / step) > MAX_AXIS_MARKS) return 0;
  return step;
}

// A value at the zero of the axis reached through steps shows as 0, not as the remainder.
double snapped_to_zero(double v, const AxisRecord& record, double step) {
  double a = std::fabs(v);
  if (a < 1e-10 && a < 0.001 * (record.maximum - record.minimum)) return 0;
  if (a < RELATIVE_TOLERANCE * std::fabs(step)) return 0;
  return v;
}

int first_number(const AxisRecord& record) { return record.suppression == SUPPRESS_FIRST; }

struct LogAxis {
  bool valid = false;
  double minimum = 0;  // exponent of the lowest value
  double cycles = 0;
  double top = 0;  // exponent of the highest value
};

LogAxis log_axis(double minimum, double maximum) {
  LogAxis axis;
  double cycles = std::fabs(maximum);
  // Beyond this many decades no value of the axis is a finite number.
  constexpr double MOST_DECADES = 700;
  if (!std::isfinite(minimum) || !(cycles <= MOST_DECADES) || std::fabs(minimum) > MOST_DECADES) {
    return axis;
  }
  axis.valid = true;
  axis.minimum = minimum;
  axis.cycles = cycles;
  axis.top = minimum + cycles;
  return axis;
}

double log_fraction(const LogAxis& axis, double exponent) {
  return axis.cycles == 0 ? 0.0 : (exponent - axis.minimum) / axis.cycles;
}

// The first whole decade at or above the lowest value.
int first_decade(const LogAxis& axis) {
  return static_cast<int>(std::ceil(axis.minimum - EXPONENT_TOLERANCE));
}

}  // namespace

const double PROBABILITY_MAJOR[PROBABILITY_MAJOR_COUNT] = {
    0.01, 0.1, 1, 5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95, 99, 99.9, 99.99};

const double PROBABILITY_MINOR[PROBABILITY_MINOR_COUNT] = {
    0.02, 0.03, 0.04, 0.05, 0.06,  0.07,  0.08,  0.09,  0.2,   0.3,   0.4,   0.5,  0.6,  0.7,
    0.8,  0.9,  1.2,  1.4,  1.6,   1.8,   2,     3,     4,     6,     7,     8,    9,    11,
    12,   13,   14,   15,   16,    17,    18,    19,    22,    24,    26,    28,   32,   34,
    36,   38,   42,   44,   46,    48,    52,    54,    56,    58,    62,    64,   66,   68,
    72,   74,   76,   78,   81,    82,    83,    84,    85,    86,    87,    88,   89,   91,
    92,   93,   94,   96,   97,    98,    98.2,  98.4,  98.6,  98.8,  99.1,  99.2, 99.3, 99.4,
    99.5, 99.6, 99.7, 99.8, 99.91, 99.92, 99.93, 99.94, 99.95, 99.96, 99.97, 99.98};

ScaleMarks linear_scale_marks(const AxisRecord& record) {
  ScaleMarks marks;
  LinearAxis axis = linear_axis(record.minimum, record.maximum, record.major_step);
  if (!axis.valid) return marks;
  double major = usable_step(record.major_step, axis.range);
  double minor = usable_step(record.minor_step, axis.range);
  int n = major != 0 ? std::max(mark_count(axis.range / major, 1.001), 1) : 1;
  int m = minor != 0 ? std::max(mark_count(major / minor, 1.001), 1) : 1;

  for (int i = 0; i < n; ++i) {
    double v = axis.minimum + i * major;
    if (!within(axis, v)) break;
    marks.ticks.push_back({fraction(axis, v), true});
    for (int j = 1; j < m; ++j) {
      double w = v + j * minor;
      if (!within(axis, w)) break;
      marks.ticks.push_back({fraction(axis, w), false});
    }
  }

  int first = first_number(record);
  int last = record.suppression == SUPPRESS_LAST ? n - 1 : n;
  for (int i = first; i < last; ++i) {
    double v = snapped_to_zero(axis.minimum + i * major, record, major);
    if (!within(axis, v)) break;
    if (v == 0 && record.location == ZERO_CROSSING) continue;
    marks.numbers.push_back({fraction(axis, v), v});
  }
  return marks;
}

ScaleMarks log_scale_marks(const AxisRecord& record) {
  ScaleMarks marks;
  LogAxis axis = log_axis(record.minimum, record.maximum);
  if (!axis.valid) return marks;
  auto inside = [&](double e) {
    return e >= axis.minimum - EXPONENT_TOLERANCE && e <= axis.top + EXPONENT_TOLERANCE;
  };
  int first = first_decade(axis);
  // A partial decade below the first whole one still gets its minor ticks.
  bool partial = first - axis.minimum > EXPONENT_TOLERANCE;
  for (int k = partial ? first - 1 : first; k <= axis.top + EXPONENT_TOLERANCE; ++k) {
    if (inside(k)) marks.ticks.push_back({log_fraction(axis, k), true});
    for (int j = 2; j < 10; ++j) {
      double e = k + std::log10(j);
      if (inside(e)) marks.ticks.push_back({log_fraction(axis, e), false});
    }
  }
  for (int k = first; k <= axis.top + EXPONENT_TOLERANCE; ++k) {
    if (k == first && record.suppression == SUPPRESS_FIRST) continue;
    if (std::fabs(k - axis.top) <= EXPONENT_TOLERANCE && record.suppression == SUPPRESS_LAST) {
      continue;
    }
    marks.numbers.push_back({log_fraction(axis, k), std::pow(10.0, k)});
  }
  return marks;
}

ScaleMarks probability_scale_marks(const AxisRecord& record) {
  ScaleMarks marks;
  // The lowest percentage has a number but no tick.
  for (int i = 1; i < PROBABILITY_MAJOR_COUNT; ++i) {
    marks.ticks.push_back({probability_position(PROBABILITY_MAJOR[i]), true});
  }
  for (double p : PROBABILITY_MINOR) marks.ticks.push_back({probability_position(p), false});
  int first = first_number(record);
  int last =
      record.suppression == SUPPRESS_LAST ? PROBABILITY_MAJOR_COUNT - 1 : PROBABILITY_MAJOR_COUNT;
  for (int i = first; i < last; ++i) {
    double p = PROBABILITY_MAJOR[i];
    marks.numbers.push_back({probability_position(p), p});
  }
  return marks;
}

std::vector<double> linear_grid_marks(double minimum, double maximum, double major_step) {
  std::vector<double> lines;
  LinearAxis axis = linear_axis(minimum, maximum, major_step);
  double step = axis.valid ? usable_step(major_step, axis.range) : 0;
  if (step == 0) return lines;
  int n = mark_count(axis.range / step, 1.0);
  // Strictly inside: a line within the tolerance of an edge would lie on the frame.
  double inner_lo = axis.lo + 2 * axis.tolerance;
  double inner_hi = axis.hi - 2 * axis.tolerance;
  for (int i = 1; i < n; ++i) {
    double v = axis.minimum + i * step;
    if (!(v > inner_lo && v < inner_hi)) break;
    lines.push_back(fraction(axis, v));
  }
  return lines;
}

std::vector<double> log_grid_marks(double minimum, double maximum, double major_step) {
  std::vector<double> lines;
  LogAxis axis = log_axis(minimum, maximum);
  if (!axis.valid) return lines;
  int first = first_decade(axis);
  bool partial = first - axis.minimum > EXPONENT_TOLERANCE;
  for (int k = partial ? first - 1 : first; k < axis.top - EXPONENT_TOLERANCE; ++k) {
    if (k > axis.minimum + EXPONENT_TOLERANCE) lines.push_back(log_fraction(axis, k));
    if (major_step == 0) continue;
    for (int j = 2; j < 10; ++j) {
      double e = k + std::log10(j);
      if (e > axis.top + EXPONENT_TOLERANCE) break;
      if (e > axis.minimum + EXPONENT_TOLERANCE) lines.push_back(log_fraction(axis, e));
    }
  }
  return lines;
}

std::vector<double> probability_grid_marks() {
  std::vector<double> lines;
  for (int i = 1; i < PROBABILITY_MAJOR_COUNT; ++i) {
    lines.push_back(probability_position(PROBABILITY_MAJOR[i]));
  }
  return lines;
}
