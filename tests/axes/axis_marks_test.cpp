// Where ticks, numbers and grid lines fall on linear, log and probability axes, and that no step
// from a display can make the loops run away.
#include "renderer/axes/axis_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/draw/transforms.h"

namespace {

// Builds axis records by hand, runs the scale and grid functions on them, and compares tick
// positions, printed numbers and counts with values worked out beforehand. A position t is a
// fraction of the axis, 0 at its start and 1 at its end, while a number also carries the value to
// print. The helpers split one mixed tick list into majors and minors, so each set can be checked
// apart. Other cases feed in steps, limits and cycles that are not finite or far too fine, and
// expect a short or empty result.
AxisRecord linear(double minimum, double maximum, double major, double minor) {
  AxisRecord r;
  r.minimum = minimum;
  r.maximum = maximum;
  r.major_step = major;
  r.minor_step = minor;
  return r;
}

// The two limits change meaning on a log axis: minimum holds the exponent of the lowest value and
// maximum the number of decades. So (0.5, 2) runs from 10^0.5 to 10^2.5. Both steps stay 0, since
// the decades set the marks.
AxisRecord logarithmic(double lowest_exponent, double cycles) {
  AxisRecord r = linear(lowest_exponent, cycles, 0, 0);
  r.axis_type = AXIS_LOG;
  return r;
}

std::vector<double> major_ticks(const ScaleMarks& marks) {
  std::vector<double> t;
  for (const AxisTick& tick : marks.ticks) {
    if (tick.major) t.push_back(tick.t);
  }
  return t;
}

std::vector<double> minor_ticks(const ScaleMarks& marks) {
  std::vector<double> t;
  for (const AxisTick& tick : marks.ticks) {
    if (!tick.major) t.push_back(tick.t);
  }
  return t;
}

std::vector<double> values(const ScaleMarks& marks) {
  std::vector<double> v;
  for (const AxisNumber& n : marks.numbers) v.push_back(n.value);
  return v;
}

// A size mismatch returns from this helper only, and the calling test goes on. A test that indexes
// a list afterwards therefore needs its own size assertion.
void expect_near_all(const std::vector<double>& got, const std::vector<double>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << "mark " << i;
}

TEST(LinearScale, MajorAndMinorTicksWithNumbers) {
  ScaleMarks marks = linear_scale_marks(linear(0, 1, 0.2, 0.1));
  // The axis runs from 0 to 1, so positions and values are the same figures here.
  expect_near_all(major_ticks(marks), {0, 0.2, 0.4, 0.6, 0.8, 1});
  // Each interval's last minor position falls on the next major tick.
  expect_near_all(minor_ticks(marks), {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1});
  expect_near_all(values(marks), {0, 0.2, 0.4, 0.6, 0.8, 1});
  // Ticks go major first, then the minors of its interval.
  EXPECT_TRUE(marks.ticks[0].major);
  EXPECT_FALSE(marks.ticks[1].major);
}

TEST(LinearScale, SuppressionAndZeroCrossingLeaveNumbersOut) {
  AxisRecord r = linear(0, 1, 0.2, 0.1);
  r.suppression = SUPPRESS_FIRST;
  // Suppression is checked on the numbers, by value: the first setting loses 0, the last loses 1.
  expect_near_all(values(linear_scale_marks(r)), {0.2, 0.4, 0.6, 0.8, 1});
  r.suppression = SUPPRESS_LAST;
  expect_near_all(values(linear_scale_marks(r)), {0, 0.2, 0.4, 0.6, 0.8});
  AxisRecord crossing = linear(-1, 1, 0.5, 0);
  crossing.location = 2;
  // With location 2 the number at 0 is left out, so five major ticks carry four numbers.
  expect_near_all(values(linear_scale_marks(crossing)), {-1, -0.5, 0.5, 1});
  EXPECT_EQ(major_ticks(linear_scale_marks(crossing)).size(), 5u);  // the tick at 0 stays
}

TEST(LinearScale, RoundingNoiseNeitherDropsNorMislabelsAMark) {
  // 3 x 0.1 is a little more than 0.3: the last mark stays.
  ScaleMarks tenths = linear_scale_marks(linear(0, 0.3, 0.1, 0.05));
  expect_near_all(values(tenths), {0, 0.1, 0.2, 0.3});
  EXPECT_EQ(major_ticks(tenths).size(), 4u);
  EXPECT_DOUBLE_EQ(tenths.numbers.back().t, 1.0);
  // The fourth value of -0.3 + i x 0.1 is exactly 0.
  ScaleMarks across_zero = linear_scale_marks(linear(-0.3, 0.7, 0.1, 0));
  ASSERT_GE(across_zero.numbers.size(), 4u);
  // Compared exactly, because in doubles -0.3 + 3 x 0.1 leaves about 5.6e-17, which a near
  // comparison would let pass.
  EXPECT_EQ(across_zero.numbers[3].value, 0.0);
  EXPECT_EQ(across_zero.numbers.size(), 11u);
  // On a tiny axis the remainder is tiny too, and still shows as 0.
  ScaleMarks tiny = linear_scale_marks(linear(-3e-12, 7e-12, 1e-12, 0));
  ASSERT_GE(tiny.numbers.size(), 4u);
  // The whole axis is only 1e-11 long, less than the 1e-9 tolerance of expect_near_all, so only an
  // exact comparison tells anything here.
  EXPECT_EQ(tiny.numbers[3].value, 0.0);
}

TEST(LinearScale, AZeroRangeOrAZeroStepMarksTheMinimumOnce) {
  ScaleMarks flat = linear_scale_marks(linear(2, 2, 0.5, 0.1));
  // The range is 0, so a plain (value - minimum) / range would be 0 / 0; the single mark must
  // stand at 0 instead.
  EXPECT_EQ(major_ticks(flat), std::vector<double>{0});
  expect_near_all(values(flat), {2});
  ScaleMarks no_step = linear_scale_marks(linear(0, 1, 0, 0.1));
  EXPECT_EQ(major_ticks(no_step), std::vector<double>{0});
  // The minor step is usable, but without a major step there is no interval for minors to fill.
  EXPECT_TRUE(minor_ticks(no_step).empty());
  expect_near_all(values(no_step), {0});
}

TEST(LinearScale, AReversedAxisNeedsANegativeStep) {
  // A positive step leads away from the maximum at once, so only the start is marked.
  expect_near_all(values(linear_scale_marks(linear(1, 0, 0.25, 0))), {1});
  ScaleMarks reversed = linear_scale_marks(linear(1, 0, -0.25, 0));
  expect_near_all(values(reversed), {1, 0.75, 0.5, 0.25, 0});
  // Positions still rise along the axis while values fall: 0.75 lies at (0.75 - 1) / (0 - 1) =
  // 0.25.
  expect_near_all(major_ticks(reversed), {0, 0.25, 0.5, 0.75, 1});
}

TEST(LinearScale, StepsThatCannotMarkTheAxisCountAsZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The finite steps are too fine in different ways: 1e-9 asks for a billion marks, 1 / 1e-300
  // fits no integer type, and 1 / 5e-324 overflows to infinity.
  const double bad_steps[] = {nan, inf, -inf, 1e-9, 1e-300, 5e-324};
  for (double step : bad_steps) {
    ScaleMarks marks = linear_scale_marks(linear(0, 1, step, step));
    EXPECT_EQ(marks.ticks.size(), 1u) << step;
    EXPECT_EQ(marks.numbers.size(), 1u) << step;
  }
  // A good major step with a minor step too fine for the axis: majors only.
  EXPECT_EQ(linear_scale_marks(linear(0, 1, 0.5, 1e-8)).ticks.size(), 3u);
  // 32767 marks are still drawn.
  EXPECT_EQ(linear_scale_marks(linear(0, 32766, 1, 0)).ticks.size(), 32767u);
  // Limits that are not numbers mark nothing.
  EXPECT_TRUE(linear_scale_marks(linear(nan, 1, 0.1, 0)).ticks.empty());
  // Both limits are finite, but their difference, 2e308, overflows to infinity.
  EXPECT_TRUE(linear_scale_marks(linear(-1e308, 1e308, 1e307, 0)).ticks.empty());
}

TEST(LogScale, APartialFirstDecade) {
  // From 10^0.5 (about 3.16) over two decades to about 316.
  ScaleMarks marks = log_scale_marks(logarithmic(0.5, 2));
  // A value v lies at (log10(v) - 0.5) / 2, which puts 10 at 0.25 and 100 at 0.75.
  expect_near_all(major_ticks(marks), {0.25, 0.75});
  std::vector<double> minors = minor_ticks(marks);
  // Must stop the test on a mismatch, since front() and back() below are undefined on an empty
  // vector.
  ASSERT_EQ(minors.size(), 6u + 8u + 2u);  // 4..9, 20..90, 200 and 300
  EXPECT_NEAR(minors.front(), (std::log10(4.0) - 0.5) / 2, 1e-12);
  EXPECT_NEAR(minors.back(), (std::log10(300.0) - 0.5) / 2, 1e-12);
  expect_near_all(values(marks), {10, 100});
}

TEST(LogScale, WholeDecadesAreNumberedAndTheLastCanBeSuppressed) {
  AxisRecord r = logarithmic(-3, 2);
  ScaleMarks marks = log_scale_marks(r);
  expect_near_all(major_ticks(marks), {0, 0.5, 1});
  ASSERT_EQ(marks.numbers.size(), 3u);
  EXPECT_EQ(marks.numbers[0].value, 0.001);
  EXPECT_EQ(marks.numbers[2].value, 0.1);
  // Each of the two decades has eight minors, at 2 to 9 times its start.
  EXPECT_EQ(minor_ticks(marks).size(), 16u);
  r.suppression = SUPPRESS_LAST;
  EXPECT_EQ(values(log_scale_marks(r)).back(), 0.01);
  r.suppression = SUPPRESS_FIRST;
  EXPECT_EQ(values(log_scale_marks(r)).front(), 0.01);
  // The top of a partial axis is no whole decade: nothing to suppress there.
  AxisRecord partial = logarithmic(0.5, 2);
  partial.suppression = SUPPRESS_LAST;
  // The axis ends near 316, so 100 is the last number but not the end of the axis, and it stays.
  EXPECT_EQ(values(log_scale_marks(partial)).size(), 2u);
}

TEST(LogScale, CyclesThatCannotBeDrawnMarkNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(log_scale_marks(logarithmic(0, inf)).ticks.empty());
  EXPECT_TRUE(log_scale_marks(logarithmic(0, nan)).ticks.empty());
  EXPECT_TRUE(log_scale_marks(logarithmic(nan, 2)).ticks.empty());
  // Finite, but far too many decades to loop over.
  EXPECT_TRUE(log_scale_marks(logarithmic(0, 1e9)).ticks.empty());
  // No cycles: the lowest value alone, at the start.
  ScaleMarks none = log_scale_marks(logarithmic(1, 0));
  // With 0 cycles a position cannot be found by dividing by the cycles, yet the start must still
  // come out as 0.
  expect_near_all(major_ticks(none), {0});
  expect_near_all(values(none), {10});
  // Negative cycles count as their size.
  EXPECT_EQ(values(log_scale_marks(logarithmic(0, -2))).size(), 3u);
}

TEST(ProbabilityScale, FixedPercentagesWhateverTheLimits) {
  // Limits that make no sense as percentages, to show that they have no effect on the marks.
  AxisRecord r = linear(-5, 1e9, 0, 0);
  r.axis_type = AXIS_PROBABILITY;
  ScaleMarks marks = probability_scale_marks(r);
  EXPECT_EQ(major_ticks(marks).size(), 16u);
  EXPECT_EQ(minor_ticks(marks).size(), 96u);
  // One more number than there are major ticks, so the two lists cannot be paired by index.
  ASSERT_EQ(marks.numbers.size(), 17u);
  EXPECT_EQ(marks.numbers.front().value, 0.01);
  EXPECT_EQ(marks.numbers.back().value, 99.99);
  // Index 8 is the middle of the 17 numbers, the 50 percent mark, which stands halfway along the
  // axis.
  EXPECT_DOUBLE_EQ(marks.numbers[8].t, probability_position(50));
  EXPECT_NEAR(probability_position(50), 0.5, 1e-9);
  r.suppression = SUPPRESS_LAST;
  EXPECT_EQ(probability_scale_marks(r).numbers.back().value, 99.9);
  r.suppression = SUPPRESS_FIRST;
  EXPECT_EQ(probability_scale_marks(r).numbers.front().value, 0.1);
  // The minor table rises throughout.
  for (int i = 1; i < PROBABILITY_MINOR_COUNT; ++i) {
    // Strictly less, so a repeated entry fails as well as one out of order.
    EXPECT_LT(PROBABILITY_MINOR[i - 1], PROBABILITY_MINOR[i]);
  }
}

TEST(Grid, LinearLinesAtInnerMajorValuesOnly) {
  expect_near_all(linear_grid_marks(0, 1, 0.2), {0.2, 0.4, 0.6, 0.8});
  // 3 x 0.1 comes out just above 0.3, and 0.3 / 0.1 just below 3; neither may add a line at the
  // end or lose the one at 0.2.
  expect_near_all(linear_grid_marks(0, 0.3, 0.1), {1.0 / 3, 2.0 / 3});
  expect_near_all(linear_grid_marks(0, 0.7, 0.1),
                  {1.0 / 7, 2.0 / 7, 3.0 / 7, 4.0 / 7, 5.0 / 7, 6.0 / 7});
  EXPECT_TRUE(linear_grid_marks(0, 1, 0).empty());
  EXPECT_TRUE(linear_grid_marks(0, 1, std::numeric_limits<double>::quiet_NaN()).empty());
  // A step that is too fine gives no lines at all, whereas an axis keeps its mark at the minimum:
  // the start is not an inner value.
  EXPECT_TRUE(linear_grid_marks(0, 1, 1e-12).empty());
  EXPECT_TRUE(linear_grid_marks(1, 0, 0.25).empty());  // a positive step on a reversed axis
  expect_near_all(linear_grid_marks(1, 0, -0.25), {0.25, 0.5, 0.75});
}

TEST(Grid, LogLinesAtDecadesAndSubdecades) {
  // Of the decades 1, 10 and 100 only 10 lies inside, at log10(10) / 2.
  expect_near_all(log_grid_marks(0, 2, 0), {0.5});
  std::vector<double> with_subdecades = log_grid_marks(0, 2, 1);
  // The lines at 2 to 9, then the decade 10, then 20 to 90.
  EXPECT_EQ(with_subdecades.size(), 8u + 1u + 8u);
  EXPECT_NEAR(with_subdecades.front(), std::log10(2.0) / 2, 1e-12);
  EXPECT_NEAR(with_subdecades.back(), std::log10(90.0) / 2, 1e-12);
  EXPECT_TRUE(log_grid_marks(0, std::numeric_limits<double>::infinity(), 1).empty());
  EXPECT_EQ(probability_grid_marks().size(), 16u);
}

}  // namespace
