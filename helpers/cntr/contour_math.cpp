// Level lines by marching squares; segments meet on shared cell edges, which join them.
#include "helpers/cntr/contour_math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

struct Segment {
  int64_t edge[2];
  Point3 point[2];
  bool used = false;
};

struct Node {
  size_t i;
  size_t j;
};

}  // namespace

std::vector<double> contour_levels(double minimum, double maximum, int count) {
  std::vector<double> levels;
  if (count == 1) return {(minimum + maximum) / 2};
  levels.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int k = 0; k < count; ++k) levels.push_back(minimum + (maximum - minimum) * k / (count - 1));
  return levels;
}

ZRange z_range(const Grid& grid) {
  ZRange range;
  for (const std::vector<double>& row : grid.z)
    for (double z : row) {
      if (!std::isfinite(z)) continue;
      if (!range.found || z < range.minimum) range.minimum = z;
      if (!range.found || z > range.maximum) range.maximum = z;
      range.found = true;
    }
  return range;
}

std::vector<Polyline> level_lines(const Grid& grid, const std::vector<std::vector<double>>& field,
                                  double level) {
  const size_t nx = grid.x.size(), ny = grid.y.size();
  auto value = [&](Node n) { return field[n.i][n.j]; };
  auto present = [&](Node n) {
    return std::isfinite(field[n.i][n.j]) && std::isfinite(grid.z[n.i][n.j]);
  };
  // Edges along x carry even ids, edges along y odd ones, keyed by their lower node.
  auto edge_id = [&](Node a, bool along_x) {
    return static_cast<int64_t>(a.i * ny + a.j) * 2 + (along_x ? 0 : 1);
  };
  auto crossing = [&](Node a, Node b) {
    double t = (level - value(a)) / (value(b) - value(a));
    return Point3{grid.x[a.i] + t * (grid.x[b.i] - grid.x[a.i]),
                  grid.y[a.j] + t * (grid.y[b.j] - grid.y[a.j]),
                  grid.z[a.i][a.j] + t * (grid.z[b.i][b.j] - grid.z[a.i][a.j])};
  };
  std::vector<Segment> segments;
  for (size_t i = 0; i + 1 < nx; ++i) {
    for (size_t j = 0; j + 1 < ny; ++j) {
      Node c[4] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
      bool complete = true;
      for (Node n : c) complete = complete && present(n);
      if (!complete) continue;
      bool above[4];
      for (int k = 0; k < 4; ++k) above[k] = value(c[k]) >= level;
      // Cell edges: 0 c0-c1, 1 c1-c2, 2 c3-c2, 3 c0-c3.
      const Node ends[4][2] = {{c[0], c[1]}, {c[1], c[2]}, {c[3], c[2]}, {c[0], c[3]}};
      const bool along_x[4] = {true, false, true, false};
      constexpr int CORNERS[4][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}};
      int cut[4], cuts = 0;
      for (int e = 0; e < 4; ++e)
        if (above[CORNERS[e][0]] != above[CORNERS[e][1]]) cut[cuts++] = e;
      auto add = [&](int e0, int e1) {
        Segment s;
        s.edge[0] = edge_id(ends[e0][0], along_x[e0]);
        s.edge[1] = edge_id(ends[e1][0], along_x[e1]);
        s.point[0] = crossing(ends[e0][0], ends[e0][1]);
        s.point[1] = crossing(ends[e1][0], ends[e1][1]);
        segments.push_back(s);
      };
      if (cuts == 2) {
        add(cut[0], cut[1]);
      } else if (cuts == 4) {
        // A saddle: the mean of the corners tells which corners the high ground joins.
        double centre = (value(c[0]) + value(c[1]) + value(c[2]) + value(c[3])) / 4;
        bool joins_0_2 = (centre >= level) == above[0];
        if (joins_0_2) {
          add(0, 1);
          add(2, 3);
        } else {
          add(0, 3);
          add(1, 2);
        }
      }
    }
  }
  std::unordered_multimap<int64_t, size_t> at_edge;
  for (size_t s = 0; s < segments.size(); ++s) {
    at_edge.emplace(segments[s].edge[0], s);
    at_edge.emplace(segments[s].edge[1], s);
  }
  auto other_segment = [&](int64_t edge, size_t from) -> int64_t {
    auto [begin, end] = at_edge.equal_range(edge);
    for (auto it = begin; it != end; ++it)
      if (it->second != from && !segments[it->second].used) return static_cast<int64_t>(it->second);
    return -1;
  };
  // Walks on from segment s, entered at its end `entry`, appending each far point.
  auto walk = [&](size_t s, int entry, Polyline& line) {
    for (;;) {
      Segment& segment = segments[s];
      segment.used = true;
      int exit = 1 - entry;
      line.push_back(segment.point[exit]);
      int64_t next = other_segment(segment.edge[exit], s);
      if (next < 0) return;
      s = static_cast<size_t>(next);
      entry = segments[s].edge[0] == segment.edge[exit] ? 0 : 1;
    }
  };
  std::vector<Polyline> lines;
  // Open lines start at an edge only one segment touches, closed ones anywhere.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t s = 0; s < segments.size(); ++s) {
      if (segments[s].used) continue;
      for (int end = 0; end < 2; ++end) {
        if (segments[s].used) break;
        bool open_end = at_edge.count(segments[s].edge[end]) == 1;
        if (pass == 0 && !open_end) continue;
        Polyline line{segments[s].point[end]};
        walk(s, end, line);
        lines.push_back(std::move(line));
      }
    }
  }
  return lines;
}
