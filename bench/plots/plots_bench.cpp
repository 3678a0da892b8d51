// The renderer as a user meets it: MVIMAGE.PGM started on a request that draws one x-y graph of
// a noisy line, without a window and without plot output, timed from start to end with its peak
// memory (the best of three runs). Beside each size, the same file drawn by gnuplot into a 640 x
// 480 picture (only when gnuplot is installed; it serves as a stopwatch, nothing more).
//
//   plots_bench BUILD-DIR [--keep]     (--keep leaves the scratch folders for a profiler)
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/support/timed_run.h"
#include "core/display/display_io.h"
#include "core/files/render_request.h"

namespace fs = std::filesystem;

namespace {

using Run = TimedRun;

// A sine with noise, one row a line, CR LF ended; with `gaps`, every second row misses its y.
bool write_noisy_line(const fs::path& path, int rows, bool gaps) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937 random(12345);
  std::normal_distribution<double> noise(0.0, 0.1);
  char line[64];
  for (int i = 0; i < rows; ++i) {
    double x = i + 0.5;  // never two integers on the first line: no header
    if (gaps && i % 2 == 1) {
      std::snprintf(line, sizeof line, "%.6g NaN\r\n", x);
    } else {
      std::snprintf(line, sizeof line, "%.6g %.6g\r\n", x, std::sin(i * 0.001) + noise(random));
    }
    out << line;
  }
  return static_cast<bool>(out.flush());
}

DisplayFile line_display(int rows) {
  DisplayObject object;
  object.kind = OBJECT_GRAPH;
  object.placement.origin_x = 15000;
  object.placement.origin_y = 11250;
  object.graph.header.graph_type = GRAPH_XY;
  object.graph.axes[0].minimum = 0;
  object.graph.axes[0].maximum = rows;
  object.graph.axes[0].major_step = rows / 5.0;
  object.graph.axes[0].minor_step = rows / 10.0;
  object.graph.axes[1].minimum = -2;
  object.graph.axes[1].maximum = 2;
  object.graph.axes[1].major_step = 1;
  object.graph.axes[1].minor_step = 0.5;
  CurveRecord curve;
  curve.data_spec = "NOISE";
  curve.legend_text = "Noise";
  object.graph.curves.push_back(curve);
  DisplayFile display;
  display.objects.push_back(object);
  return display;
}

Run run_gnuplot(const fs::path& directory) {
  return run_program(directory, {"gnuplot", "-e",
                                 "set terminal png size 640,480; set output '/dev/null'; "
                                 "plot 'NOISE.DAT' with lines"});
}

}  // namespace

int main(int argc, char** argv) {
  RendererBench bench;
  if (!start_renderer_bench(argc, argv, "plots", bench)) return 1;
  print_bench_header(bench, 22, "x-y line");
  int status = 0;
  for (int rows : {1000, 100000, 1000000}) {
    for (bool gaps : {false, true}) {
      if (gaps && rows != 1000000) continue;
      fs::path directory = bench.scratch / (std::to_string(rows) + (gaps ? "g" : ""));
      if (!prepare_render_folder(directory, line_display(rows)) ||
          !write_noisy_line(directory / "NOISE.DAT", rows, gaps)) {
        std::printf("Cannot write the files in %s\n", directory.c_str());
        return 1;
      }
      Run ours = best_of_runs([&] {
        return run_program(directory, {bench.renderer.string(), "MVTEMP.000"});
      });
      std::string label = std::to_string(rows) + (gaps ? " rows, half missing" : " rows");
      if (!ours.ok) {
        std::printf("%-22s the renderer failed\n", label.c_str());
        status = 1;
        continue;
      }
      std::printf("%-22s %10.3f %10.1f", label.c_str(), ours.seconds, ours.peak_mib);
      if (bench.with_gnuplot && !gaps) {
        Run theirs = best_of_runs([&] { return run_gnuplot(directory); });
        if (theirs.ok) std::printf(" %12.3f %8.2f", theirs.seconds, ours.seconds / theirs.seconds);
      }
      std::printf("\n");
    }
  }
  finish_renderer_bench(bench);
  return status;
}
