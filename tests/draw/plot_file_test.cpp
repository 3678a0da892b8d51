// The plot file: bytes of short drawings worked out by hand, and what happens on abort and on
// a full disk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "canvas.h"
#include "core/draw/draw_3d.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A canvas at zoom 1 (one device unit a page unit) whose drawing writes a plot file.
struct PlotCanvas {
  Canvas canvas;
  std::string path;

  explicit PlotCanvas(double zoom = 1.0) : canvas(601, 401, zoom * 0.02) {
    path = (std::filesystem::temp_directory_path() /
            ("draw_plot_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".PLT"))
               .string();
    EXPECT_TRUE(plot_open_file(canvas.drawing, DosFile(std::fopen(path.c_str(), "wb")), "T.PLT"));
  }
  ~PlotCanvas() { std::filesystem::remove(path); }

  Drawing& d() { return canvas.drawing; }

  Bytes bytes() const {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
};

TEST(PlotFile, ShortPathBytesAsWorkedOut) {
  PlotCanvas plot;
  Drawing& d = plot.d();
  plot_begin(d);
  plot_set_colour(d, 4);
  plot_set_line_width(d, 0.1);      // 1875 page units
  plot_moveto(d, {100.7, -200.2});  // truncated toward zero
  plot_lineto(d, {1e6, 300});       // far outside the view: clamped, written all the same
  plot_closepath(d);
  plot_stroke(d);
  EXPECT_TRUE(plot_end(d));
  const Bytes expected = {
      7,                           // begin
      12, 4,    0,                 // colour 4
      8,  0x53, 0x07,              // width 1875
      1,  100,  0,    0x38, 0xFF,  // moveto 100, -200
      2,  0xFF, 0x7F, 0x2C, 0x01,  // lineto 32767, 300
      18,                          // closepath
      3,                           // stroke
      0,                           // end
  };
  EXPECT_EQ(plot.bytes(), expected);
  EXPECT_TRUE(plot.canvas.messages.empty());
}

TEST(PlotFile, FillInColourThenOutline) {
  PlotCanvas plot;
  Drawing& d = plot.d();
  polyline(d, {{0, 0}, {10, 0}, {10, 10}});
  fill_path_in_colour(d, 9);
  plot_stroke(d);
  plot_disc(d, {50, 60}, 0.01);  // radius 187.5 page units
  EXPECT_TRUE(plot_end(d));
  const Bytes expected = {1,  0,  0, 0, 0, 2,  10, 0, 0,  0, 2,  10, 0,   10, 0,
                          15, 12, 9, 0, 4, 16, 3,  6, 50, 0, 60, 0,  187, 0,  0};
  EXPECT_EQ(plot.bytes(), expected);
}

TEST(PlotFile, WidthsAndRadiiAtHighMagnification) {
  PlotCanvas plot(150.0);
  Drawing& d = plot.d();
  plot_set_line_width(d, 0.1);
  EXPECT_EQ(d.path.pen.line_width, 0.0f) << "one-pixel lines at zoom 150";
  // A disc keeps its device size: 187.5 / 150 page units, written as 187 again.
  plot_disc(d, {0, 0}, 0.01);
  plot_end(d);
  const Bytes expected = {8, 0, 0, 6, 0, 0, 0, 0, 187, 0, 0};
  EXPECT_EQ(plot.bytes(), expected);
}

TEST(PlotFile, EveryPointOfALongPolylineIsWritten) {
  PlotCanvas plot;
  Drawing& d = plot.d();
  plot_moveto(d, {0, 0});
  for (int i = 1; i < 400; ++i)
    plot_lineto(d, {static_cast<double>(i), static_cast<double>(i % 7)});
  plot_stroke(d);
  plot_end(d);
  Bytes bytes = plot.bytes();
  ASSERT_EQ(bytes.size(), 400u * 5 + 2);
  int movetos = 0, linetos = 0;
  for (size_t i = 0; i + 2 < bytes.size(); i += 5) {
    movetos += bytes[i] == PLOT_MOVETO;
    linetos += bytes[i] == PLOT_LINETO;
  }
  EXPECT_EQ(movetos, 1);
  EXPECT_EQ(linetos, 399);
  EXPECT_EQ(bytes[bytes.size() - 2], PLOT_STROKE);
  EXPECT_EQ(bytes.back(), PLOT_END);
}

TEST(PlotFile, PointsThatAreNotNumbersLiftThePen) {
  PlotCanvas plot;
  Drawing& d = plot.d();
  plot_moveto(d, {1, 2});
  plot_lineto(d, {NAN, 5});
  plot_lineto(d, {3, 4});  // the line resumes here, as a new subpath
  plot_lineto(d, {5, 6});
  plot_moveto(d, {INFINITY, 0});
  plot_disc(d, {NAN, 0}, 0.01);
  plot_end(d);
  const Bytes expected = {1, 1, 0, 2, 0, 1, 3, 0, 4, 0, 2, 5, 0, 6, 0, 0};
  EXPECT_EQ(plot.bytes(), expected);
}

TEST(PlotFile, AbortStopsEveryRecordAndLeavesNoEnd) {
  PlotCanvas plot;
  Drawing& d = plot.d();
  plot_begin(d);
  plot_moveto(d, {1, 1});
  plot.canvas.abort = true;  // the user presses Esc
  plot_lineto(d, {2, 2});
  plot_stroke(d);
  plot_end(d);
  const Bytes expected = {7, 1, 1, 0, 1, 0};
  EXPECT_EQ(plot.bytes(), expected) << "the records before Esc reach the file";
  EXPECT_EQ(plot.canvas.lit(), 0);
}

TEST(PlotFile, AFullDiskIsReportedOnce) {
  Canvas canvas(601, 401, 0.02);
  Drawing& d = canvas.drawing;
  ASSERT_TRUE(plot_open_file(d, DosFile(std::fopen("/dev/full", "wb")), "FULL.PLT"));
  plot_begin(d);
  plot_moveto(d, {0, 0});
  for (int i = 0; i < 2000; ++i) plot_lineto(d, {static_cast<double>(i), 5});  // 10 KB
  plot_stroke(d);
  EXPECT_FALSE(plot_end(d));
  ASSERT_EQ(canvas.messages.size(), 1u);
  EXPECT_EQ(canvas.messages[0], "Error writing to disk - disk full");
  EXPECT_GT(canvas.lit(), 0) << "the screen drawing goes on";
}

TEST(PlotFile, AFileThatCannotBeCreatedIsReported) {
  Canvas canvas;
  EXPECT_FALSE(
      plot_open_file(canvas.drawing, DosFile(std::fopen("/nonexistent/x", "wb")), "NOPE.PLT"));
  ASSERT_EQ(canvas.messages.size(), 1u);
  EXPECT_EQ(canvas.messages[0], "Error opening NOPE.PLT");
}

TEST(PlotFile, WithoutPlotOutputNothingIsWritten) {
  Canvas canvas;
  Drawing& d = canvas.drawing;
  EXPECT_TRUE(plot_open(d, false, "NEVER.PLT"));
  polyline(d, {{0, 0}, {100, 100}});
  plot_stroke(d);
  EXPECT_TRUE(plot_end(d));
  EXPECT_FALSE(plot_file_is_open(d.plot));
  EXPECT_FALSE(std::filesystem::exists("NEVER.PLT"));
}

// A unit plot cube 1000 page units on a side, centred at (5000, 6000), seen straight on.
Projection straight_on() {
  return {.origin_x = 5000, .origin_y = 6000, .size_x = 1000, .size_y = 1000, .size_z = 1000};
}

TEST(PlotFile, QuadrilateralPathStartsMidSide) {
  PlotCanvas plot;
  Drawing& d = plot.d();
  quad_path_3d(d, straight_on(), {-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0});
  plot_end(d);
  // The object's y runs up, the page's down: local y -0.5 is page y 6500.
  const Bytes expected = {
      10, 2,    0,                 // projecting square caps
      9,  0,    0,                 // mitre joins
      14,                          // newpath
      1,  0x88, 0x13, 0x64, 0x19,  // moveto 5000, 6500: the middle of the first side
      2,  0x7C, 0x15, 0x64, 0x19,  // lineto 5500, 6500
      2,  0x7C, 0x15, 0x7C, 0x15,  // lineto 5500, 5500
      2,  0x94, 0x11, 0x7C, 0x15,  // lineto 4500, 5500
      2,  0x94, 0x11, 0x64, 0x19,  // lineto 4500, 6500
      18,                          // closepath
      0,
  };
  EXPECT_EQ(plot.bytes(), expected);
}

TEST(PlotFile, MarkersFilledOpenAndOutOfView) {
  PlotCanvas plot;
  Drawing& d = plot.d();
  draw_marker_3d(d, straight_on(), {0, 0, 0}, 0.01, true);
  Bytes filled = plot.bytes();
  draw_marker_3d(d, straight_on(), {200, 0, 0}, 0.01, true);  // 200000 units off: nothing
  draw_marker_3d(d, straight_on(), {0, 0, 0}, 0.01, false);
  plot_end(d);
  Bytes bytes = plot.bytes();
  const Bytes disc = {6, 0x88, 0x13, 0x70, 0x17, 187, 0};
  ASSERT_GE(bytes.size(), disc.size() + 6);
  EXPECT_TRUE(std::equal(disc.begin(), disc.end(), bytes.begin()));
  // Then the open marker: round join, solid, the circle, then hidden below in colour 0 and
  // outlined: gsave, colour 0, fill, grestore, stroke.
  EXPECT_EQ(bytes[7], PLOT_LINE_JOIN);
  EXPECT_EQ(bytes[10], PLOT_DASH);
  EXPECT_EQ(bytes[13], PLOT_MOVETO);
  const Bytes tail = {15, 12, 0, 0, 4, 16, 3, 0};
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - tail.size()));
  // 187.5 page units is 3.75 pixels at zoom 1: extents clamp to 1..20, so 3 x (3 + 3) segments.
  EXPECT_EQ(d.circle_segments, 18);
  EXPECT_EQ(bytes.size(), 7u + 3 + 3 + 5 + 18 * 5 + tail.size());
}

}  // namespace
