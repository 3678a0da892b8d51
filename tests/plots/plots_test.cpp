// Curve graphs as the renderer draws them: the plot file's points against values worked out by
// hand for each axis type, the pieces of long curves, colour runs, symbols over missing values,
// and pictures to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <filesystem>
#include <optional>

#include "core/data/curve_data.h"
#include "renderer/plots/graph_state.h"
#include "renderer/renderer.h"
#include "tests/plots/plot_records.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

constexpr int MOVETO = 1;
constexpr int LINETO = 2;
constexpr int STROKE = 3;
constexpr int DISC = 6;
constexpr int COLOUR = 12;
constexpr int NEWPATH = 14;

std::pair<int, int> device(double nx, double ny) {
  return {static_cast<int>(page_x(nx)), static_cast<int>(page_y(ny))};
}

Points path_points(const std::vector<PlotRecord>& records, int opcode_wanted = 0) {
  Points points;
  for (const PlotRecord& r : records) {
    bool wanted =
        opcode_wanted == 0 ? (r.opcode == MOVETO || r.opcode == LINETO) : r.opcode == opcode_wanted;
    if (wanted) points.emplace_back(r.arguments[0], r.arguments[1]);
  }
  return points;
}

void expect_near_points(const Points& got, const Points& want, int tolerance,
                        const std::string& label) {
  ASSERT_EQ(got.size(), want.size()) << label;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, want[i].first, tolerance) << label << " point " << i;
    EXPECT_NEAR(got[i].second, want[i].second, tolerance) << label << " point " << i;
  }
}

// Rows 0..n-1 of a diagonal line across the graph.
std::vector<std::vector<double>> diagonal(int n) {
  std::vector<std::vector<double>> rows;
  rows.reserve(n);
  for (int i = 0; i < n; ++i) rows.push_back({10.0 * i / (n - 1), 10.0 * i / (n - 1)});
  return rows;
}

}  // namespace

// Each row's point is worked out here from the axis definitions alone: linear, log10 over the
// decades, and the normal quantile for probability ((z + 3.727) / 7.454 of the axis).
TEST(CurvePoints, PlotFileAgreesWithHandWorkedValuesOnEveryScale) {
  struct Case {
    const char* name;
    int x_type;
    double x_min, x_max;
    int y_type;
    double y_min, y_max;
    std::vector<std::vector<double>> rows;
    Points expected;
    int tolerance;
  };
  const double phi_1 = 84.1344746;  // percent below one standard deviation
  const double phi_2 = 97.7249868;
  const std::vector<Case> cases = {
      {"linear",
       0,
       0,
       10,
       0,
       0,
       10,
       {{0, 0}, {2.5, 5}, {10, 7.5}},
       {device(-0.5, -0.5), device(-0.25, 0), device(0.5, 0.25)},
       1},
      {"log x",
       1,
       0,
       3,
       0,
       0,
       10,
       {{1, 0}, {10, 5}, {std::sqrt(1000.0), 10}},
       {device(-0.5, -0.5), device(-0.5 + 1.0 / 3, 0), device(0, 0.5)},
       1},
      {"probability y",
       0,
       0,
       10,
       2,
       0,
       100,
       {{0, 50}, {5, phi_1}, {10, phi_2}},
       {device(-0.5, 0), device(0, (1 + 3.727) / 7.454 - 0.5),
        device(0.5, (2 + 3.727) / 7.454 - 0.5)},
       20},  // the quantile comes from a table through parabolas: within 0.1 % of the square
  };
  for (const Case& c : cases) {
    GraphFixture graph = xy_graph({"LINE"});
    graph.axes[0].axis_type = static_cast<int16_t>(c.x_type);
    graph.axes[0].minimum = c.x_min;
    graph.axes[0].maximum = c.x_max;
    graph.axes[1].axis_type = static_cast<int16_t>(c.y_type);
    graph.axes[1].minimum = c.y_min;
    graph.axes[1].maximum = c.y_max;
    PlotRun run(display_of(graph), {{"LINE.DAT", data_rows(c.rows)}});
    ASSERT_TRUE(run.render()) << c.name;
    // The curve is the first routine that moves to a point near its first row.
    auto [x0, y0] = c.expected[0];
    std::vector<PlotRecord> curve;
    for (int dx = -c.tolerance; dx <= c.tolerance && curve.empty(); ++dx) {
      for (int dy = -c.tolerance; dy <= c.tolerance && curve.empty(); ++dy) {
        curve = routine_from(run.records, x0 + dx, y0 + dy);
      }
    }
    ASSERT_FALSE(curve.empty()) << c.name;
    expect_near_points(path_points(curve), c.expected, c.tolerance, c.name);
    EXPECT_EQ(curve.back().opcode, STROKE) << c.name;
  }
}

// The screen path holds 150 points and goes on from its last one; the plot file must still
// stroke every curve, whatever its length.
TEST(CurvePieces, EveryLengthIsStrokedInThePlotFile) {
  for (int n : {2, 149, 150, 151, 299, 300, 1000}) {
    PlotRun run(display_of(xy_graph({"LONG"})), {{"LONG.DAT", data_rows(diagonal(n))}});
    ASSERT_TRUE(run.render()) << n;
    auto [x0, y0] = device(-0.5, -0.5);
    std::vector<PlotRecord> curve = routine_from(run.records, x0, y0);
    Points lines = path_points(curve, LINETO);
    EXPECT_EQ(lines.size(), static_cast<size_t>(n - 1)) << n;
    auto last_paint = std::find_if(curve.rbegin(), curve.rend(), [](const PlotRecord& r) {
      return r.opcode == STROKE || r.opcode == NEWPATH;
    });
    ASSERT_NE(last_paint, curve.rend()) << n;
    EXPECT_EQ(last_paint->opcode, STROKE) << n;
    if (n == 300) run.save("curve_of_300_points");
  }
}

// Levels at 0 (user colour 4) and 5 (user colour 6); rows of z 0 up to row 149, then 10: the
// segment from row 149 to 150 has the mean 5 and opens the second colour, right where the screen
// path restarts.
TEST(CurvePieces, ColourRunsKeepTheirColourAcrossThePathRestart) {
  std::vector<std::vector<double>> rows;
  rows.reserve(300);
  for (int i = 0; i < 300; ++i) rows.push_back({10.0 * i / 299, 5, i < 150 ? 0.0 : 10.0});
  GraphFixture graph = xy_graph({"BANDS"});
  graph.curves[0].colormap_file = "LEVELS";
  PlotRun run(display_of(graph),
              {{"BANDS.DAT", data_rows(rows)}, {"LEVELS.DAT", "0 4\r\n5 6\r\n"}});
  ASSERT_TRUE(run.render());
  const int first_colour = COLOUR_TABLE[4];
  const int second_colour = COLOUR_TABLE[6];
  auto [x0, y0] = device(-0.5, 0);
  std::vector<PlotRecord> curve = routine_from(run.records, x0, y0);
  ASSERT_FALSE(curve.empty());
  // Every segment is stroked in the colour in force at its stroke.
  std::vector<int> stroked_colour;
  int colour = -1;
  int pending = 0;
  for (const PlotRecord& r : curve) {
    if (r.opcode == COLOUR) colour = r.arguments[0];
    if (r.opcode == LINETO) ++pending;
    if (r.opcode == STROKE) {
      stroked_colour.insert(stroked_colour.end(), static_cast<size_t>(pending), colour);
      pending = 0;
    }
    EXPECT_FALSE(r.opcode == NEWPATH && pending > 0) << "segments dropped unstroked";
  }
  ASSERT_EQ(stroked_colour.size(), 299u);
  for (size_t segment = 0; segment < stroked_colour.size(); ++segment) {
    EXPECT_EQ(stroked_colour[segment], segment < 149 ? first_colour : second_colour) << segment;
  }
}

// 5000 points take two blocks of the store; x against the point number must run on to the
// last point instead of starting again at the second block.
TEST(ParametricGraph, PointNumberRunsOnThroughTheSet) {
  std::vector<std::vector<double>> rows;
  rows.reserve(5000);
  for (int i = 0; i < 5000; ++i) rows.push_back({7.25, 5.5});  // not two integers: no header line
  GraphFixture graph = xy_graph({"RUN"});
  graph.graph_type = GRAPH_PARAMETRIC;
  graph.axes[2].minimum = 0;
  graph.axes[2].maximum = 5000;
  PlotRun run(display_of(graph), {{"RUN.DAT", data_rows(rows)}});
  ASSERT_TRUE(run.render());
  // The quarters take 0.45 of the square: x = 7.25 lies at 0.05 + 0.45 x 0.725, and point i at
  // y = -(0.45 i / 5000 + 0.05).
  const double nx = 0.05 + 0.45 * 0.725;
  auto [x, first_y] = device(nx, -0.05);
  auto [unused, last_y] = device(nx, -(0.45 * 4999 / 5000 + 0.05));
  int lowest = first_y;
  for (auto [px, py] : path_points(run.records)) {
    if (std::abs(px - x) <= 1) lowest = std::max(lowest, py);
  }
  EXPECT_NEAR(lowest, last_y, 1);
}

// Ten rows with the fifth missing, a filled circle on every third valid row: the line bridges
// the gap and the symbols stand on rows 0, 3 and 7. Without a line texture only the symbols show.
TEST(CurveSymbols, MissingRowsAreBridgedAndPassedOverInTheCount) {
  std::vector<std::vector<double>> rows;
  rows.reserve(10);
  for (int i = 0; i < 10; ++i) rows.push_back({double(i), i == 4 ? NAN : double(i)});
  for (int texture : {-1, 0}) {
    GraphFixture graph = xy_graph({"GAPS"});
    graph.curves[0].symbol_type = 6;
    graph.curves[0].symbol_spacing = 3;
    graph.curves[0].symbol_size = 0.01;
    graph.curves[0].curve_line_texture = static_cast<int16_t>(texture);
    PlotRun run(display_of(graph), {{"GAPS.DAT", data_rows(rows)}});
    ASSERT_TRUE(run.render());
    Points discs;
    for (const PlotRecord& r : run.records) {
      if (r.opcode == DISC) discs.emplace_back(r.arguments[0], r.arguments[1]);
    }
    Points want_discs;
    for (int row : {0, 3, 7}) want_discs.push_back(device(row / 10.0 - 0.5, row / 10.0 - 0.5));
    expect_near_points(discs, want_discs, 1, "symbols");

    if (texture == 0) {
      Points all_lines = path_points(run.records, LINETO);
      for (int row = 1; row < 10; ++row) {
        EXPECT_EQ(std::count(all_lines.begin(), all_lines.end(),
                             device(row / 10.0 - 0.5, row / 10.0 - 0.5)),
                  0)
            << row;
      }
    } else {
      auto [x0, y0] = device(-0.5, -0.5);
      Points line = path_points(routine_from(run.records, x0, y0), LINETO);
      Points want_line;
      for (int row : {1, 2, 3, 5, 6, 7, 8, 9})
        want_line.push_back(device(row / 10.0 - 0.5, row / 10.0 - 0.5));
      expect_near_points(line, want_line, 1, "line");
    }
  }
}

// The hidden-surface painter comes back to a curve at nearly every record: a curve prepared once
// keeps its colour levels and its file's path without reading or looking for either again.
TEST(CurvePreparation, ACurveIsPreparedOnceForItsGraph) {
  Pc pc{{{"WAVE.DAT", data_rows(diagonal(3))}, {"LEVELS.DAT", "0 4\r\n5 6\r\n"}}};
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(pc.directory());
  GraphFixture fixture = xy_graph({"WAVE", "GONE"});
  fixture.curves[0].colormap_file = "LEVELS";
  DisplayFile display = display_of(fixture);
  Renderer renderer;
  GraphState state = begin_graph_state(renderer, display.objects[0].graph);
  EXPECT_EQ(prepare_graph_curve(state, 0), 1);
  EXPECT_EQ(prepare_graph_curve(state, 1), -1);  // reported once
  std::filesystem::remove("WAVE.DAT");
  std::filesystem::remove("LEVELS.DAT");
  std::filesystem::current_path(before);
  EXPECT_EQ(prepare_graph_curve(state, 1), -1);
  EXPECT_EQ(prepare_graph_curve(state, 0), 1);
  EXPECT_TRUE(state.curve.has_levels);
  EXPECT_EQ(state.curve.levels.level_count, 2);
  EXPECT_EQ(state.curve.levels.level_colour[1], COLOUR_TABLE[6]);
  EXPECT_EQ(prepare_graph_curve(state, 2), 0);  // no such curve
}

// A period of 2 on an X axis from 0 to 4 is a quarter of the square... of its width 1: 0.5. The
// segment from x 1.5 to 2.5 crosses from the first period into the second: it is drawn on in the
// first period, then again from the window's left edge in the folded place.
TEST(EyeDiagram, ASegmentCrossingAPeriodIsDrawnInBoth) {
  GraphFixture graph = xy_graph({"BITS"});
  graph.graph_type = GRAPH_EYE;
  graph.axes[0].maximum = 4;
  DisplayFile display = display_of(graph);
  display.objects[0].graph.graph_text_1 = "2";
  PlotRun run(display, {{"BITS.DAT", data_rows({{1.5, 5.5}, {2.5, 5.5}})}});
  ASSERT_TRUE(run.render());
  const double y = 0.05;  // 5.5 on 0..10
  auto [x0, y0] = device(-0.125, y);
  std::vector<PlotRecord> curve = routine_from(run.records, x0, y0);
  Points want = {device(-0.125, y), device(0.125, y), device(-0.5, y), device(-0.375, y)};
  expect_near_points(path_points(curve), want, 1, "eye");
  std::vector<int> ops;
  for (const PlotRecord& r : curve) {
    if (r.opcode == MOVETO || r.opcode == LINETO || r.opcode == STROKE) ops.push_back(r.opcode);
  }
  EXPECT_EQ(ops, (std::vector<int>{MOVETO, LINETO, STROKE, MOVETO, LINETO, STROKE}));
}

// A filled curve of 400 points is closed every 146 segments so that a piece with its two base
// points stays within the screen path; each piece is filled once and its outline stroked, and
// the next piece goes on from the last point of the one before.
TEST(CurveFill, LongFillsAreClosedInPiecesThatShareTheirEdges) {
  std::vector<std::vector<double>> rows = diagonal(400);
  GraphFixture graph = xy_graph({"AREA"});
  graph.curves[0].area_fill = 1;  // down to the window's bottom
  graph.curves[0].secondary_colour = 9;
  PlotRun run(display_of(graph), {{"AREA.DAT", data_rows(rows)}});
  ASSERT_TRUE(run.render());
  auto [x0, y0] = device(-0.5, -0.5);
  std::vector<PlotRecord> curve = routine_from(run.records, x0, y0);
  int fills = 0;
  int strokes = 0;
  std::vector<std::pair<int, int>> piece_starts;
  for (const PlotRecord& r : curve) {
    fills += r.opcode == 4;
    strokes += r.opcode == STROKE;
    if (r.opcode == MOVETO) piece_starts.emplace_back(r.arguments[0], r.arguments[1]);
  }
  EXPECT_EQ(fills, 3);
  EXPECT_EQ(strokes, 3);
  ASSERT_EQ(piece_starts.size(), 3u);
  auto point_of_row = [](int row) { return device(row / 399.0 - 0.5, row / 399.0 - 0.5); };
  EXPECT_NEAR(piece_starts[1].first, point_of_row(146).first, 1);
  EXPECT_NEAR(piece_starts[2].first, point_of_row(292).first, 1);
  run.save("filled_diagonal");
}

// Vector lines of size 0.05: every vector is as long on the page whatever its magnitude, in its
// own direction, and one that crosses the border is cut there.
TEST(VectorField, VectorsHaveOneLengthAndAreCutAtTheBorder) {
  GraphFixture graph = xy_graph({"FLOW"});
  graph.curves[0].symbol_type = 16;
  graph.curves[0].symbol_size = 0.05;
  PlotRun run(display_of(graph),
              {{"FLOW.DAT", data_rows({{2.5, 5.5, 1, 0}, {6.5, 5.5, 0, -10}, {9.8, 5.5, 3, 0}})}});
  ASSERT_TRUE(run.render());
  const double y = 0.05;
  Points want = {device(-0.25, y), device(-0.2, y),         // right, magnitude 1
                 device(0.15, y),  device(0.15, y - 0.05),  // down, magnitude 10
                 device(0.48, y),  device(0.5, y)};         // cut at the right border
  auto [x0, y0] = want[0];
  expect_near_points(path_points(routine_from(run.records, x0, y0)), want, 1, "vectors");
}

// Two contour curves on the same ring both want their label on its first segment; the second
// finds that place taken and goes further round. A curve of symbol size 0 has no label.
TEST(ContourLabels, LabelsOfTwoCurvesDoNotShareAPlace) {
  std::vector<std::vector<double>> ring;
  for (int i = 0; i <= 40; ++i) {
    double a = 0.1 + i * 2 * M_PI / 40;
    ring.push_back({5 + 3 * std::cos(a), 5 + 3 * std::sin(a), 10});
  }
  constexpr int LABEL_COLOUR = 13;
  for (double size : {0.01, 0.0}) {
    GraphFixture graph = xy_graph({"RING", "RING"});
    graph.graph_type = GRAPH_TOPOGRAPH;
    graph.axes[2].number_colour = LABEL_COLOUR;
    for (CurveRecord& curve : graph.curves) curve.symbol_size = size;
    PlotRun run(display_of(graph), {{"RING.DAT", data_rows(ring)}});
    ASSERT_TRUE(run.render());
    // A label is a routine (from one begin record to the next) drawn in the label colour; its
    // first moveto is where its text starts.
    Points labels;
    bool in_label = false;
    std::optional<std::pair<int, int>> first_move;
    for (const PlotRecord& r : run.records) {
      if (r.opcode == 7) {
        if (in_label && first_move) labels.push_back(*first_move);
        in_label = false;
        first_move.reset();
      }
      if (r.opcode == COLOUR && r.arguments[0] == LABEL_COLOUR) in_label = true;
      if (r.opcode == MOVETO && !first_move) first_move = {r.arguments[0], r.arguments[1]};
    }
    if (size == 0) {
      EXPECT_TRUE(labels.empty());
      continue;
    }
    ASSERT_EQ(labels.size(), 2u);
    double apart =
        std::hypot(labels[0].first - labels[1].first, labels[0].second - labels[1].second);
    EXPECT_GT(apart, 300) << "labels at the same place";
    run.save("contour_labels");
  }
}

// A contour label runs along its segment from left to right on the page, whichever way the
// contour goes: its first digit stands left of its last.
TEST(ContourLabels, LabelsReadLeftToRightWhicheverWayTheContourRuns) {
  struct Case {
    const char* way;
    std::vector<std::vector<double>> rows;
  };
  const Case cases[] = {
      {"right and down", {{3, 6, 40}, {7, 4, 40}}},
      {"left and up", {{7, 4, 40}, {3, 6, 40}}},
      {"left and down", {{7, 6, 40}, {3, 4, 40}}},
      {"right and up", {{3, 4, 40}, {7, 6, 40}}},
      {"steeply left and down", {{5.2, 7, 40}, {4.8, 3, 40}}},
  };
  constexpr int LABEL_COLOUR = 13;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    GraphFixture graph = xy_graph({"LINE"});
    graph.graph_type = GRAPH_TOPOGRAPH;
    graph.axes[2].number_colour = LABEL_COLOUR;
    graph.curves[0].symbol_size = 0.01;
    graph.curves[0].secondary_colour = graph.curves[0].primary_colour + 1;
    PlotRun run(display_of(graph), {{"LINE.DAT", data_rows(c.rows)}});
    ASSERT_TRUE(run.render());
    // Each glyph of the label is drawn between a save and a restore of the pen.
    std::vector<double> glyph_x;
    bool in_label = false;
    Points glyph;
    for (const PlotRecord& r : run.records) {
      if (r.opcode == PLOT_BEGIN) in_label = false;
      if (r.opcode == COLOUR && r.arguments[0] == LABEL_COLOUR) in_label = true;
      if (!in_label) continue;
      if (r.opcode == MOVETO || r.opcode == LINETO)
        glyph.emplace_back(r.arguments[0], r.arguments[1]);
      if (r.opcode == PLOT_GRESTORE && !glyph.empty()) {
        double sum = 0;
        for (const auto& point : glyph) sum += point.first;
        glyph_x.push_back(sum / static_cast<double>(glyph.size()));
        glyph.clear();
      }
    }
    ASSERT_EQ(glyph_x.size(), 2u);  // the 4 and the 0
    EXPECT_LT(glyph_x[0], glyph_x[1]);
  }
}

// A 3-D curve of a surface graph, seen turned, without hidden-line removal: each of its marked
// points stands on an anchor line down to the back XY plane, in the curve's second colour.
TEST(SurfaceCurve, MarkedPointsStandOnAnchorLines) {
  std::vector<std::vector<double>> helix;
  for (int i = 0; i < 30; ++i) {
    double a = 0.05 + i * 0.3;
    helix.push_back({5 + 4 * std::cos(a), 5 + 4 * std::sin(a), 0.5 + i / 3.0});
  }
  GraphFixture graph = xy_graph({"HELIX/T"});
  graph.graph_type = GRAPH_SURFACE;
  graph.curves[0].symbol_type = 6;
  graph.curves[0].symbol_size = 0.008;
  graph.curves[0].symbol_spacing = 5;
  graph.curves[0].anchor_line = 3;  // to the XY plane
  graph.curves[0].secondary_colour = 12;
  DisplayFile display = display_of(graph);
  DisplayObject& object = display.objects[0];
  object.graph.header.type_option_1 = 0;  // no hidden-line removal
  // Tipped back 60 degrees about x: seen from above, the back XY plane at the bottom.
  double c = std::cos(M_PI / 3), s = std::sin(M_PI / 3);
  object.placement.matrix = {1, 0, 0, 0, c, s, 0, -s, c};
  object.placement.size_x = object.placement.size_y = object.placement.size_z = 12000;
  PlotRun run(display, {{"HELIX.DAT", data_rows(helix)}});
  ASSERT_TRUE(run.render());
  // Anchors: a colour-12 record, then a moveto, a lineto and a stroke.
  int anchors = 0;
  for (size_t i = 0; i + 3 < run.records.size(); ++i) {
    const std::vector<PlotRecord>& r = run.records;
    if (r[i].opcode == COLOUR && r[i].arguments[0] == 12 && r[i + 1].opcode == NEWPATH &&
        r[i + 2].opcode == MOVETO && r[i + 3].opcode == LINETO) {
      ++anchors;
    }
  }
  int discs = 0;
  for (const PlotRecord& r : run.records) discs += r.opcode == DISC;
  EXPECT_EQ(discs, 6);  // rows 0, 5, ..., 25
  EXPECT_EQ(anchors, discs);
  run.save("surface_curve_anchors");
}

// The fifteen symbols, each at a point of its own in a row: every one leaves its mark around
// its point, the open ones in their outline's colour only.
TEST(CurveSymbols, EverySymbolIsDrawnAtItsPoint) {
  std::vector<std::string> files;
  std::vector<PcFile> data;
  for (int k = 1; k <= 15; ++k) {
    std::string name = "S" + std::to_string(k);
    files.push_back(name);
    double x = 0.25 + (k - 1) % 5;
    const int grid_row = (k - 1) / 5;
    double y = 2.25 + 3 * grid_row;
    // Error bars read (x, low, y, high) or (low x, x, high x, y).
    std::vector<double> row = k == 14 ? std::vector<double>{x - 0.3, x, x + 0.3, y}
                                      : std::vector<double>{x, y - 0.3, y, y + 0.3};
    if (k != 13 && k != 14) row = {x, y, 1234567};
    data.push_back({name + ".DAT", data_rows({row})});
  }
  GraphFixture graph = xy_graph(files);
  for (int k = 1; k <= 15; ++k) {
    CurveRecord& curve = graph.curves[static_cast<size_t>(k - 1)];
    curve.symbol_type = static_cast<int16_t>(k);
    curve.symbol_size = 0.02;
    curve.primary_colour = 14;
  }
  PlotRun run(display_of(graph), data);
  ASSERT_TRUE(run.render());
  run.save("fifteen_symbols");
  // The page to the pixels of a 640-pixel view at zoom 1, nearly square pixels in mode 18.
  const double kx = 639.0 / 30000;
  const double ky = kx / (1.37 / (480.0 / 350));
  for (int k = 1; k <= 15; ++k) {
    double x = 0.25 + (k - 1) % 5;
    const int grid_row = (k - 1) / 5;
    double y = 2.25 + 3 * grid_row;
    int px = static_cast<int>(page_x(x / 10 - 0.5) * kx);
    int py = static_cast<int>(page_y(y / 10 - 0.5) * ky);
    int lit = 0;
    for (int dy = -8; dy <= 8; ++dy) {
      for (int dx = -8; dx <= 8; ++dx) lit += run.pc.pixel(px + dx, py + dy) == 14;
    }
    EXPECT_GT(lit, 6) << "symbol " << k;
  }
}

namespace {

// A sine with noise that runs past the top and bottom of the graph now and then, "%.6g" text as
// a measuring program writes it; with `gaps` every second row misses its y (and the sine runs
// ahead, so that the two lines do not hide each other).
std::string noisy_rows(int rows, bool gaps) {
  std::string text;
  uint32_t seed = 12345;
  for (int i = 0; i < rows; ++i) {
    seed = seed * 1664525u + 1013904223u;
    double noise = (static_cast<double>(seed >> 8) / (1u << 24) - 0.5) * 3.0;
    char line[64];
    double x = 10.0 * (i + 0.5) / rows;
    if (gaps && i % 2 == 1) {
      std::snprintf(line, sizeof line, "%.6g NaN\r\n", x);
    } else {
      std::snprintf(line, sizeof line, "%.6g %.6g\r\n", x,
                    5 + 4 * std::sin(i * 0.0003 + (gaps ? 2.0 : 0.0)) + noise);
    }
    text += line;
  }
  return text;
}

// FNV-1a, 64 bits.
uint64_t digest(std::string_view bytes) {
  uint64_t hash = 14695981039346656037u;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211u;
  return hash;
}

std::string screen_bytes(const Pc& pc) {
  std::string screen;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) screen += static_cast<char>(pc.pixel(x, y));
  }
  return screen;
}

}  // namespace

// Long lines cross many blocks and screen paths, leave the graph and come back, and skip missing
// rows. Their plot file and picture are held to the digests of a build known to draw them right
// (looked at in long_noisy_lines.png), so that a change to the speed of the curve path cannot
// move a single byte or pixel unnoticed. After a deliberate change to what is drawn, look at the
// picture again before taking the new digests.
TEST(CurvePieces, LongNoisyLinesDrawByteForByteAsBefore) {
  GraphFixture graph = xy_graph({"NOISE", "GAPS"});
  graph.curves[1].primary_colour = 12;
  std::vector<PcFile> files{{"NOISE.DAT", noisy_rows(100000, false)},
                            {"GAPS.DAT", noisy_rows(100000, true)}};
  PlotRun run(display_of(graph), files);
  ASSERT_TRUE(run.render());
  run.save("long_noisy_lines");
  std::optional<std::string> plot = run.pc.read_file("PLOT.PLT");
  ASSERT_TRUE(plot.has_value());
  EXPECT_EQ(plot->size(), 808202u);
  EXPECT_EQ(digest(*plot), 10961213311947296404u);
  EXPECT_EQ(digest(screen_bytes(run.pc)), 13631418293034801424u);
  // Without plot output the screen is the same.
  PlotRun unplotted(display_of(graph), files, 18, false);
  ASSERT_TRUE(unplotted.render());
  EXPECT_EQ(screen_bytes(unplotted.pc), screen_bytes(run.pc));
}
