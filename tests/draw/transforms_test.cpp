// Transforms and projection: values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "core/draw/transforms.h"

namespace {

NormaliseContext graph_of_type(int type) {
  NormaliseContext c;
  c.graph_type = type;
  return c;
}

TEST(Probability, MiddleAndEnds) {
  EXPECT_NEAR(probability_position(50.0), 0.5, 1e-9);
  EXPECT_EQ(probability_position(0.01), 0.0);
  EXPECT_EQ(probability_position(-5.0), 0.0);
  EXPECT_EQ(probability_position(99.99), 1.0);
  EXPECT_EQ(probability_position(150.0), 1.0);
  EXPECT_EQ(probability_position(NAN), 0.0);
  // 84.13 % lies one deviation above the middle: 1 / 7.454 above 0.5, to table accuracy.
  EXPECT_NEAR(probability_position(84.13), 0.5 + 1.0 / 7.454, 0.002);
}

TEST(Normalise, LogAxisDecades) {
  NormaliseContext c = graph_of_type(0);
  c.axes[0] = {.axis_type = AXIS_LOG, .minimum = 0.0, .maximum = 2.0, .multiplier = 1.0};
  EXPECT_NEAR(normalise_x(c, {10.0, 0, 0}), 0.0, 1e-12);
  EXPECT_NEAR(normalise_x(c, {0.5, 0, 0}), -0.5 + std::log10(0.5) / 2.0, 1e-12);
  EXPECT_NEAR(normalise_x(c, {0.5, 0, 0}), -0.6505, 1e-4);
  EXPECT_EQ(normalise_x(c, {-3.0, 0, 0}), -0.5) << "at or below 0 is the axis start";
}

TEST(Normalise, LinearAxisWithZeroRangeGivesTheStart) {
  NormaliseContext c = graph_of_type(0);
  c.axes[1] = {.axis_type = AXIS_LINEAR, .minimum = 3.0, .maximum = 3.0, .multiplier = 1.0};
  EXPECT_EQ(normalise_y(c, {0, 7.0, 0}), -0.5);
  c.axes[1] = {.axis_type = AXIS_LINEAR, .minimum = -1.0, .maximum = 1.0, .multiplier = 1.0};
  EXPECT_EQ(normalise_y(c, {0, 0.5, 0}), 0.25);
  c.graph_type = 7;  // a bar graph runs its value axis the other way
  EXPECT_EQ(normalise_y(c, {0, 0.5, 0}), -0.25);
  c.graph_type = 11;  // the transfer graph's quadrant: 0.05..0.5
  EXPECT_NEAR(normalise_y(c, {0, 1.0, 0}), 0.5, 1e-15);
  EXPECT_NEAR(normalise_y(c, {0, -1.0, 0}), 0.05, 1e-15);
}

TEST(Normalise, PolarRadiusAndAngle) {
  NormaliseContext c = graph_of_type(5);
  c.axes[0] = {.axis_type = AXIS_LINEAR, .minimum = 0.0, .maximum = 2.0, .multiplier = 1.0};
  c.axes[1] = {.multiplier = 1.0};
  // The axis maximum lands on the circle of radius 0.5.
  EXPECT_NEAR(normalise_x(c, {2.0, 0.0, 0}), 0.5, 1e-12);
  EXPECT_NEAR(normalise_y(c, {0.0, 2.0, 0}), 0.5, 1e-12);
  // Cylindrical data in degrees: radius 1 at 90 degrees is straight up, at a quarter radius.
  c.coordinate_system = COORDINATES_CYLINDRICAL;
  c.angles_in_degrees = true;
  EXPECT_NEAR(normalise_x(c, {1.0, 90.0, 0}), 0.0, 1e-7);  // k is 0.017453293
  EXPECT_NEAR(normalise_y(c, {1.0, 90.0, 0}), 0.25, 1e-8);
  // A radius below the axis start is drawn at the centre.
  c.axes[0].minimum = 0.5;
  EXPECT_NEAR(normalise_x(c, {0.2, 30.0, 0}), 0.0, 1e-12);
  EXPECT_NEAR(normalise_y(c, {0.2, 30.0, 0}), 0.0, 1e-12);
}

TEST(Normalise, SmithChartReflection) {
  NormaliseContext c = graph_of_type(10);
  EXPECT_NEAR(normalise_x(c, {1.0, 0.0, 0}), 0.0, 1e-15) << "the matched point";
  EXPECT_NEAR(normalise_y(c, {1.0, 0.0, 0}), 0.0, 1e-15);
  EXPECT_NEAR(normalise_x(c, {0.0, 0.0, 0}), -0.5, 1e-15) << "a short circuit";
  // z = j: reflection (j - 1) / (j + 1) = j, half of it straight up.
  EXPECT_NEAR(normalise_x(c, {0.0, 1.0, 0}), 0.0, 1e-15);
  EXPECT_NEAR(normalise_y(c, {0.0, 1.0, 0}), 0.5, 1e-15);
}

TEST(Normalise, DataProjectionFlattensOntoTheBackPlane) {
  NormaliseContext c = graph_of_type(1);
  c.back = {0.5, -0.5, 0.5};
  c.data_projection = PLANE_YZ;
  EXPECT_EQ(normalise_x(c, {0.3, 0, 0}), 0.5);
  c.data_projection = PLANE_XY;
  EXPECT_EQ(normalise_z(c, {0, 0, 0.9}), 0.5);
}

TEST(CharacteristicCurve, InterpolatesAndHoldsItsEnds) {
  const CurvePoint curve[] = {{0, 0}, {1, 10}, {2, 30}};
  EXPECT_DOUBLE_EQ(characteristic_curve_lookup(curve, 1.5), 20.0);
  EXPECT_DOUBLE_EQ(characteristic_curve_lookup(curve, 5.0), 30.0);
  EXPECT_DOUBLE_EQ(characteristic_curve_lookup(curve, -1.0), 0.0);
  const CurvePoint falling[] = {{2, 0}, {0, 4}};
  EXPECT_DOUBLE_EQ(characteristic_curve_lookup(falling, 0.5), 3.0);
  EXPECT_EQ(characteristic_curve_lookup({}, 1.0), 0.0);
}

TEST(ReferencePlane, AreaFillTargets) {
  NormaliseContext c = graph_of_type(0);
  c.axes[1] = {.axis_type = AXIS_LINEAR, .minimum = -1.0, .maximum = 3.0, .multiplier = 1.0};
  Vec3 p{0.1, 0.2, 0}, b{-0.5, -0.5, -0.5}, top{0.5, 0.5, 0.5};
  c.area_fill = 1;
  EXPECT_EQ(point_on_reference_plane(c, p, b, top).y, -0.5);
  c.area_fill = 3;
  EXPECT_EQ(point_on_reference_plane(c, p, b, top).x, 0.5);
  c.area_fill = 5;  // down (or up) to the value 0: a quarter of the way up the axis
  EXPECT_EQ(point_on_reference_plane(c, p, b, top).y, -0.25);
}

TEST(Projection, OriginRotationAndPerspective) {
  Projection p{.origin_x = 1000, .origin_y = 2000, .size_x = 100, .size_y = 100, .size_z = 100};
  p.matrix = {0, 1, 0, -1, 0, 0, 0, 0, 1};  // a quarter turn about z
  p.rotated = true;
  Projected centre = project_3d(p, {0, 0, 0});
  EXPECT_EQ(centre.page.x, 1000);
  EXPECT_EQ(centre.page.y, 2000);
  // Local x turns into page up (the page's y runs down).
  Projected x_axis = project_3d(p, {0.5, 0, 0});
  EXPECT_DOUBLE_EQ(x_axis.page.x, 1000);
  EXPECT_DOUBLE_EQ(x_axis.page.y, 1950);

  p.rotated = false;
  p.perspective_distance = 200;
  // Depth 50 of 200: everything is magnified by 1 / 0.75.
  Projected near = project_3d(p, {0.5, 0, 0.5});
  EXPECT_NEAR(near.page.x, 1000 + 50 / 0.75, 1e-9);
  EXPECT_DOUBLE_EQ(near.depth, 50);
  // A divisor of 0 leaves the point undivided.
  Projected at_eye = project_3d(p, {0.5, 0, 2.0});
  EXPECT_DOUBLE_EQ(at_eye.page.x, 1050);
}

TEST(PageToScreen, ScalesTruncatesAndClamps) {
  // 600 pixels across: 30000 page units at zoom 1 are 600 pixels, 50 units a pixel.
  ScreenMapping m = make_screen_mapping({20, 10, 620, 410}, {}, 1.0);
  EXPECT_EQ(page_to_screen(m, {0, 0}).x, 20);
  EXPECT_EQ(page_to_screen(m, {149, 149}).x, 22);
  EXPECT_EQ(page_to_screen(m, {149, 149}).y, 12);
  EXPECT_EQ(page_to_screen(m, {1e9, 0}).x, 32767);
  EXPECT_EQ(page_to_screen(m, {-1e9, 0}).x, -32767);
  EXPECT_EQ(page_to_screen(m, {NAN, INFINITY}).x, -32767);
  // An aspect of 2 halves the vertical scale; a bad aspect counts as 1.
  ScreenMapping tall = make_screen_mapping({0, 0, 600, 400}, {}, 2.0);
  EXPECT_EQ(page_to_screen(tall, {1000, 1000}).y, 10);
  EXPECT_DOUBLE_EQ(make_screen_mapping({0, 0, 600, 400}, {}, -3.0).ky, 0.02);
  // Zoomed twice about the offset.
  ScreenMapping zoomed = make_screen_mapping({0, 0, 600, 400}, {2, 2, 1000, 500}, 1.0);
  EXPECT_EQ(page_to_screen(zoomed, {1050, 600}).x, 2);
  EXPECT_EQ(page_to_screen(zoomed, {1050, 600}).y, 4);
  PagePoint back = screen_to_page(zoomed, {2, 4});
  EXPECT_DOUBLE_EQ(back.x, 1050);
  EXPECT_DOUBLE_EQ(back.y, 600);

  PageRect window = page_window_of(zoomed);
  EXPECT_DOUBLE_EQ(window.x_min, 1000);
  EXPECT_DOUBLE_EQ(window.x_max, 1000 + 15000);
  EXPECT_DOUBLE_EQ(window.y_max, 500 + 10000);
}

TEST(PageToDevice, TruncatesTowardZeroAndClamps) {
  ZoomState unit;
  EXPECT_EQ(page_to_device(unit, {-0.5, 1.9}).x, 0);
  EXPECT_EQ(page_to_device(unit, {-0.5, 1.9}).y, 1);
  EXPECT_EQ(page_to_device(unit, {-1.9, 0}).x, -1);
  EXPECT_EQ(page_to_device(unit, {1e6, -1e6}).x, 32767);
  EXPECT_EQ(page_to_device(unit, {1e6, -1e6}).y, -32767);
  EXPECT_EQ(page_to_device(unit, {NAN, 0}).x, -32767);
  ZoomState zoom{2, 3, 100, 200};
  EXPECT_EQ(page_to_device(zoom, {150, 210}).x, 100);
  EXPECT_EQ(page_to_device(zoom, {150, 210}).y, 30);
  EXPECT_EQ(device_length(unit, 1875), 1875);
  EXPECT_EQ(device_length({2, 3, 0, 0}, 100), 300) << "the larger of the two images";
}

}  // namespace

namespace {

TEST(RowPoints, TransferGraphQuadrants) {
  NormaliseContext c;
  c.graph_type = 11;
  c.axes[0] = {.axis_type = AXIS_LINEAR, .minimum = 0, .maximum = 10, .multiplier = 1};
  c.axes[1] = {.axis_type = AXIS_LINEAR, .minimum = 0, .maximum = 100, .multiplier = 1};
  c.axes[2] = {.axis_type = AXIS_LINEAR, .minimum = 0, .maximum = 4, .multiplier = 1};
  const CurvePoint curve[] = {{0, 0}, {10, 100}};
  // x 5 is half way: 0.05 + 0.45 / 2; row 2 of 4 is 0.45 / 2 down from -0.05.
  Vec3 lower = row_point(c, ROW_X_VS_INDEX, {5, 0, 0}, 2);
  EXPECT_NEAR(lower.x, 0.275, 1e-12);
  EXPECT_NEAR(lower.y, -0.275, 1e-12);
  // Input 1 (a quarter of Z) through the curve: y = 10 is a tenth up the Y axis.
  Vec3 through = row_point(c, ROW_TRANSFER, {1, 1, 0}, 0, curve);
  EXPECT_NEAR(through.x, 0.1625, 1e-12);
  EXPECT_NEAR(through.y, 0.05 + 0.045, 1e-12);
  Vec3 table = row_point(c, ROW_CURVE_TABLE, {}, 1, curve);
  EXPECT_NEAR(table.x, 0.5 - 0.55, 1e-12);
  EXPECT_NEAR(table.y, 0.5, 1e-12);
  EXPECT_EQ(row_point(c, ROW_CURVE_TABLE, {}, 7, curve).x, 0.0) << "an index past the curve";
}

TEST(RowPoints, HistogramGridNodes) {
  NormaliseContext c;
  c.axes[0] = {.minimum = 2, .maximum = 12, .multiplier = 1, .minor_step = 0.5};
  c.axes[1] = {.minimum = -1, .maximum = 1, .multiplier = 1, .minor_step = 0.25};
  Vec3 node = histogram_grid_node(c, 4, 2);
  EXPECT_DOUBLE_EQ(node.x, 4);
  EXPECT_DOUBLE_EQ(node.y, -0.5);
  Projection p{.size_x = 100, .size_y = 100, .size_z = 100};
  p.matrix = {1, 0, 0, 0, 0, 1, 0, -1, 0};  // tipped back: y goes into the depth
  p.rotated = true;
  // Normalised y of -0.5 is -0.25; the matrix sends it to depth 100 x -0.25 x 1.
  EXPECT_DOUBLE_EQ(grid_node_depth(c, p, node), -25);
}

}  // namespace
