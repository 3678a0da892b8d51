// Axis limits widened to whole steps, the count axis of histograms, and the conversions the
// forms show their values through.
#include <gtest/gtest.h>

#include "editor/forms/axis_scaling.h"
#include "editor/forms/palettes.h"
#include "editor/view/rotate.h"
#include "editor/view/zoom.h"

namespace {

struct LimitCase {
  int axis_type;
  double data_min;
  double data_max;
  double minimum;
  double maximum;
  double major_step;
  double minor_step;
};

AxisRecord axis_of(int type) {
  AxisRecord axis;
  axis.axis_type = static_cast<int16_t>(type);
  return axis;
}

// The minor step is checked on linear axes only: a log axis keeps what it had.
void expect_limits(const AxisRecord& axis, const LimitCase& c) {
  SCOPED_TRACE(testing::Message() << c.axis_type << ": " << c.data_min << " .. " << c.data_max);
  EXPECT_NEAR(axis.minimum, c.minimum, 1e-9);
  EXPECT_NEAR(axis.maximum, c.maximum, 1e-9);
  EXPECT_NEAR(axis.major_step, c.major_step, 1e-12);
  if (c.axis_type == 0) {
    EXPECT_NEAR(axis.minor_step, c.minor_step, 1e-12);
  }
}

TEST(AxisScaling, LimitsEncloseTheDataInWholeSteps) {
  const LimitCase cases[] = {
      {0, 3, 47, 0, 50, 5, 1},           // r / s = 4.4: steps of 5
      {0, 6.5, 7.9, 6.4, 8, 0.2, 0.04},  // r / s = 1.4: steps of 0.2
      {0, -12, 63, -20, 70, 10, 2},      // r / s = 7.5: steps of 10
      {0, 7, 17, 6, 18, 2, 0.4},         // a range widened from 7 alone
      {0, 5, 5, 5 - 1e-10, 5 + 1e-10, 5e-11, 1e-11},
      {1, 20, 500, 0, 3, 1, 0},     // 1 .. 1000
      {1, 0.05, 0.5, -2, 3, 1, 0},  // 0.01 .. 10
      {1, 0.02, 300, -2, 5, 1, 0},
      {1, 0, 0, -10, 1, 1, 0},
      {1, 0, 50, -1, 3, 1, 0},  // no smaller magnitude: three decades below the top
  };
  for (const LimitCase& c : cases) {
    AxisRecord axis = axis_of(c.axis_type);
    axis.major_step = 1;
    axis.minor_step = 0;
    if (c.axis_type == 0) {
      double lo = c.data_min, hi = c.data_max;
      if (lo == 7) settle_extremes(axis, lo, hi);
      nice_axis_limits(axis, lo, hi);
    } else {
      nice_axis_limits(axis, c.data_min, c.data_max);
    }
    expect_limits(axis, c);
  }
}

TEST(AxisScaling, HalfLengthAxesTakeAtMostFiveSteps) {
  const LimitCase cases[] = {
      {0, 0, 36, 0, 40, 10, 2},           // 8 steps of 5 on a parametric T arm
      {0, 0, 1.5, 0, 1.5, 0.5, 0.1},      // a polar radius: 8 steps of 0.2
      {0, -1, 1, -1, 1, 0.5, 0.1},        // already 4 steps of 0.5: left as it is
      {0, -0.96, 0.99, -1, 1, 0.5, 0.1},  // 10 steps of 0.2
      {0, 0, 10, 0, 10, 2, 0.4},          // 5 steps
      {0, -12, 63, -20, 80, 20, 4},       // 9 steps of 10
      {1, 0.02, 300, -2, 5, 1, 0},        // decades are not touched
  };
  for (const LimitCase& c : cases) {
    AxisRecord axis = axis_of(c.axis_type);
    axis.major_step = 1;
    short_axis_limits(axis, c.data_min, c.data_max);
    expect_limits(axis, c);
  }
}

TEST(AxisScaling, ProbabilityAxesAreNeverTouched) {
  AxisRecord axis = axis_of(2);
  const AxisRecord before = axis;
  nice_axis_limits(axis, 3, 97);
  EXPECT_EQ(axis.minimum, before.minimum);
  EXPECT_EQ(axis.maximum, before.maximum);
  EXPECT_EQ(axis.major_step, before.major_step);
}

TEST(AxisScaling, EmptyRangesAndLogMinimaAreSettledFirst) {
  double lo = 0, hi = 0;
  settle_extremes(axis_of(0), lo, hi);
  EXPECT_EQ(hi, 10);
  lo = -4, hi = 100;
  settle_extremes(axis_of(1), lo, hi);
  EXPECT_EQ(lo, 1);
  lo = 3, hi = 3;
  settle_extremes(axis_of(1), lo, hi);
  EXPECT_EQ(hi, 30);
}

TEST(AxisScaling, HistogramCountAxisHoldsTheLargestBin) {
  struct CountCase {
    double largest, maximum, major, minor;
  };
  const CountCase cases[] = {{12, 13, 1, 1}, {40, 50, 10, 1},         {1, 2, 1, 1},
                             {0, 2, 1, 1},   {2000, 3000, 1000, 100}, {1200, 1300, 100, 20}};
  for (const CountCase& c : cases) {
    AxisRecord axis;
    scale_count_axis(axis, c.largest);
    SCOPED_TRACE(c.largest);
    EXPECT_EQ(axis.minimum, 0);
    EXPECT_DOUBLE_EQ(axis.maximum, c.maximum);
    EXPECT_DOUBLE_EQ(axis.major_step, c.major);
    EXPECT_DOUBLE_EQ(axis.minor_step, c.minor);
  }
}

TEST(AxisScaling, EachGraphTypeScalesItsOwnAxes) {
  EXPECT_FALSE(axes_scaled_by_type(GRAPH_XY).z);
  EXPECT_TRUE(axes_scaled_by_type(GRAPH_SURFACE).z);
  EXPECT_FALSE(axes_scaled_by_type(GRAPH_COLUMN).x);
  EXPECT_TRUE(axes_scaled_by_type(GRAPH_COLUMN).y);
  EXPECT_TRUE(axes_scaled_by_type(GRAPH_BAR).x);
  EXPECT_FALSE(axes_scaled_by_type(GRAPH_BAR).y);
  const ScaledAxes pie = axes_scaled_by_type(GRAPH_PIE);
  EXPECT_FALSE(pie.x || pie.y || pie.z);
}

TEST(FormValues, TexturesShowAsDigitsOrHex) {
  EXPECT_EQ(texture_to_text(0x1111), "1111");
  EXPECT_EQ(texture_to_text(0x8888), "3");
  EXPECT_EQ(texture_to_text(0xFE38), "5");
  EXPECT_EQ(text_to_texture("3"), 0x8888);
  EXPECT_EQ(text_to_texture("ff"), 0xFFFF);  // missing digits count as F
  EXPECT_EQ(text_to_texture("G"), 0x0000);   // one character whose leading integer is 0
  EXPECT_EQ(text_to_texture("1111"), 0x1111);
  EXPECT_EQ(text_to_texture("9"), 0x9FFF);  // a digit beyond the standard six is hexadecimal
}

TEST(FormValues, WidthsAndColours) {
  EXPECT_EQ(width_to_steps(0.002), 3);
  EXPECT_DOUBLE_EQ(steps_to_width(3), 0.0021);
  EXPECT_EQ(steps_to_width(-4), 0.0);  // a negative width counts as 0
  EXPECT_EQ(colour_to_swatch(15), 1);
  EXPECT_EQ(colour_to_swatch(99), 16);
  EXPECT_EQ(swatch_colour_clamped(16), 8);
  EXPECT_EQ(swatch_colour_wrapped(16), 0);
  EXPECT_EQ(swatch_colour_wrapped(-1), 8);
}

TEST(Zoom, ARegionPickedEitherWayGivesTheSameView) {
  const ZoomState full;
  const ZoomState forward = zoom_of_region(full, {3000, 2000}, {18000, 11000});
  const ZoomState backward = zoom_of_region(full, {18000, 11000}, {3000, 2000});
  EXPECT_DOUBLE_EQ(forward.x_scale, 2.0);
  EXPECT_DOUBLE_EQ(forward.x_offset, 3000);
  EXPECT_DOUBLE_EQ(forward.y_offset, 2000);
  EXPECT_NEAR(forward.y_scale, 30000 / (9000 * 1.19), 1e-12);
  EXPECT_DOUBLE_EQ(backward.x_scale, forward.x_scale);
  EXPECT_DOUBLE_EQ(backward.y_scale, forward.y_scale);
  EXPECT_DOUBLE_EQ(backward.x_offset, forward.x_offset);
  // A region without height keeps the vertical zoom.
  const ZoomState flat = zoom_of_region(full, {3000, 2000}, {18000, 2000});
  EXPECT_DOUBLE_EQ(flat.y_scale, 1.0);
  EXPECT_DOUBLE_EQ(flat.y_offset, 0.0);
}

TEST(Rotate, OppositeStepsUndoEachOtherAndButtonsFollowTheLayout) {
  for (int code = EV_F1; code < EV_F1 + 6; code += 2) {
    const Matrix3 there = *make_step_rotation(code, 10);
    const Matrix3 back = *make_step_rotation(code + 1, 10);
    const Matrix3 product = multiply_matrix3(there, back);
    const Matrix3 identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (size_t i = 0; i < 9; ++i) EXPECT_NEAR(product[i], identity[i], 1e-12) << code;
  }
  EXPECT_FALSE(make_step_rotation(EV_F10, 10));
  ScreenLayout layout;  // 640 x 350: cells of 8 x 14
  const RotateButtons buttons = rotate_button_layout(layout);
  EXPECT_EQ(find_rotate_button(buttons, 14, 56), 0);
  EXPECT_EQ(find_rotate_button(buttons, 63, 111), 0);
  EXPECT_EQ(find_rotate_button(buttons, 113, 223), 5);
  EXPECT_EQ(find_rotate_button(buttons, 64, 168), 5);
  EXPECT_EQ(find_rotate_button(buttons, 40, 120), -1);  // between the rows
}

}  // namespace
