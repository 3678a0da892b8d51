// The rasteriser as a user of the drawing layer sees it: what lands on the screen.
//
// The canvas maps one page unit to one pixel, so page coordinates below are pixel positions.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "canvas.h"

namespace {

void dashed_hairline(Drawing& d, int mask) {
  plot_begin(d);
  plot_set_dash(d, mask);
}

TEST(Hairline, DashPatternContinuesAcrossSegments) {
  Canvas c;
  Drawing& d = c.drawing;
  dashed_hairline(d, 0x00FF);
  polyline(d, {{10, 10}, {20, 10}, {40, 10}});
  plot_stroke(d);
  // Bit 0 first: 8 on, 8 off, 8 on..., the second segment going on where the first stopped.
  EXPECT_EQ(c.row(10, 10, 40), "########........########.......");
  EXPECT_EQ(c.at(9, 10), 0);
  EXPECT_EQ(c.at(41, 10), 0);
}

// A stroke can inherit a position from a longer cycle (a fill outlined with the pen before it).
// A position at or past the end of this stroke's cycle starts it over; a negative one has the
// cycle added.
TEST(Hairline, PositionOutsideTheCycleStartsTheStrokeOver) {
  struct Case {
    int inherited;
    const char* row;
  };
  for (Case k : {Case{24, "########........"}, Case{16, "########........"},
                 Case{-4, "....########...."}, Case{4, "####........####"}}) {
    Canvas c;
    Drawing& d = c.drawing;
    dashed_hairline(d, 0x00FF);
    polyline(d, {{10, 10}, {25, 10}});
    d.path.dash_phase = k.inherited;
    plot_stroke(d);
    EXPECT_EQ(c.row(10, 10, 25), k.row) << k.inherited;
  }
}

TEST(Hairline, MaskZeroDrawsNothingAndSolidDrawsEveryPixel) {
  Canvas c;
  Drawing& d = c.drawing;
  dashed_hairline(d, 0);
  polyline(d, {{10, 10}, {200, 150}});
  plot_stroke(d);
  EXPECT_EQ(c.lit(), 0);
  dashed_hairline(d, -1);
  polyline(d, {{10, 10}, {200, 150}});
  plot_stroke(d);
  EXPECT_EQ(c.lit(), 191) << "one pixel a column along the longer axis, both ends included";
  EXPECT_EQ(c.at(10, 10), 15);
  EXPECT_EQ(c.at(200, 150), 15);
}

TEST(Hairline, ClippedToTheViewWithoutWalkingWhatIsOutside) {
  Canvas c(601, 401, 1.0, {100, 100, 300, 200});
  Drawing& d = c.drawing;
  plot_begin(d);
  polyline(d, {{-1e7, 50}, {1e7, 50}});  // page y 50 is pixel row 150 of this view
  plot_stroke(d);
  EXPECT_EQ(c.lit(), 201);
  EXPECT_EQ(c.row(150, 99, 301), "." + std::string(201, '#') + ".");
}

TEST(Path, TwoMovetosKeepOnlyTheSecond) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_moveto(d, {10, 10});
  plot_moveto(d, {10, 20});
  plot_lineto(d, {30, 20});
  EXPECT_EQ(d.path.point_count, 2);
  plot_stroke(d);
  EXPECT_EQ(c.lit(), 21);
  EXPECT_EQ(c.at(10, 10), 0);
}

TEST(Path, LinetoWithoutMovetoDrawsNothing) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_lineto(d, {10, 10});
  plot_lineto(d, {50, 50});
  plot_stroke(d);
  EXPECT_EQ(c.lit(), 0);
}

TEST(Path, NinthSubpathStrokesTheEightHeld) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  for (int i = 0; i < 8; ++i) polyline(d, {{10, 10.0 + 10 * i}, {50, 10.0 + 10 * i}});
  EXPECT_EQ(c.lit(), 0);
  plot_moveto(d, {10, 200});
  EXPECT_EQ(c.lit(), 8 * 41) << "the eight lines are on the screen already";
  EXPECT_EQ(d.path.subpath_count, 1);
  EXPECT_EQ(d.path.point_count, 1);
}

TEST(Path, LongPolylineGoesOnWithoutAGap) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_moveto(d, {0, 50});
  for (int i = 1; i < 400; ++i) plot_lineto(d, {static_cast<double>(i), 50.0 + (i % 2)});
  EXPECT_LE(d.path.point_count, PATH_MAX_POINTS);
  // Two pieces of 150 points went to the screen already; the third holds the last 102.
  EXPECT_EQ(d.path.point_count, 102);
  plot_stroke(d);
  for (int x = 0; x < 400; ++x) EXPECT_NE(c.at(x, 50) + c.at(x, 51), 0) << "gap at " << x;
}

TEST(Path, CloseOnTheSamePixelAddsNoPoint) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  polyline(d, {{10, 10}, {20, 10}, {10.5, 10.4}});
  plot_closepath(d);
  EXPECT_EQ(d.path.point_count, 3);
  polyline(d, {{100, 100}, {120, 100}, {120, 120}});
  plot_closepath(d);
  EXPECT_EQ(d.path.point_count, 3 + 4);
}

TEST(Path, FillInColourLeavesPathAndPen) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_set_colour(d, 2);
  polyline(d, {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
  plot_closepath(d);
  plot_gsave(d);
  plot_set_colour(d, 4);
  plot_fill(d);
  plot_grestore(d);
  EXPECT_EQ(d.path.point_count, 5);
  EXPECT_EQ(d.path.pen.colour, 2);
  EXPECT_EQ(c.at(150, 150), 4);
  plot_stroke(d);
  EXPECT_EQ(c.at(100, 150), 2) << "the outline is stroked over the fill";
  EXPECT_EQ(c.at(150, 150), 4);
}

TEST(Pen, WidthRule) {
  Canvas unit(601, 401, 0.02);  // zoom 1
  plot_set_line_width(unit.drawing, 0.01);
  EXPECT_FLOAT_EQ(unit.drawing.path.pen.line_width, 187.5f);
  Canvas zoomed(601, 401, 2.0);  // zoom 100
  plot_set_line_width(zoomed.drawing, 0.01);
  EXPECT_EQ(zoomed.drawing.path.pen.line_width, 0.0f);
  plot_set_line_width(unit.drawing, -0.5);
  EXPECT_EQ(unit.drawing.path.pen.line_width, 0.0f) << "a negative width is the thinnest line";
}

TEST(RoundPen, WidthTenUsesFortySixPoints) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_set_line_width(d, pixels_wide(10));
  plot_set_line_join(d, JOIN_ROUND);
  polyline(d, {{100, 100}, {200, 100}});
  plot_stroke(d);
  EXPECT_EQ(d.raster.pen.size(), 46u);
  // A capsule: 10 wide, round ends reaching 5 beyond each end point.
  for (int x = 100; x <= 200; x += 10) EXPECT_EQ(c.at(x, 96) + c.at(x, 104), 30) << x;
  EXPECT_EQ(c.at(150, 92), 0);
  EXPECT_EQ(c.at(150, 108), 0);
  EXPECT_NE(c.at(96, 100), 0);
  EXPECT_EQ(c.at(93, 100), 0);
  EXPECT_EQ(c.at(96, 96), 0) << "the end is round, not square";
}

TEST(RoundPen, OnePointSubpathIsADotOnlyWithRoundJoin) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_set_line_width(d, pixels_wide(10));
  plot_moveto(d, {300, 200});
  plot_stroke(d);
  EXPECT_EQ(c.lit(), 0);
  plot_set_line_join(d, JOIN_ROUND);
  plot_moveto(d, {300, 200});
  plot_stroke(d);
  // About pi * 25 pixels, in a disc of radius 5.
  EXPECT_GT(c.lit(), 60);
  EXPECT_LT(c.lit(), 130);
  EXPECT_NE(c.at(300, 200), 0);
  EXPECT_EQ(c.at(300, 207), 0);
  EXPECT_EQ(c.at(307, 200), 0);
}

TEST(MitredChain, CollinearPointsGiveAStraightBand) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_set_line_width(d, pixels_wide(10));
  polyline(d, {{100, 100}, {200, 100}, {300, 100}});
  plot_stroke(d);
  auto column_height = [&](int x) {
    int n = 0;
    for (int y = 80; y < 120; ++y) n += c.at(x, y) != 0;
    return n;
  };
  EXPECT_GE(column_height(150), 10);
  EXPECT_LE(column_height(150), 11);
  for (int x : {101, 199, 200, 201, 250, 299}) EXPECT_EQ(column_height(x), column_height(150)) << x;
  EXPECT_EQ(column_height(97), 0) << "butt ends stop at the end points";
  EXPECT_EQ(column_height(303), 0);
}

TEST(MitredChain, RightAngleIsMitred) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_set_line_width(d, pixels_wide(10));
  polyline(d, {{100, 100}, {200, 100}, {200, 200}});
  plot_stroke(d);
  // The outer corner is square: the mitre reaches (205, 95).
  EXPECT_NE(c.at(204, 96), 0);
  EXPECT_EQ(c.at(208, 92), 0);
  EXPECT_NE(c.at(150, 100), 0);
  EXPECT_NE(c.at(200, 150), 0);
}

TEST(MitredChain, ASharpTurnIsBevelledNotSpiked) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_set_line_width(d, pixels_wide(4));
  // Turning back by less than a degree: the mitre would reach 270 pixels beyond the turn.
  polyline(d, {{100, 200}, {300, 200}, {100, 203}});
  plot_stroke(d);
  EXPECT_NE(c.at(299, 201), 0);
  EXPECT_NE(c.at(150, 199), 0);
  int beyond = 0;
  for (int y = 0; y < 401; ++y) {
    for (int x = 305; x < 601; ++x) beyond += c.at(x, y) != 0;
  }
  EXPECT_EQ(beyond, 0);
}

TEST(MitredChain, SquareCapsReachBeyondTheEnds) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_set_line_width(d, pixels_wide(10));
  plot_set_line_cap(d, CAP_SQUARE);
  polyline(d, {{100, 100}, {200, 100}});
  plot_stroke(d);
  EXPECT_NE(c.at(97, 100), 0);
  EXPECT_NE(c.at(203, 100), 0);
  EXPECT_EQ(c.at(93, 100), 0);
}

// A wide line whose ends are far outside a magnified view still covers the view: nothing of it
// is dropped however long it is.
TEST(WideLines, ZoomedLineAcrossTheViewIsWhole) {
  for (int join : {JOIN_MITRE, JOIN_ROUND}) {
    Canvas c(601, 401, 1.5);  // zoom 75
    Drawing& d = c.drawing;
    plot_begin(d);
    plot_set_line_join(d, join);
    plot_set_line_width(d, pixels_wide(20) / 1.5);
    polyline(d, {{-1e6, 133}, {1e6, 133}});  // pixel row 199
    plot_stroke(d);
    for (int y = 192; y <= 206; ++y) EXPECT_EQ(c.row(y, 0, 600), std::string(601, '#')) << y;
    EXPECT_EQ(c.row(180, 0, 600), std::string(601, '.'));
  }
}

// A wide line whose centre runs just outside the view still shows the part of its pen that
// reaches in, whichever way it is joined.
TEST(WideLines, PenReachingInFromOutsideTheViewShows) {
  for (int join : {JOIN_MITRE, JOIN_ROUND}) {
    Canvas c;
    Drawing& d = c.drawing;
    plot_begin(d);
    plot_set_line_join(d, join);
    plot_set_line_width(d, pixels_wide(10));
    polyline(d, {{100, -3}, {300, -3}, {500, -3}});  // three pixels above the top row
    polyline(d, {{604, 100}, {604, 300}});           // four pixels right of the last column
    plot_stroke(d);
    EXPECT_EQ(c.row(0, 150, 450), std::string(301, '#')) << join;
    EXPECT_EQ(c.row(3, 150, 450), std::string(301, '.')) << join;
    for (int y = 150; y <= 250; ++y) {
      EXPECT_TRUE(c.at(600, y) != 0 && c.at(597, y) == 0) << join << " " << y;
    }
  }
}

TEST(Fill, EvenOddLeavesTheHoleEmpty) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  polyline(d, {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
  plot_closepath(d);
  polyline(d, {{130, 130}, {170, 130}, {170, 170}, {130, 170}});
  plot_fill(d);
  EXPECT_EQ(c.at(115, 150), 15);
  EXPECT_EQ(c.at(185, 115), 15);
  for (int y = 132; y <= 168; ++y) EXPECT_EQ(c.row(y, 132, 168), std::string(37, '.')) << y;
  EXPECT_EQ(c.at(130, 150), 15) << "the hole's outline is drawn";
  EXPECT_EQ(c.at(250, 150), 0);
  EXPECT_EQ(d.path.point_count, 0);
}

TEST(Fill, TriangleWithAHorizontalBaseFillsCompletely) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  polyline(d, {{100, 300}, {200, 300}, {150, 200}});
  plot_fill(d);  // closes the subpath itself
  EXPECT_EQ(c.row(300, 99, 201), "." + std::string(101, '#') + ".");
  EXPECT_NE(c.at(150, 200), 0);
  for (int y = 202; y < 300; ++y) {
    int half = (y - 200) / 2;
    // Between the two sides, one pixel in from each, every pixel is set and nothing outside.
    EXPECT_EQ(c.row(y, 151 - half, 149 + half), std::string(2 * half - 1, '#')) << y;
    EXPECT_EQ(c.at(148 - half, y), 0) << y;
    EXPECT_EQ(c.at(152 + half, y), 0) << y;
  }
}

TEST(Fill, AnEdgeCutByTheViewKeepsItsBoundaryRow) {
  Canvas c(601, 401, 1.0, {0, 100, 600, 300});  // page y 0 is pixel row 100
  Drawing& d = c.drawing;
  plot_begin(d);
  // The right side bends at (350, 250), below the view, and goes on down: the vertex is passed
  // through, but the crossing of its edge on the view's last row belongs to the row.
  polyline(d, {{300, 50}, {400, 150}, {350, 250}, {300, 350}, {200, 150}});
  plot_fill(d);
  EXPECT_EQ(c.row(300, 230, 370), std::string(141, '#'));
  EXPECT_EQ(c.at(220, 300), 0);
  EXPECT_EQ(c.at(380, 300), 0);
}

TEST(Disc, RowsOfTheCircle) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  plot_set_colour(d, 5);
  plot_disc(d, {300, 200}, pixels_wide(10));
  EXPECT_EQ(c.row(200, 289, 311), "." + std::string(21, '#') + ".");
  EXPECT_EQ(c.row(190, 299, 301), ".#.");
  EXPECT_EQ(c.at(300, 189), 0);
  EXPECT_EQ(c.at(300, 211), 0);
  EXPECT_EQ(c.at(300, 200), 5);
}

TEST(Circle, SegmentsFollowThePixelExtents) {
  Canvas c;
  // An aspect of 30 / 13 makes a radius of 30.5 pixels across 13 pixels high.
  ScreenMapping m = make_screen_mapping({0, 0, 600, 400}, {50, 50, 0, 0}, 30.0 / 13.0);
  c.drawing =
      make_drawing(m, {.pixels = c.pixels.data(), .stride = 601, .width = 601, .height = 401}, {});
  Drawing& d = c.drawing;
  plot_begin(d);
  circle_path(d, {300, 150}, pixels_wide(30.5));
  EXPECT_EQ(d.circle_segments, 3 * (20 + 13));
  EXPECT_EQ(d.path.point_count, 100);
  EXPECT_EQ(d.path.pen.line_join, JOIN_ROUND);
  EXPECT_EQ(d.path.pen.dash_mask, DASH_SOLID);
}

TEST(Circle, ClampedIntoThePageWindow) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  circle_path(d, {0, 0}, pixels_wide(50));
  for (int i = 0; i < d.path.point_count; ++i) {
    EXPECT_GE(d.path.points[i].page_x, d.page_window.x_min);
    EXPECT_GE(d.path.points[i].page_y, d.page_window.y_min);
  }
}

TEST(SavedRect, RestoreReplacesAndExclusiveOrCancels) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  polyline(d, {{0, 0}, {600, 400}});
  plot_stroke(d);
  std::vector<uint8_t> before = c.pixels;
  SavedRect saved = save_screen_rect(d.raster, 100, 50, 400, 300);
  plot_set_colour(d, 3);
  plot_disc(d, {250, 170}, pixels_wide(60));
  polyline(d, {{90, 40}, {600, 0}});
  plot_stroke(d);
  polyline(d, {{90, 40}, {600, 0}});  // outside the rectangle: stays
  restore_screen_rect(d.raster, saved, PUT_REPLACE);
  for (int y = 50; y <= 300; ++y) {
    for (int x = 100; x <= 400; ++x) ASSERT_EQ(c.at(x, y), before[y * 601 + x]) << x << "," << y;
  }
  restore_screen_rect(d.raster, saved, PUT_XOR);
  for (int y = 50; y <= 300; ++y) ASSERT_EQ(c.row(y, 100, 400), std::string(301, '.'));
  EXPECT_TRUE(save_screen_rect(d.raster, 700, 700, 800, 800).pixels.empty());
}

TEST(Abort, NothingIsDrawnOnceEscWasPressed) {
  Canvas c;
  Drawing& d = c.drawing;
  plot_begin(d);
  polyline(d, {{0, 0}, {600, 400}});
  c.abort = true;
  plot_stroke(d);
  plot_disc(d, {100, 100}, pixels_wide(20));
  EXPECT_EQ(c.lit(), 0);
  c.abort = false;  // a wait for an event cleared it
  plot_disc(d, {100, 100}, pixels_wide(20));
  EXPECT_GT(c.lit(), 0);
}

}  // namespace

namespace {

// Whatever the numbers, drawing ends, stays inside the view and touches nothing else.
TEST(Hostile, ExtremeInputsStayInsideTheView) {
  const double huge = 1e300;
  const PagePoint points[] = {{huge, huge}, {-huge, 5},       {NAN, 3},   {5, INFINITY},
                              {1e9, -1e9},  {100, 100},       {100, 100}, {-3e4, 2e4},
                              {150, 120},   {1e-300, 1e-300}, {2e5, 130}, {140, -2e5}};
  const double widths[] = {0.0, 1e-9, pixels_wide(3), pixels_wide(40), 45.9, 1e300, -1.0, NAN};
  for (double width : widths) {
    for (int join : {0, 1, 7}) {
      for (int cap : {0, 1, 2}) {
        Canvas c(301, 201, 0.5, {50, 40, 250, 160});  // zoom 75: wide pens stay wide
        Drawing& d = c.drawing;
        plot_begin(d);
        plot_set_line_width(d, width);
        plot_set_line_join(d, join);
        plot_set_line_cap(d, cap);
        plot_set_dash(d, join == 7 ? 0x5A5A : -1);
        plot_set_colour(d, 37);
        plot_moveto(d, points[0]);
        for (PagePoint p : points) plot_lineto(d, p);
        plot_closepath(d);
        plot_gsave(d);
        plot_fill(d);
        plot_grestore(d);
        plot_stroke(d);
        plot_disc(d, {120, 90}, width);
        plot_disc(d, {huge, 0}, 1.0);
        circle_path(d, {120, 90}, width);
        plot_stroke(d);
        for (int y = 0; y < 201; ++y) {
          for (int x = 0; x < 301; ++x) {
            bool outside = x < 50 || x > 250 || y < 40 || y > 160;
            if (outside) {
              ASSERT_EQ(c.at(x, y), 0) << x << "," << y;
            }
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// The ordinary step-by-step walk, every pixel tested against the view: what the rasteriser's
// cut-to-the-view walk must reproduce exactly.
void naive_dashed_line(std::vector<uint8_t>& pixels, int stride, const ViewRect& v, PixelPoint a,
                       PixelPoint b, uint16_t mask, int ppb, int phase) {
  int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  int sx = b.x > a.x ? 1 : b.x < a.x ? -1 : 0, sy = b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
  int major = std::max(dx, dy), minor = std::min(dx, dy), error = major / 2;
  int x = a.x, y = a.y, cycle = 16 * ppb;
  for (int k = 0; k <= major; ++k) {
    int position = (phase + k) % cycle;
    bool inside = x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2;
    if (inside && ((mask >> (position / ppb)) & 1)) pixels[y * stride + x] = 7;
    if (dx >= dy)
      x += sx;
    else
      y += sy;
    error -= minor;
    if (error < 0) {
      error += major;
      if (dx >= dy)
        y += sy;
      else
        x += sx;
    }
  }
}

TEST(Hairline, CutWalkMatchesTheStepByStepWalk) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coordinate(-400, 700), phase(0, 47);
  const ViewRect view{50, 40, 250, 160};
  const uint16_t masks[] = {0xFFFF, 0x00FF, 0x5A3C};
  for (int i = 0; i < 3000; ++i) {
    Canvas c(301, 201, 1.0, view);
    std::vector<uint8_t> expected(c.pixels.size(), 0);
    PixelPoint a{coordinate(random), coordinate(random)};
    PixelPoint b{coordinate(random), coordinate(random)};
    if (i % 5 == 0) b.y = a.y + i % 3;  // nearly flat lines
    uint16_t mask = masks[i % 3];
    int ppb = 1 + i % 3, start = phase(random);
    int end = draw_line_dashed(c.drawing.raster, a, b, {mask, ppb, 7}, start);
    naive_dashed_line(expected, 301, view, a, b, mask, ppb, start);
    int major = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
    ASSERT_EQ(end, (start + major) % (16 * ppb));
    ASSERT_EQ(c.pixels, expected) << "line " << a.x << "," << a.y << " - " << b.x << "," << b.y;
  }
}

}  // namespace

namespace {

double distance_to_segment(double px, double py, PagePoint a, PagePoint b) {
  double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
  double t = length == 0 ? 0 : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / length, 0.0, 1.0);
  return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

bool inside_even_odd(double px, double py, const std::vector<PagePoint>& polygon) {
  bool inside = false;
  for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const PagePoint &a = polygon[i], &b = polygon[j];
    if ((a.y > py) != (b.y > py) && px < a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y)) {
      inside = !inside;
    }
  }
  return inside;
}

// Random polygons, self-crossing ones included, some reaching out of the view: every pixel more
// than a pixel and a half from an edge is lit exactly when it lies inside by the even-odd rule.
TEST(Fill, RandomPolygonsFollowTheEvenOddRule) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> coordinate(-60, 360);
  std::uniform_int_distribution<int> corners(3, 9);
  const ViewRect view{20, 30, 280, 170};
  for (int shape = 0; shape < 100; ++shape) {
    Canvas c(301, 201, 1.0, view);
    Drawing& d = c.drawing;
    plot_begin(d);
    std::vector<PagePoint> polygon(corners(random));
    for (PagePoint& p : polygon)
      p = {std::round(coordinate(random)), std::round(coordinate(random))};
    plot_moveto(d, polygon[0]);
    for (size_t i = 1; i < polygon.size(); ++i) plot_lineto(d, polygon[i]);
    plot_fill(d);
    for (PagePoint& p : polygon) {
      PixelPoint pixel = page_to_screen(d.mapping, p);
      p = {static_cast<double>(pixel.x), static_cast<double>(pixel.y)};
    }
    for (int y = view.y1; y <= view.y2; ++y) {
      for (int x = view.x1; x <= view.x2; ++x) {
        double nearest = 1e9;
        for (size_t i = 0; i < polygon.size(); ++i) {
          nearest = std::min(
              nearest, distance_to_segment(x, y, polygon[i], polygon[(i + 1) % polygon.size()]));
        }
        if (nearest <= 1.5) continue;
        ASSERT_EQ(c.at(x, y) != 0, inside_even_odd(x, y, polygon))
            << "shape " << shape << " pixel " << x << "," << y;
      }
    }
  }
}

}  // namespace

namespace {

// Where the projection of p falls on segment a-b: 0 at a, 1 at b.
double along(double px, double py, PagePoint a, PagePoint b) {
  double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
  return length == 0 ? 0 : ((px - a.x) * dx + (py - a.y) * dy) / length;
}

// Random wide polylines: the pixels well inside the band are lit whatever the direction, and a
// round pen lights nothing well beyond its capsules.
TEST(WideLines, RandomPolylinesCoverTheirBand) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> coordinate(-20, 320);
  std::uniform_real_distribution<double> width(2, 24);
  for (int line = 0; line < 30; ++line) {
    for (int join : {JOIN_MITRE, JOIN_ROUND}) {
      Canvas c;  // zoom 50: pens keep their width
      Drawing& d = c.drawing;
      plot_begin(d);
      double w = std::round(width(random));
      plot_set_line_width(d, pixels_wide(w));
      plot_set_line_join(d, join);
      std::vector<PagePoint> points(2 + line % 4);
      for (PagePoint& p : points) p = {coordinate(random), coordinate(random) * 0.6};
      plot_moveto(d, points[0]);
      for (size_t i = 1; i < points.size(); ++i) plot_lineto(d, points[i]);
      plot_stroke(d);
      for (PagePoint& p : points) {
        PixelPoint pixel = page_to_screen(d.mapping, p);
        p = {static_cast<double>(pixel.x), static_cast<double>(pixel.y)};
      }
      for (int y = 0; y < 221; ++y) {
        for (int x = 0; x < 341; ++x) {
          double nearest = 1e9;
          bool deep_inside = false;
          for (size_t i = 0; i + 1 < points.size(); ++i) {
            double distance = distance_to_segment(x, y, points[i], points[i + 1]);
            double t = along(x, y, points[i], points[i + 1]);
            nearest = std::min(nearest, distance);
            double margin = 1.5 / std::max(std::hypot(points[i + 1].x - points[i].x,
                                                      points[i + 1].y - points[i].y),
                                           1e-9);
            deep_inside |= distance < w / 2 - 1.5 && t > margin && t < 1.0 - margin;
          }
          if (deep_inside) {
            ASSERT_NE(c.at(x, y), 0) << line << " join " << join << " " << x << "," << y;
          }
          if (join == JOIN_ROUND && nearest > w / 2 + 1.5) {
            ASSERT_EQ(c.at(x, y), 0) << line << " " << x << "," << y;
          }
        }
      }
    }
  }
}

}  // namespace
