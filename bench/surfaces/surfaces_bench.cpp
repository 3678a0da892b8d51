// Surfaces as a user meets them: MVIMAGE.PGM started on a request that draws one surface graph
// with hidden lines, without a window and without plot output, timed from start to end with its
// peak memory (the best of three runs; the depth sorter it starts is counted in). The cases: one
// 300 x 300 ripple, painted cell by cell, and a 100 x 100 ripple cut by a tilted 100 x 100 plane,
// which goes through the sorter. Beside each, gnuplot drawing the same grids with hidden3d into
// a 640 x 480 picture (only when gnuplot is installed; it serves as a stopwatch).
//
//   surfaces_bench BUILD-DIR [--keep]     (--keep leaves the scratch folders for a profiler)
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/timed_run.h"
#include "core/display/display_io.h"
#include "core/files/render_request.h"

namespace fs = std::filesystem;

namespace {

using Run = TimedRun;

using Height = std::function<double(double x, double y)>;

double ripple(double x, double y) {
  double r = std::hypot(x, y);
  return r < 1e-9 ? 1.0 : std::sin(3 * r) / (3 * r);
}

double tilted_plane(double x, double) { return 0.08 * x; }

// An n x n grid over -3..3: row 0 holds the column coordinates behind a placeholder, each later
// row its coordinate and its heights. Ours starts with the layout comment and the header line;
// gnuplot reads the rest as a nonuniform matrix.
std::string grid_rows(int n, const Height& z) {
  std::string text;
  char cell[32];
  auto coordinate = [n](int k) { return -3.0 + 6.0 * k / (n - 1); };
  text += std::to_string(n);
  for (int j = 0; j < n; ++j) {
    std::snprintf(cell, sizeof cell, " %.6g", coordinate(j));
    text += cell;
  }
  text += "\r\n";
  for (int i = 0; i < n; ++i) {
    std::snprintf(cell, sizeof cell, "%.6g", coordinate(i));
    text += cell;
    for (int j = 0; j < n; ++j) {
      std::snprintf(cell, sizeof cell, " %.5g", z(coordinate(i), coordinate(j)));
      text += cell;
    }
    text += "\r\n";
  }
  return text;
}

std::string our_grid(int n, const Height& z) {
  return "\\ Data format: Surface\r\n" + std::to_string(n + 1) + " " + std::to_string(n + 1) +
         "\r\n" + grid_rows(n, z);
}

DisplayFile surface_display(const std::vector<std::string>& data_files) {
  DisplayObject object;
  object.kind = OBJECT_GRAPH;
  object.placement.origin_x = 15000;
  object.placement.origin_y = 11250;
  // Turned 30 degrees and tipped back 60, as a surface is usually looked at.
  object.placement.matrix = {0.866, 0.25, -0.433, -0.5, 0.433, -0.75, 0, 0.866, 0.5};
  object.graph.header.graph_type = GRAPH_SURFACE;
  object.graph.header.type_option_1 = 1;  // hidden lines
  object.graph.complex_visibility = 1;
  for (int axis = 0; axis < 3; ++axis) {
    AxisRecord& a = object.graph.axes[static_cast<size_t>(axis)];
    a.minimum = axis == 2 ? -0.5 : -3;
    a.maximum = axis == 2 ? 1 : 3;
    a.major_step = axis == 2 ? 0.5 : 1;
    a.minor_step = a.major_step / 2;
  }
  const int16_t colours[] = {11, 14};
  for (size_t i = 0; i < data_files.size(); ++i) {
    CurveRecord curve;
    curve.data_spec = data_files[i];
    curve.primary_colour = colours[i % 2];
    curve.secondary_colour = 9;
    object.graph.curves.push_back(curve);
  }
  object.graph.header.legend_style = 0;
  DisplayFile display;
  display.objects.push_back(object);
  return display;
}

struct Case {
  const char* label;
  int size;
  std::vector<Height> surfaces;
};

bool prepare_directory(const fs::path& directory, const Case& c) {
  std::vector<std::string> names;
  for (size_t k = 0; k < c.surfaces.size(); ++k) names.push_back("GRID" + std::to_string(k));
  if (!prepare_render_folder(directory, surface_display(names))) return false;
  for (size_t k = 0; k < c.surfaces.size(); ++k) {
    if (!write_text(directory / (names[k] + ".DAT"), our_grid(c.size, c.surfaces[k])) ||
        !write_text(directory / (names[k] + ".GNU"), grid_rows(c.size, c.surfaces[k]))) {
      return false;
    }
  }
  return true;
}

Run run_gnuplot(const fs::path& directory, const Case& c) {
  std::string plot =
      "set terminal png size 640,480; set output '/dev/null'; set hidden3d; "
      "set view 60,30; splot ";
  for (size_t k = 0; k < c.surfaces.size(); ++k) {
    if (k > 0) plot += ", ";
    plot += "'GRID" + std::to_string(k) + ".GNU' nonuniform matrix with lines notitle";
  }
  return run_program(directory, {"gnuplot", "-e", plot});
}

}  // namespace

int main(int argc, char** argv) {
  RendererBench bench;
  if (!start_renderer_bench(argc, argv, "surfaces", bench)) return 1;
  print_bench_header(bench, 30, "hidden lines");
  const std::vector<Case> cases = {
      {"300 x 300 surface", 300, {ripple}},
      {"two crossing 100 x 100, sorted", 100, {ripple, tilted_plane}},
  };
  int status = 0;
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    fs::path directory = bench.scratch / std::to_string(k);
    if (!prepare_directory(directory, c)) {
      std::printf("Cannot write the files in %s\n", directory.c_str());
      return 1;
    }
    Run ours = best_of_runs([&] {
      return run_program(directory, {bench.renderer.string(), "MVTEMP.000"});
    });
    if (!ours.ok) {
      std::printf("%-30s the renderer failed\n", c.label);
      status = 1;
      continue;
    }
    std::printf("%-30s %10.3f %10.1f", c.label, ours.seconds, ours.peak_mib);
    if (bench.with_gnuplot) {
      Run theirs = best_of_runs([&] { return run_gnuplot(directory, c); });
      if (theirs.ok) std::printf(" %12.3f %8.2f", theirs.seconds, ours.seconds / theirs.seconds);
    }
    std::printf("\n");
  }
  finish_renderer_bench(bench);
  return status;
}
