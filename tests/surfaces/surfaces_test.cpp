// Surface graphs as the renderer draws them: the painter's order of a mesh from every side, a
// large grid in strips, the choice between direct and sorted drawing, the hand-over to the depth
// sorter and what it leaves, globe curves and two-variable histograms, with pictures to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "core/data/curve_options.h"
#include "tests/surfaces/surface_fixture.h"

namespace {

constexpr int SURFACE_COLOUR = 12;

// Where cell (i, j) of an n x n node grid over 0..4 stands, and how near the viewer.
struct ExpectedCell {
  int i;
  int j;
  PagePoint centre;
  double depth;
};

std::vector<ExpectedCell> expected_cells(const Projection& projection, int nodes, double z) {
  std::vector<ExpectedCell> cells;
  double step = 1.0 / (nodes - 1);
  for (int i = 0; i + 1 < nodes; ++i) {
    for (int j = 0; j + 1 < nodes; ++j) {
      Vec3 centre{(i + 0.5) * step - 0.5, (j + 0.5) * step - 0.5, z};
      Projected p = project_3d(projection, centre);
      cells.push_back({i, j, p.page, p.depth});
    }
  }
  return cells;
}

// Each painted cell matched to the expected cell whose centre is nearest; -1 when none is
// within a quarter of a cell.
std::vector<int> match_cells(const std::vector<PaintedCell>& painted,
                             const std::vector<ExpectedCell>& expected, double tolerance) {
  // Buckets of expected centres, so that large grids are matched quickly.
  std::map<std::pair<long, long>, std::vector<int>> buckets;
  auto key = [tolerance](PagePoint p) {
    return std::pair<long, long>{std::lround(p.x / tolerance), std::lround(p.y / tolerance)};
  };
  for (size_t k = 0; k < expected.size(); ++k) {
    buckets[key(expected[k].centre)].push_back(static_cast<int>(k));
  }
  std::vector<int> matched;
  for (const PaintedCell& cell : painted) {
    auto [bx, by] = key(cell.centre);
    int best = -1;
    double best_distance = tolerance;
    for (long dx = -1; dx <= 1; ++dx) {
      for (long dy = -1; dy <= 1; ++dy) {
        auto found = buckets.find({bx + dx, by + dy});
        if (found == buckets.end()) continue;
        for (int k : found->second) {
          double d = std::hypot(expected[static_cast<size_t>(k)].centre.x - cell.centre.x,
                                expected[static_cast<size_t>(k)].centre.y - cell.centre.y);
          if (d < best_distance) {
            best = k;
            best_distance = d;
          }
        }
      }
    }
    matched.push_back(best);
  }
  return matched;
}

// Every cell painted once, and of two cells side by side the nearer painted later.
void expect_painters_order(const std::vector<PaintedCell>& painted,
                           const std::vector<ExpectedCell>& expected, int nodes, double tolerance,
                           const std::string& label) {
  std::vector<int> matched = match_cells(painted, expected, tolerance);
  std::vector<long> painted_at(expected.size(), -1);
  for (size_t k = 0; k < matched.size(); ++k) {
    ASSERT_GE(matched[k], 0) << label << ": painted cell " << k << " is no cell of the grid";
    long& at = painted_at[static_cast<size_t>(matched[k])];
    ASSERT_EQ(at, -1) << label << ": a cell painted twice";
    at = static_cast<long>(k);
  }
  int cells = nodes - 1;
  int wrong = 0;
  for (size_t k = 0; k < expected.size(); ++k) {
    ASSERT_GE(painted_at[k], 0) << label << ": cell " << expected[k].i << ", " << expected[k].j
                                << " was not painted";
    for (int step : {1, cells}) {
      size_t n = k + static_cast<size_t>(step);
      if (n >= expected.size() || (step == 1 && expected[n].i != expected[k].i)) continue;
      bool k_nearer = expected[k].depth > expected[n].depth;
      if (k_nearer != (painted_at[k] > painted_at[n])) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << label << ": neighbours painted far over near";
}

double flat(double, double) { return 2; }

double hill_shape(double x, double y) {
  return 1 + 2.5 * std::exp(-((x - 2.5) * (x - 2.5) + (y - 1.5) * (y - 1.5)));
}

// The closed three-point paths of the plot file: the triangles the sorted path paints.
int painted_triangles(const std::vector<PlotRecord>& records) {
  int triangles = 0;
  for (size_t k = 0; k + 3 < records.size(); ++k) {
    triangles += records[k].opcode == 1 && records[k + 1].opcode == 2 &&
                 records[k + 2].opcode == 2 && records[k + 3].opcode == 18;
  }
  return triangles;
}

}  // namespace

// Turned through all four quadrants, and seen from above and from below, a mesh is painted from
// its far corner to its near one: of any two cells side by side the nearer covers the other.
TEST(SurfaceMesh, NearCellsCoverFarOnesFromEverySide) {
  for (double elevation : {35.0, -35.0}) {
    for (double azimuth : {30.0, 120.0, 210.0, 300.0}) {
      SurfaceGraph graph = surface_graph({"FLAT"});
      graph.azimuth = azimuth;
      graph.elevation = elevation;
      SurfaceRun run(graph, {{"FLAT.DAT", grid_file(7, 7, flat)}});
      // The same view of a hill, to look at: near cells cover far ones, the grid stays on the
      // back planes and every number reads the right way round.
      SurfaceGraph hill_graph = surface_graph({"HILL"});
      hill_graph.azimuth = azimuth;
      hill_graph.elevation = elevation;
      hill_graph.curves[0].area_fill = 1;  // a skirt down to the floor
      SurfaceRun hill(hill_graph, {{"HILL.DAT", grid_file(21, 21, hill_shape)}});
      ASSERT_TRUE(hill.render());
      hill.save("quadrant_" + std::to_string(int(azimuth)) + (elevation < 0 ? "_below" : ""));
      std::string label = "azimuth " + std::to_string(int(azimuth)) + " elevation " +
                          std::to_string(int(elevation));
      ASSERT_TRUE(run.render()) << label;
      EXPECT_FALSE(run.sorter_ran()) << label;
      std::vector<PaintedCell> cells = painted_cells(run.plot.records, SURFACE_COLOUR);
      EXPECT_EQ(cells.size(), 25u) << label;
      expect_painters_order(cells, expected_cells(projection_of_graph(graph), 6, 0.0), 6, 600,
                            label);
    }
  }
}

// A 300 x 300 grid does not fit one block and is drawn strip by strip: every cell is painted
// once, the strips meet without a seam or a gap, and the painter's order holds across them.
TEST(SurfaceMesh, LargeGridInStripsHasNoSeamFromAnyQuadrant) {
  std::string data = grid_file(301, 301, flat);
  for (double azimuth : {30.0, 120.0, 210.0, 300.0}) {
    SurfaceGraph graph = surface_graph({"BIG"});
    graph.azimuth = azimuth;
    SurfaceRun run(graph, {{"BIG.DAT", data}});
    std::string label = "azimuth " + std::to_string(int(azimuth));
    ASSERT_TRUE(run.render()) << label;
    std::vector<PaintedCell> cells = painted_cells(run.plot.records, SURFACE_COLOUR);
    EXPECT_EQ(cells.size(), 299u * 299u) << label;
    expect_painters_order(cells, expected_cells(projection_of_graph(graph), 300, 0.0), 300, 20,
                          label);
  }
}

namespace {

double bowl(double x, double y) { return 1 + 0.2 * ((x - 2) * (x - 2) + (y - 2) * (y - 2)); }

// x y z rows of a helix around the box's middle; row `missing` (if any) without its z.
std::string helix_rows(int rows, int missing = -1) {
  std::string text = "\\ Data format: Trajectory\r\n";
  for (int k = 0; k < rows; ++k) {
    double t = 6.0 * k / rows;
    text += std::to_string(2 + 1.5 * std::cos(t)) + " " + std::to_string(2 + 1.5 * std::sin(t)) +
            " " + (k == missing ? std::string("NaN") : std::to_string(0.5 + 0.5 * t)) + "\r\n";
  }
  return text;
}

std::vector<PcFile> path_files() {
  return {{"ONE.DAT", grid_file(6, 6, bowl)},
          {"TWO.DAT", grid_file(6, 6, bowl) + grid_file(5, 5, flat)},
          {"CURVE.DAT", helix_rows(20)}};
}

}  // namespace

// The sorter is started only where objects can hide one another, and whatever the path, no
// visibility file is left behind.
TEST(SurfacePath, TheSorterRunsOnlyWhereObjectsCanHideOneAnother) {
  struct Case {
    const char* what;
    bool hidden;
    bool complex;
    std::vector<std::string> specs;
    bool sorted;
  };
  const std::vector<Case> cases = {
      {"one surface", true, true, {"ONE"}, false},
      {"a surface and a curve", true, true, {"ONE", "CURVE"}, true},
      {"a file of two surfaces", true, true, {"TWO"}, true},
      {"the first set of two", true, true, {"TWO/1"}, false},
      {"curves only", true, true, {"CURVE", "CURVE"}, false},
      {"two surfaces, simple visibility", true, false, {"ONE", "ONE"}, false},
      {"a cylindrical surface", true, false, {"ONE/C"}, true},
      {"a spherical surface and a curve", true, true, {"ONE/S", "CURVE"}, true},
      {"no hidden lines", false, true, {"ONE/C", "CURVE", "TWO"}, false},
  };
  for (const Case& c : cases) {
    SurfaceGraph graph = surface_graph(c.specs);
    graph.hidden_lines = c.hidden;
    graph.complex_visibility = c.complex;
    SurfaceRun run(graph, path_files());
    ASSERT_TRUE(run.render()) << c.what;
    EXPECT_EQ(run.sorter_ran(), c.sorted) << c.what;
    EXPECT_TRUE(run.visibility_files_left().empty()) << c.what;
    if (c.sorted) {
      EXPECT_EQ(*run.plot.pc.read_file("SORTER.RAN"),
                "MVPSORT.PGM\nTRNGLZE1.MV\nTRNGLZE2.MV\nTRNGLZE3.MV\n")
          << c.what;
      // What the sorter left is painted: at least the first surface's two triangles a cell.
      EXPECT_GE(painted_triangles(run.plot.records), 2 * 4 * 4) << c.what;
    }
  }
}

// The visibility file holds two triangles a cell, each with its corners in ascending depth and
// the cell's diagonal left out of its edge mask, and a segment between every two present rows of
// a curve: a missing value is bridged.
TEST(SurfacePath, TheVisibilityFileHoldsCellsAndSegments) {
  SurfaceGraph graph = surface_graph({"ONE", "GAP"});
  graph.complex_visibility = true;
  std::vector<PcFile> files = path_files();
  files.push_back({"GAP.DAT", helix_rows(8, 5)});
  SurfaceRun run(graph, files);
  ASSERT_TRUE(run.render());
  std::vector<VisRecord> records = run.handed_to_sorter();
  int triangles = 0;
  std::vector<VisRecord> segments;
  for (const VisRecord& r : records) {
    if (r.kind == VIS_TRIANGLE) {
      ++triangles;
      EXPECT_EQ(r.curve, 0);
      EXPECT_LE(r.vertex[0].depth, r.vertex[1].depth);
      EXPECT_LE(r.vertex[1].depth, r.vertex[2].depth);
      EXPECT_TRUE(r.edge_mask == 3 || r.edge_mask == 5 || r.edge_mask == 6) << r.edge_mask;
    } else {
      ASSERT_EQ(r.kind, VIS_SEGMENT);
      EXPECT_EQ(r.curve, 1);
      EXPECT_LE(r.vertex[0].depth, r.vertex[1].depth);
      segments.push_back(r);
    }
  }
  EXPECT_EQ(triangles, 2 * 4 * 4);
  // Eight rows, the sixth without its z: six segments, one of them from row 4 to row 6.
  ASSERT_EQ(segments.size(), 6u);
  Projection projection = projection_of_graph(graph);
  auto row_page = [&](int k) {
    double t = 6.0 * k / 8;
    Vec3 p{(1.5 * std::cos(t)) / 4, (1.5 * std::sin(t)) / 4, (0.5 + 0.5 * t) / 4 - 0.5};
    return project_3d(projection, p).page;
  };
  PagePoint row4 = row_page(4), row6 = row_page(6);
  const VisRecord& bridge = segments[4];
  bool forward = std::hypot(bridge.vertex[0].x - row4.x, bridge.vertex[0].y - row4.y) < 2;
  PagePoint a = forward ? row4 : row6, b = forward ? row6 : row4;
  EXPECT_NEAR(bridge.vertex[0].x, a.x, 2);
  EXPECT_NEAR(bridge.vertex[0].y, a.y, 2);
  EXPECT_NEAR(bridge.vertex[1].x, b.x, 2);
  EXPECT_NEAR(bridge.vertex[1].y, b.y, 2);
}

// Esc while the sorted file is painted ends the graph and leaves no visibility file.
TEST(SurfacePath, EscapeLeavesNoVisibilityFile) {
  SurfaceGraph graph = surface_graph({"ONE", "CURVE"});
  graph.complex_visibility = true;
  SurfaceRun run(graph, path_files(), SORTER_PRESSES_ESCAPE);
  ASSERT_TRUE(run.render());
  EXPECT_TRUE(run.sorter_ran());
  EXPECT_TRUE(run.visibility_files_left().empty());
  EXPECT_EQ(painted_triangles(run.plot.records), 0);
}

// A disk that fills while the visibility file is written: the error stands, and nothing of the
// visibility files is left.
TEST(SurfacePath, AFullDiskIsReported) {
  SurfaceGraph graph = surface_graph({"BIGHILL", "CURVE"});
  graph.complex_visibility = true;
  std::vector<PcFile> files = path_files();
  files.push_back({"BIGHILL.DAT", grid_file(41, 41, hill_shape)});
  SurfaceRun run(graph, files);
  std::filesystem::create_symlink("/dev/full", run.plot.pc.path_of("TRNGLZE1.MV"));
  ASSERT_TRUE(run.render());
  EXPECT_TRUE(run.plot.pc.shows("Error writing to disk - disk full"));
  EXPECT_TRUE(run.visibility_files_left().empty());
}

// Records of curves the graph does not have, and words of no record kind, are passed over; the
// others are painted.
TEST(SurfacePath, RecordsOfUnknownCurvesArePassedOver) {
  SurfaceGraph graph = surface_graph({"ONE", "CURVE"});
  graph.complex_visibility = true;
  SurfaceRun run(graph, path_files(), SORTER_ADDS_FOREIGN);
  ASSERT_TRUE(run.render());
  EXPECT_EQ(painted_triangles(run.plot.records), 2 * 4 * 4);
  for (const PlotRecord& r : run.plot.records) {
    bool foreign_corner = r.opcode == 1 && r.arguments[0] == 100 && r.arguments[1] == 100;
    EXPECT_FALSE(foreign_corner);
  }
}

// A sorted file left from an earlier graph is removed before the sorter runs: when the sorter
// leaves none, the old picture is not painted, and since the sorter did start nothing is said.
TEST(SurfacePath, AStaleSortedFileIsNeverPainted) {
  std::string stale;
  VisRecord old =
      make_vis_triangle({0, 1000, 1000, 0}, {0, 29000, 1000, 0}, {0, 1000, 21000, 0}, 0, 0);
  append_vis_record(stale, old);
  append_vis_record(stale, VisRecord{});
  SurfaceGraph graph = surface_graph({"ONE", "CURVE"});
  graph.complex_visibility = true;
  std::vector<PcFile> files = path_files();
  files.push_back({"TRNGLZE3.MV", stale});
  SurfaceRun run(graph, files, SORTER_DOES_NOTHING);
  ASSERT_TRUE(run.render());
  EXPECT_TRUE(run.sorter_ran());
  EXPECT_FALSE(run.plot.pc.shows("MVPSORT")) << run.plot.pc.screen_text();
  EXPECT_TRUE(run.visibility_files_left().empty());
  for (const PlotRecord& r : run.plot.records) {
    bool stale_corner = r.opcode == 1 && r.arguments[0] == 1000 && r.arguments[1] == 1000;
    EXPECT_FALSE(stale_corner);
  }
}

namespace {

std::string trajectory(const std::vector<Vec3>& points) {
  std::string text = "\\ Data format: Trajectory\r\n";
  for (const Vec3& p : points) {
    text += std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + "\r\n";
  }
  return text;
}

// The two-point strokes drawn in `colour`, as (from, to) device points.
std::vector<std::array<PagePoint, 2>> strokes_in(const std::vector<PlotRecord>& records,
                                                 int colour) {
  std::vector<std::array<PagePoint, 2>> strokes;
  int current = -1;
  for (size_t k = 0; k + 2 < records.size(); ++k) {
    if (records[k].opcode == 12) current = records[k].arguments[0];
    if (current == colour && records[k].opcode == 1 && records[k + 1].opcode == 2 &&
        records[k + 2].opcode == 3) {
      strokes.push_back(
          {{{double(records[k].arguments[0]), double(records[k].arguments[1])},
            {double(records[k + 1].arguments[0]), double(records[k + 1].arguments[1])}}});
    }
  }
  return strokes;
}

}  // namespace

// On a globe a segment in front of the horizon is drawn whole, one that dips behind the globe
// is cut where it passes the horizon, one behind the globe but beside its outline stays seen,
// and one behind the globe is hidden. Symbols stand only where the curve is seen.
TEST(Globe, CurvesAreHiddenBehindTheSphere) {
  // Seen straight from above (no rotation): depth is z, the globe's radius half the box.
  const std::vector<std::vector<Vec3>> curves = {
      {{0, 0, 0.4}, {0.2, 0.1, 0.4}},      // in front
      {{0.1, 0, 0.4}, {0.2, 0, -0.4}},     // dips behind inside the outline
      {{0.6, 0, -0.1}, {0.6, 0.1, -0.1}},  // behind, beside the outline
      {{0, 0, -0.4}, {0.1, 0, -0.4}},      // behind the globe
  };
  std::vector<std::string> specs;
  std::vector<PcFile> files;
  for (size_t k = 0; k < curves.size(); ++k) {
    std::string name = "ARC" + std::to_string(k);
    specs.push_back(name + "/G");
    files.push_back({name + ".DAT", trajectory(curves[k])});
  }
  specs.push_back("DOTS/G");
  files.push_back({"DOTS.DAT", trajectory({{0, 0.2, 0.4}, {0.1, 0.1, -0.4}, {0.6, 0, -0.1}})});
  SurfaceGraph graph = surface_graph(specs);
  graph.azimuth = 0;
  graph.elevation = 90;
  for (AxisRecord& axis : graph.axes) axis.minimum = -0.5, axis.maximum = 0.5;
  graph.curves[4].symbol_type = 6;  // filled circles, no line
  graph.curves[4].curve_line_texture = 0;
  graph.curves[4].symbol_size = 0.02;
  SurfaceRun run(graph, files);
  ASSERT_TRUE(run.render());
  run.save("globe_curves");

  Projection projection = projection_of_graph(graph);
  auto page = [&](Vec3 p) { return project_3d(projection, p); };
  const int colours[] = {12, 10, 11, 14};
  auto expect_stroke = [&](int curve, PagePoint from, PagePoint to) {
    std::vector<std::array<PagePoint, 2>> s = strokes_in(run.plot.records, colours[curve]);
    ASSERT_EQ(s.size(), 1u) << "curve " << curve;
    EXPECT_NEAR(s[0][0].x, from.x, 2) << "curve " << curve;
    EXPECT_NEAR(s[0][0].y, from.y, 2) << "curve " << curve;
    EXPECT_NEAR(s[0][1].x, to.x, 2) << "curve " << curve;
    EXPECT_NEAR(s[0][1].y, to.y, 2) << "curve " << curve;
  };
  expect_stroke(0, page(curves[0][0]).page, page(curves[0][1]).page);
  // The tangent points of a sphere of radius r seen from d lie at depth r * r / d.
  double r = 0.5 * projection.size_x;
  double horizon = r * r / projection.perspective_distance;
  Projected front = page(curves[1][0]), behind = page(curves[1][1]);
  double t = (horizon - behind.depth) / (front.depth - behind.depth);
  expect_stroke(1, front.page,
                {behind.page.x + t * (front.page.x - behind.page.x),
                 behind.page.y + t * (front.page.y - behind.page.y)});
  expect_stroke(2, page(curves[2][0]).page, page(curves[2][1]).page);
  EXPECT_TRUE(strokes_in(run.plot.records, colours[3]).empty());
  int discs = 0;
  for (const PlotRecord& rec : run.plot.records) discs += rec.opcode == 6;
  EXPECT_EQ(discs, 2);
}

// A two-variable histogram whose axes span 300 bin widths is drawn with 100 bins a side, each
// a box of two upright faces and a top.
TEST(Histogram2D, AtMostAHundredBinsASide) {
  SurfaceGraph graph = surface_graph({"SAMPLES"});
  graph.graph_type = GRAPH_HISTO_2;
  for (AxisRecord& axis : graph.axes) axis.minimum = 0, axis.maximum = 300, axis.minor_step = 1;
  graph.axes[2].maximum = 5;
  std::string samples;
  for (int k = 0; k < 40; ++k) {
    samples +=
        std::to_string(150 + (k % 7) * 9) + " " + std::to_string(120 + (k % 5) * 11) + "\r\n";
  }
  SurfaceRun run(graph, {{"SAMPLES.DAT", samples}});
  ASSERT_TRUE(run.render());
  run.save("histogram_300_widths");
  EXPECT_EQ(painted_cells(run.plot.records, SURFACE_COLOUR).size(), 3u * 100u * 100u);
}

namespace {

int pixels_in(const Pc& pc, int colour) {
  int count = 0;
  for (int y = 0; y < 440; ++y) {
    for (int x = 0; x < 640; ++x) count += pc.pixel(x, y) == colour;
  }
  return count;
}

std::string vector_rows() {
  std::string text = "\\ Data format: Trajectory\r\n";
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      double x = 0.5 + i, y = 0.5 + j;
      text += std::to_string(x) + " " + std::to_string(y) + " 2 " + std::to_string(-(y - 2) * 0.3) +
              " " + std::to_string((x - 2) * 0.3) + " 0.4\r\n";
    }
  }
  return text;
}

}  // namespace

// The other kinds of 3-D drawing, each to look at: cylindrical and spherical surfaces, skirts
// with and without colour levels, 3-D curves with anchor lines, alone and lying on a surface,
// and 3-D vector fields.
TEST(SurfaceKinds, EachDraws) {
  struct Case {
    const char* name;
    std::vector<std::string> specs;
    std::function<void(SurfaceGraph&)> adjust;
  };
  auto centred = [](SurfaceGraph& g) {
    for (AxisRecord& axis : g.axes) axis.minimum = -2, axis.maximum = 2;
  };
  const std::vector<Case> cases = {
      {"cylindrical_surface", {"CONE/C"}, centred},
      {"spherical_surface", {"SPHERE/S"}, centred},
      {"skirt_down", {"HILL"}, [](SurfaceGraph& g) { g.curves[0].area_fill = 1; }},
      // Four strips: the curtain hangs from the grid's edges only, not from a strip's.
      {"skirt_down_in_strips", {"BIGHILL"}, [](SurfaceGraph& g) { g.curves[0].area_fill = 1; }},
      {"skirt_up_banded",
       {"HILL"},
       [](SurfaceGraph& g) {
         g.curves[0].area_fill = 4;
         g.curves[0].colormap_file = "LEVELS.DAT";
       }},
      {"skirt_to_zero_banded_filled",
       {"HILL"},
       [](SurfaceGraph& g) {
         g.curves[0].area_fill = 5;
         g.curves[0].colormap_file = "LEVELS.DAT";
         for (AxisRecord& axis : g.axes) axis.minimum = -1;
       }},
      {"curve_with_anchor_lines",
       {"CURVE"},
       [](SurfaceGraph& g) {
         g.curves[0].anchor_line = 3;
         g.curves[0].symbol_type = 6;
         g.curves[0].symbol_size = 0.01;
       }},
      {"curve_on_a_surface_sorted",
       {"CURVE", "HILL"},
       [](SurfaceGraph& g) {
         g.complex_visibility = true;
         g.curves[1].primary_colour = 10;
       }},
      {"vector_field",
       {"ARROWS"},
       [](SurfaceGraph& g) {
         g.curves[0].symbol_type = 17;
         g.curves[0].symbol_size = 0.15;
       }},
  };
  std::vector<PcFile> files = path_files();
  files.push_back({"CONE.DAT", grid_file_over(9, 25, 0, 1.8, 0, 360,
                                              [](double r, double) { return 1.5 - 1.2 * r; })});
  files.push_back(
      {"SPHERE.DAT", grid_file_over(25, 13, 0, 360, -90, 90, [](double, double) { return 1.5; })});
  files.push_back({"HILL.DAT", grid_file(21, 21, hill_shape)});
  files.push_back({"BIGHILL.DAT", grid_file(201, 201, hill_shape)});
  files.push_back({"LEVELS.DAT", "0 8\r\n1.5 2\r\n2 3\r\n2.5 4\r\n3 5\r\n"});
  files.push_back({"ARROWS.DAT", vector_rows()});
  for (const Case& c : cases) {
    SurfaceGraph graph = surface_graph(c.specs);
    c.adjust(graph);
    SurfaceRun run(graph, files);
    ASSERT_TRUE(run.render()) << c.name;
    run.save(c.name);
    // A sphere's cells show the side that its rows and columns turn away from the box's own
    // orientation: it is outlined in the secondary colour.
    int shown = pixels_in(run.plot.pc, SURFACE_COLOUR) + pixels_in(run.plot.pc, 8);
    EXPECT_GT(shown, 100) << c.name;
    EXPECT_TRUE(run.visibility_files_left().empty()) << c.name;
  }
}

// The values of symbol 15 on a 3-D curve stand on blanked boxes in their own frames: the first
// stroke of each value's text lies inside the box painted just before it.
TEST(SurfaceSymbols, EachValueStandsOnItsOwnBlankedBox) {
  SurfaceGraph graph = surface_graph({"CURVE"});
  graph.curves[0].symbol_type = SYMBOL_VALUE;
  graph.curves[0].symbol_size = 0.015;
  SurfaceRun run(graph, path_files());
  ASSERT_TRUE(run.render());
  run.save("value_symbols");
  std::vector<PlotPath> paths = plot_paths(run.plot.records);
  int boxes = 0;
  for (size_t i = 0; i + 1 < paths.size(); ++i) {
    const PlotPath& box = paths[i];
    if (!box.filled || box.colour != 0 || box.points.size() != 4) continue;
    const PlotPath& glyph = paths[i + 1];
    ASSERT_FALSE(glyph.filled);
    ++boxes;
    auto [x_low, x_high] =
        std::minmax({box.points[0].x, box.points[1].x, box.points[2].x, box.points[3].x});
    auto [y_low, y_high] =
        std::minmax({box.points[0].y, box.points[1].y, box.points[2].y, box.points[3].y});
    for (PagePoint p : glyph.points) {
      EXPECT_TRUE(p.x >= x_low && p.x <= x_high && p.y >= y_low && p.y <= y_high)
          << "value " << boxes << " at (" << p.x << ", " << p.y << ")";
    }
  }
  EXPECT_EQ(boxes, 20);
}

// A set that its file calls a surface is a grid in every graph, and is drawn as a mesh there too.
TEST(GridSets, AreMeshesInGraphsOtherThanSurfaces) {
  for (int type : {GRAPH_XY, GRAPH_POLAR, GRAPH_TOPOGRAPH}) {
    SurfaceGraph graph = surface_graph({"ONE"});
    graph.graph_type = type;
    graph.azimuth = 0;
    graph.elevation = 90;  // flat on the page, as these graphs stand
    SurfaceRun run(graph, path_files());
    ASSERT_TRUE(run.render()) << type;
    run.save("grid_in_graph_type_" + std::to_string(type));
    EXPECT_EQ(painted_cells(run.plot.records, SURFACE_COLOUR).size(), 4u * 4u) << type;
    EXPECT_FALSE(run.plot.pc.shows("rror")) << type << run.plot.pc.screen_text();
  }
}
