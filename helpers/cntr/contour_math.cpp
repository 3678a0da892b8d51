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
  levels.reserve(static_cast<size_t>(std::max(count, 0)));
  // The ends are left out: at the lowest and the highest value of a surface there is no line
  // to draw, only a point.
  for (int k = 1; k <= count; ++k)
    levels.push_back(minimum + (maximum - minimum) * k / (count + 1));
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

namespace {

// The field at one level: what a cell needs to find where the level crosses its edges.
struct LevelField {
  const Grid& grid;
  const std::vector<std::vector<double>>& field;
  double level;

  double value(Node n) const { return field[n.i][n.j]; }
  bool present(Node n) const {
    return std::isfinite(field[n.i][n.j]) && std::isfinite(grid.z[n.i][n.j]);
  }
  // Edges along x carry even ids, edges along y odd ones, keyed by their lower node.
  int64_t edge_id(Node a, bool along_x) const {
    return static_cast<int64_t>(a.i * grid.y.size() + a.j) * 2 + (along_x ? 0 : 1);
  }
  Point3 crossing(Node a, Node b) const {
    double t = (level - value(a)) / (value(b) - value(a));
    return Point3{grid.x[a.i] + t * (grid.x[b.i] - grid.x[a.i]),
                  grid.y[a.j] + t * (grid.y[b.j] - grid.y[a.j]),
                  grid.z[a.i][a.j] + t * (grid.z[b.i][b.j] - grid.z[a.i][a.j])};
  }
};

// Adds the segments of the cell whose lowest node is (i, j): none, one, or two at a saddle.
void add_cell_segments(const LevelField& f, size_t i, size_t j, std::vector<Segment>& segments) {
  const Node c[4] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
  for (Node n : c)
    if (!f.present(n)) return;
  bool above[4];
  for (int k = 0; k < 4; ++k) above[k] = f.value(c[k]) >= f.level;
  // Cell edges: 0 c0-c1, 1 c1-c2, 2 c3-c2, 3 c0-c3.
  const Node ends[4][2] = {{c[0], c[1]}, {c[1], c[2]}, {c[3], c[2]}, {c[0], c[3]}};
  const bool along_x[4] = {true, false, true, false};
  constexpr int CORNERS[4][2] = {{0, 1}, {1, 2}, {3, 2}, {0, 3}};
  int cut[4], cuts = 0;
  for (int e = 0; e < 4; ++e)
    if (above[CORNERS[e][0]] != above[CORNERS[e][1]]) cut[cuts++] = e;
  auto add = [&](int e0, int e1) {
    Segment s;
    s.edge[0] = f.edge_id(ends[e0][0], along_x[e0]);
    s.edge[1] = f.edge_id(ends[e1][0], along_x[e1]);
    s.point[0] = f.crossing(ends[e0][0], ends[e0][1]);
    s.point[1] = f.crossing(ends[e1][0], ends[e1][1]);
    segments.push_back(s);
  };
  if (cuts == 2) {
    add(cut[0], cut[1]);
  } else if (cuts == 4) {
    // A saddle: the mean of the corners tells which corners the high ground joins.
    double centre = (f.value(c[0]) + f.value(c[1]) + f.value(c[2]) + f.value(c[3])) / 4;
    bool joins_0_2 = (centre >= f.level) == above[0];
    if (joins_0_2) {
      add(0, 1);
      add(2, 3);
    } else {
      add(0, 3);
      add(1, 2);
    }
  }
}

std::vector<Segment> cell_segments(const LevelField& f) {
  const size_t nx = f.grid.x.size(), ny = f.grid.y.size();
  std::vector<Segment> segments;
  for (size_t i = 0; i + 1 < nx; ++i)
    for (size_t j = 0; j + 1 < ny; ++j) add_cell_segments(f, i, j, segments);
  return segments;
}

// Joins cell segments that share an edge into polylines, using each segment once.
class SegmentJoiner {
 public:
  explicit SegmentJoiner(std::vector<Segment>& segments) : segments_(segments) {
    for (size_t s = 0; s < segments_.size(); ++s) {
      at_edge_.emplace(segments_[s].edge[0], s);
      at_edge_.emplace(segments_[s].edge[1], s);
    }
  }

  // Open lines start at an edge only one segment touches, closed ones anywhere.
  std::vector<Polyline> lines() {
    std::vector<Polyline> lines;
    for (bool open_ends_only : {true, false}) {
      for (size_t s = 0; s < segments_.size(); ++s) {
        for (int end = 0; end < 2; ++end) {
          if (segments_[s].used) break;
          bool open_end = at_edge_.count(segments_[s].edge[end]) == 1;
          if (open_ends_only && !open_end) continue;
          Polyline line{segments_[s].point[end]};
          walk(s, end, line);
          lines.push_back(std::move(line));
        }
      }
    }
    return lines;
  }

 private:
  // An unused segment other than `from` on the edge, or -1.
  int64_t other_segment(int64_t edge, size_t from) const {
    auto [begin, end] = at_edge_.equal_range(edge);
    for (auto it = begin; it != end; ++it)
      if (it->second != from && !segments_[it->second].used) {
        return static_cast<int64_t>(it->second);
      }
    return -1;
  }

  // Walks on from segment s, entered at its end `entry`, appending each far point.
  void walk(size_t s, int entry, Polyline& line) {
    for (;;) {
      Segment& segment = segments_[s];
      segment.used = true;
      int exit = 1 - entry;
      line.push_back(segment.point[exit]);
      int64_t next = other_segment(segment.edge[exit], s);
      if (next < 0) return;
      s = static_cast<size_t>(next);
      entry = segments_[s].edge[0] == segment.edge[exit] ? 0 : 1;
    }
  }

  std::vector<Segment>& segments_;
  std::unordered_multimap<int64_t, size_t> at_edge_;
};

}  // namespace

std::vector<Polyline> level_lines(const Grid& grid, const std::vector<std::vector<double>>& field,
                                  double level) {
  std::vector<Segment> segments = cell_segments({grid, field, level});
  std::vector<Polyline> lines = SegmentJoiner(segments).lines();
  // Where the level only touches a node, its segments shrink to that point.
  std::erase_if(lines, [](const Polyline& line) {
    return std::ranges::all_of(
        line, [&line](const Point3& p) { return p.x == line.front().x && p.y == line.front().y; });
  });
  return lines;
}
