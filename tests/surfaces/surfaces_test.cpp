// Surface graphs as the renderer draws them: the painter's order of a mesh from every side, a
// large grid in strips, the choice between direct and sorted drawing, the hand-over to the depth
// sorter and what it leaves, globe curves and two-variable histograms, with pictures to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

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
