// Where the marks of an axis go: the ticks and numbered values of the three axis types and the
// lines of their grids, as fractions of the axis length. Pure arithmetic; the drawing routines
// turn a fraction t into the point start + t (end - start).
//
// Every list is bounded. A step that is zero, not a finite number, or would give more than
// MAX_AXIS_MARKS marks is taken as a step of 0, and rounding noise in a value built from steps
// neither drops the last mark nor mislabels one.
#pragma once

#include <vector>

#include "core/display/display_records.h"

inline constexpr int MAX_AXIS_MARKS = 32767;

enum SuppressNumbers : int16_t {
  SUPPRESS_NONE = 0,
  SUPPRESS_FIRST = 1,
  SUPPRESS_LAST = 2,
  SUPPRESS_ALL = 3,
};

struct AxisTick {
  double t;  // 0 at the axis start, 1 at its end
  bool major;
};

struct AxisNumber {
  double t;
  double value;  // the value printed there
};

// Ticks in the order they are drawn, and the numbers. `numbers` leaves out what the record's
// suppression and a zero-crossing location leave out, but not suppression 3, which the caller
// tests with the number colour.
struct ScaleMarks {
  std::vector<AxisTick> ticks;
  std::vector<AxisNumber> numbers;
};

ScaleMarks linear_scale_marks(const AxisRecord& record);
// `minimum` is log10 of the lowest value, `maximum` the number of decades.
ScaleMarks log_scale_marks(const AxisRecord& record);
// The limits do not matter: a fixed set of percentages.
ScaleMarks probability_scale_marks(const AxisRecord& record);

// The 17 numbered and the 96 further percentages of a probability axis.
inline constexpr int PROBABILITY_MAJOR_COUNT = 17;
inline constexpr int PROBABILITY_MINOR_COUNT = 96;
extern const double PROBABILITY_MAJOR[PROBABILITY_MAJOR_COUNT];
extern const double PROBABILITY_MINOR[PROBABILITY_MINOR_COUNT];

// The grid lines of one plane: at the inner major values only, never on the frame's edges.
// Log grids take `major_step` as the subdecade switch.
std::vector<double> linear_grid_marks(double minimum, double maximum, double major_step);
std::vector<double> log_grid_marks(double minimum, double maximum, double major_step);
std::vector<double> probability_grid_marks();
