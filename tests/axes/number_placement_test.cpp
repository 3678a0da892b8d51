// Where the numbers of an axis stand, worked out by hand for a graph of equal sizes, where one
// object unit is one normalised unit: h = 0.1, glyphs 0.07 high, number distance 0.05.
#include "renderer/axes/number_placement.h"

#include <gtest/gtest.h>

namespace {

constexpr double H = 0.1;
constexpr double FIGURE = 0.07;
constexpr double D = 0.05;

NumberPlacement placement(int graph_type,
                          std::array<double, 9> matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1}) {
  NumberPlacement p{.graph_type = graph_type, .text_height = H, .figure_height = FIGURE};
  p.number_distance = {D, D, D};
  p.projection.size_x = p.projection.size_y = p.projection.size_z = 1;
  p.projection.matrix = matrix;
  return p;
}

void expect_vec(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-12) << what;
  EXPECT_NEAR(got.y, want.y, 1e-12) << what;
  EXPECT_NEAR(got.z, want.z, 1e-12) << what;
}

const AxisGeometry LEFT_Y{{-0.5, -0.5, 0}, {-0.5, 0.5, 0}, {0.5, -0.5, 0}};
const AxisGeometry RIGHT_Y{{0.5, -0.5, 0}, {0.5, 0.5, 0}, {1.5, -0.5, 0}};
const AxisGeometry BOTTOM_X{{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {-0.5, 0.5, 0}};

TEST(NumberPlacement, ParallelNumbersOfALeftAndARightYAxis) {
  PlacedNumbers left = choose_axis_text_frame(placement(GRAPH_XY), LEFT_Y.start, LEFT_Y, 0, 1);
  // The text runs upward, its up vector to the left, its baseline d left of the axis.
  expect_vec(left.frame.baseline_offset, {0, H, 0}, "baseline");
  expect_vec(left.frame.up_offset, {-H, 0, 0}, "up");
  expect_vec(left.number_origin, {-0.5 - D, -0.5, 0}, "origin");
  EXPECT_EQ(left.frame.justify, STRING_JUSTIFY_CENTRE);
  // On the right the baseline lies h + d out, so the text keeps d of space too.
  PlacedNumbers right = choose_axis_text_frame(placement(GRAPH_XY), RIGHT_Y.start, RIGHT_Y, 0, -1);
  expect_vec(right.number_origin, {0.5 + H + D, -0.5, 0}, "right origin");
}

TEST(NumberPlacement, SlantedNumbersOfYAxesStartOrEndClearOfTheAxis) {
  PlacedNumbers right = choose_axis_text_frame(placement(GRAPH_XY), RIGHT_Y.start, RIGHT_Y, 2, -1);
  EXPECT_NEAR(right.number_origin.x, 0.5 + D + 1.414 * H, 1e-12);
  EXPECT_EQ(right.frame.justify, STRING_JUSTIFY_LEFT);
  PlacedNumbers left = choose_axis_text_frame(placement(GRAPH_XY), LEFT_Y.start, LEFT_Y, 2, 1);
  EXPECT_NEAR(left.number_origin.x, -0.5 - D, 1e-12);
  EXPECT_EQ(left.frame.justify, STRING_JUSTIFY_RIGHT);
}

TEST(NumberPlacement, BottomXAxisNumbers) {
  PlacedNumbers parallel =
      choose_axis_text_frame(placement(GRAPH_XY), BOTTOM_X.start, BOTTOM_X, 0, 1);
  // Centred under the tick, the top of the text d below the axis.
  expect_vec(parallel.number_origin, {-0.5, -0.5 - H - D, 0}, "parallel");
  expect_vec(parallel.frame.baseline_offset, {H, 0, 0}, "baseline");
  expect_vec(parallel.frame.up_offset, {0, H, 0}, "up");
  // Perpendicular numbers run upward and end d below the axis.
  PlacedNumbers upright =
      choose_axis_text_frame(placement(GRAPH_XY), BOTTOM_X.start, BOTTOM_X, 1, 1);
  expect_vec(upright.number_origin, {-0.5 + 0.5 * FIGURE, -0.5 - D, 0}, "perpendicular");
  EXPECT_EQ(upright.frame.justify, STRING_JUSTIFY_RIGHT);
  // A top axis: numbers d above it.
  PlacedNumbers top = choose_axis_text_frame(
      placement(GRAPH_XY), {-0.5, 0.5, 0}, {{-0.5, 0.5, 0}, {0.5, 0.5, 0}, {-0.5, 1.5, 0}}, 0, -1);
  expect_vec(top.number_origin, {-0.5, 0.5 + D, 0}, "top");
}

TEST(NumberPlacement, ArmsOfParametricAndTransferGraphsIgnoreTheDistance) {
  AxisGeometry arm{{0.05, 0.05, 0}, {0.5, 0.05, 0}, {0.05, 0.5, 0}};
  PlacedNumbers x = choose_axis_text_frame(placement(GRAPH_PARAMETRIC), arm.start, arm, 0, 1);
  expect_vec(x.number_origin, {0.05, 0.05 - 0.05 - 0.5 * FIGURE, 0}, "x arm");
  AxisGeometry up_arm{{0.05, 0.05, 0}, {0.05, 0.5, 0}, {0.5, 0.05, 0}};
  PlacedNumbers parametric =
      choose_axis_text_frame(placement(GRAPH_PARAMETRIC), up_arm.start, up_arm, 0, 1);
  PlacedNumbers transfer =
      choose_axis_text_frame(placement(GRAPH_TRANSFER), up_arm.start, up_arm, 0, 1);
  EXPECT_NEAR(parametric.number_origin.x, 0.05 - 0.05 + 0.5 * FIGURE, 1e-12);
  EXPECT_NEAR(transfer.number_origin.x, 0.05 + 0.05 + 0.5 * FIGURE, 1e-12);
}

TEST(NumberPlacement, UnequalSizesKeepTheTextsProportions) {
  NumberPlacement wide = placement(GRAPH_XY);
  wide.projection.size_x = 2;  // twice as wide as tall: the smaller size sets the scale
  PlacedNumbers p = choose_axis_text_frame(wide, BOTTOM_X.start, BOTTOM_X, 0, 1);
  expect_vec(p.frame.baseline_offset, {H / 2, 0, 0}, "baseline");
  expect_vec(p.frame.up_offset, {0, H, 0}, "up");
}

TEST(NumberPlacement, ThreeDimensionalNumbersAreNeverSeenMirrored) {
  // The X axis of a box on the front floor edge, numbers in the floor plane.
  AxisGeometry x{{-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}, {-0.5, -1.5, -0.5}};
  // Seen from above (unrotated) the floor's text frame faces the viewer.
  PlacedNumbers above = choose_axis_text_frame(placement(GRAPH_SURFACE), x.start, x, 0, 1);
  expect_vec(above.frame.up_offset, {0, H, 0}, "up back towards the axis");
  expect_vec(above.number_origin, {-0.5, -0.5 - H - D, -0.5}, "beyond the axis");
  EXPECT_GT(above.frame.baseline_offset.x, 0);
  // Seen from below (the z axis turned away) the baseline is reversed.
  PlacedNumbers below = choose_axis_text_frame(
      placement(GRAPH_SURFACE, {1, 0, 0, 0, -1, 0, 0, 0, -1}), x.start, x, 0, 1);
  EXPECT_LT(below.frame.baseline_offset.x, 0);
  EXPECT_TRUE(plane_faces_away(placement(GRAPH_SURFACE, {1, 0, 0, 0, -1, 0, 0, 0, -1}).projection,
                               {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
  EXPECT_FALSE(
      plane_faces_away(placement(GRAPH_SURFACE).projection, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
}

TEST(NumberPlacement, VerticalAxesOfABox) {
  // The Z axis at the front right corner, ticks toward -y.
  AxisGeometry z{{0.5, 0.5, -0.5}, {0.5, 0.5, 0.5}, {0.5, -0.5, -0.5}};
  PlacedNumbers parallel = choose_axis_text_frame(placement(GRAPH_SURFACE), z.start, z, 0, 1);
  expect_vec(parallel.number_origin, {0.5, 0.5 - H - D, -0.5}, "parallel");
  PlacedNumbers upright = choose_axis_text_frame(placement(GRAPH_SURFACE), z.start, z, 1, 1);
  expect_vec(upright.number_origin, {0.5, 0.5 - D, -0.5 - 0.5 * FIGURE}, "perpendicular");
  expect_vec(upright.frame.up_offset, {0, 0, H}, "upright");
  PlacedNumbers other = choose_axis_text_frame(placement(GRAPH_SURFACE), z.start, z, 7, 1);
  expect_vec(other.number_origin, z.start, "an unknown orientation moves nothing");
  expect_vec(other.frame.baseline_offset, {0, 0, 0}, "nor sets a frame");
}

}  // namespace
