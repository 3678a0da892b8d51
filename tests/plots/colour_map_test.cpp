// Colour by value, called directly: which band a value falls in, and how a segment and a triangle
// whose corners carry values are cut along the levels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "renderer/plots/colour_map.h"
#include "tests/draw/canvas.h"
#include "tests/plots/plot_records.h"

namespace {

// Levels 1, 2 and 4 in display colours 10, 11 and 12; the curve's own colour is 3.
CurveData banded_curve() {
  CurveData curve;
  curve.settings.primary_colour = 3;
  curve.has_levels = true;
  curve.levels.level_count = 3;
  curve.levels.level[0] = 1;
  curve.levels.level[1] = 2;
  curve.levels.level[2] = 4;
  curve.levels.level_colour[0] = 10;
  curve.levels.level_colour[1] = 11;
  curve.levels.level_colour[2] = 12;
  return curve;
}

// Runs `draw` on a canvas with plot output and returns the records written.
template <typename Draw>
std::vector<PlotRecord> plotted(Draw draw) {
  Canvas canvas;
  // One file a test: ctest runs the tests of this file side by side in processes of their own.
  const std::string path =
      testing::TempDir() + testing::UnitTest::GetInstance()->current_test_info()->name() + ".plt";
  EXPECT_TRUE(plot_open_file(canvas.drawing, DosFile(std::fopen(path.c_str(), "wb")), "B.PLT"));
  draw(canvas.drawing);
  EXPECT_TRUE(plot_end(canvas.drawing));
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  return parse_plot_records(bytes);
}

}  // namespace

TEST(ColourLevels, AValueTakesTheBandItsLevelOpens) {
  CurveData curve = banded_curve();
  struct Case {
    double value;
    int colour;
  };
  for (Case c : {Case{0.5, 3}, Case{1, 10}, Case{1.5, 10}, Case{2, 11}, Case{3.99, 11}, Case{4, 12},
                 Case{1e300, 12}, Case{-1e300, 3}}) {
    EXPECT_EQ(colour_for_value(curve, c.value), c.colour) << c.value;
  }
  curve.has_levels = false;
  EXPECT_EQ(colour_for_value(curve, 3), 3);
}

// From 0 to 5 over 100 page units: pieces end at the crossings of 1, 2 and 4 (x 20, 40, 80),
// each in its band's colour; the reversed segment gives the same pieces the other way.
TEST(ColourLevels, ABandedSegmentIsStrokedPieceByPiece) {
  constexpr int k = 50;  // the canvas's device units per page unit
  CurveData curve = banded_curve();
  std::vector<PlotRecord> up = plotted([&](Drawing& d) {
    draw_value_banded_segment(d, curve, 0, {100, 50}, 5, {200, 50});
  });
  std::vector<std::pair<int, int>> strokes;  // (colour, end x) of each piece
  int colour = -1;
  int x = 0;
  for (const PlotRecord& r : up) {
    if (r.opcode == 12) colour = r.arguments[0];
    if (r.opcode == 2) x = r.arguments[0];
    if (r.opcode == 3) strokes.emplace_back(colour, x);
  }
  EXPECT_EQ(strokes, (std::vector<std::pair<int, int>>{
                         {3, 120 * k}, {10, 140 * k}, {11, 180 * k}, {12, 200 * k}}));

  std::vector<PlotRecord> down = plotted([&](Drawing& d) {
    draw_value_banded_segment(d, curve, 5, {200, 50}, 0, {100, 50});
  });
  strokes.clear();
  for (const PlotRecord& r : down) {
    if (r.opcode == 12) colour = r.arguments[0];
    if (r.opcode == 2) x = r.arguments[0];
    if (r.opcode == 3) strokes.emplace_back(colour, x);
  }
  EXPECT_EQ(strokes, (std::vector<std::pair<int, int>>{
                         {12, 180 * k}, {11, 140 * k}, {10, 120 * k}, {3, 100 * k}}));
}

// The same triangle given in every order of its corners is filled alike: one polygon a band,
// the middle corner's band in two.
TEST(ColourLevels, ABandedTriangleIsFilledAlikeInAnyCornerOrder) {
  CurveData curve = banded_curve();
  struct Corner {
    double value;
    PagePoint point;
  };
  std::vector<Corner> corners = {{0, {100, 100}}, {5, {300, 100}}, {3, {200, 300}}};
  std::vector<PlotRecord> first;
  std::vector<int> order = {0, 1, 2};
  do {
    std::vector<PlotRecord> records = plotted([&](Drawing& d) {
      const Corner& a = corners[order[0]];
      const Corner& b = corners[order[1]];
      const Corner& c = corners[order[2]];
      fill_value_banded_triangle(d, curve, a.value, a.point, b.value, b.point, c.value, c.point);
    });
    int fills = 0;
    for (const PlotRecord& r : records) fills += r.opcode == 4;
    // Below 1, 1 to 2, 2 up to the middle corner's 3, 3 to 4, from 4.
    EXPECT_EQ(fills, 5);
    if (first.empty()) {
      first = records;
    } else {
      ASSERT_EQ(records.size(), first.size());
      for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].opcode, first[i].opcode);
        EXPECT_EQ(records[i].arguments, first[i].arguments);
      }
    }
  } while (std::next_permutation(order.begin(), order.end()));
}
