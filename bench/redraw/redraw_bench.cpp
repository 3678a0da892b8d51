// The Redraw round trip as a user meets it: GRAPH.PGM on the test driver's PC (no window) with
// a display loaded, the Redraw key pressed, and the time taken until the editor is idle in its
// menu again, the renderer having drawn the display and handed back. The median of 21 round
// trips, for two displays: three x-y curves of 1,000 points, and the sample XY.DCF as it stands
// in samples/. Beside them, the time gnuplot takes to start and draw one 1,000-point curve into
// a 640 x 480 picture (only when gnuplot is installed; it serves as a stopwatch, nothing more).
// The target is a ratio of at most 0.5.
//
//   redraw_bench BUILD-DIR [--png PATH]   (--png keeps the screen after the last round trip)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/timed_run.h"
#include "core/data/editor_data.h"
#include "core/display/display_io.h"
#include "tests/driver/pc.h"

namespace fs = std::filesystem;

namespace {

constexpr int POINTS = 1000;
constexpr int CURVES = 3;
constexpr int ROUND_TRIPS = 21;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Curve k: a damped sine of its own frequency, one row "x y" a point, written as the editor
// writes data values.
std::string curve_data(int k) {
  std::string text;
  for (int i = 0; i < POINTS; ++i) {
    const double x = 0.01 * i + 0.005;  // never two integers on the first line: no header
    const double y = std::exp(-x / 4) * std::sin((k + 1) * x);
    text += format_data_value(x) + " " + format_data_value(y) + "\r\n";
  }
  return text;
}

std::string curve_file(int k) { return "CURVE" + std::to_string(k + 1) + ".DAT"; }

DisplayFile curves_display() {
  DisplayObject graph;
  graph.kind = OBJECT_GRAPH;
  graph.placement.origin_x = 15000;
  graph.placement.origin_y = 12000;
  graph.placement.size_x = graph.placement.size_y = graph.placement.size_z = 17000;
  graph.graph.header.graph_type = GRAPH_XY;
  graph.graph.axes[1].orientation = 1;
  const double limits[2][2] = {{0, 10}, {-1, 1}};  // the curves' x and y ranges
  for (int axis = 0; axis < 2; ++axis) {
    AxisRecord& record = graph.graph.axes[axis];
    record.autoscale = 0;
    record.minimum = limits[axis][0];
    record.maximum = limits[axis][1];
    record.major_step = (limits[axis][1] - limits[axis][0]) / 5;
    record.minor_step = record.major_step / 4;
  }
  graph.graph.legend_placement.origin_x = 24000;
  graph.graph.legend_placement.origin_y = 5500;
  graph.graph.legend_placement.size_x = graph.graph.legend_placement.size_y = 14000;
  for (int k = 0; k < CURVES; ++k) {
    CurveRecord curve;
    curve.data_spec = curve_file(k).substr(0, curve_file(k).size() - 4);
    curve.primary_colour = static_cast<int16_t>(14 - k);
    curve.secondary_colour = curve.primary_colour;
    curve.symbol_size = 0.01;
    curve.legend_text = "Curve " + std::to_string(k + 1);
    graph.graph.curves.push_back(curve);
  }
  DisplayFile display;
  display.header.date_text = "Tue Dec 29, 2026";
  display.objects = {graph};
  return display;
}

std::vector<PcFile> curve_files() {
  std::vector<PcFile> files{{"CURVES.DCF", write_display(curves_display())}};
  for (int k = 0; k < CURVES; ++k) files.push_back({curve_file(k), curve_data(k)});
  return files;
}

// The sample display and the data files it draws, read from the source tree; empty when one of
// them cannot be read.
std::vector<PcFile> sample_files() {
  std::vector<PcFile> files;
  for (const char* name : {"XY.DCF", "WAVE.DAT", "ENVELOPE.DAT"}) {
    std::ifstream file(fs::path(SAMPLES_DIR) / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (!file) return {};
    files.push_back({name, bytes.str()});
  }
  return files;
}

// The median round trip in seconds of the display `name`; negative when the editor did not
// come back to its menu.
double redraw_round_trip(Pc& pc, const std::string& name) {
  pc.start("GRAPH.PGM", {"/vga"});
  pc.keys("fl").type(name).key(ENTER);
  if (!pc.running() || !pc.shows(name)) return -1;
  std::vector<double> times;
  for (int i = 0; i < ROUND_TRIPS; ++i) {
    const auto start = std::chrono::steady_clock::now();
    pc.keys("r");
    times.push_back(seconds_since(start));
    if (!pc.running() || !pc.shows("Select option")) return -1;
  }
  return median(times);
}

// gnuplot started and drawing the first curve's points into a 640 x 480 png; the median of a
// few runs, negative when it failed.
double gnuplot_seconds(const std::string& directory) {
  std::vector<double> times;
  for (int i = 0; i < 7; ++i) {
    const TimedRun run = run_program(directory, {"gnuplot", "-e",
                                                 "set terminal png size 640,480; set output "
                                                 "'GNUPLOT.PNG'; plot 'CURVE1.DAT' with lines"});
    if (!run.ok) return -1;
    times.push_back(run.seconds);
  }
  return median(times);
}

struct BenchRow {
  const char* label;
  std::string display;
  std::vector<PcFile> files;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s BUILD-DIR [--png PATH]\n", argv[0]);
    return 2;
  }
  const fs::path build = fs::absolute(argv[1]);
  setenv("MERIDOVA_HOME", (build / "home").c_str(), 1);
  setenv("MERIDOVA_TEST_SCRATCH", (build / "bench-scratch").c_str(), 1);
  const std::vector<PcFile> sample = sample_files();
  if (sample.empty()) {
    std::fprintf(stderr, "redraw_bench: cannot read the sample XY.DCF in %s\n", SAMPLES_DIR);
    return 1;
  }
  const BenchRow rows[] = {{"3 x-y curves of 1,000 points", "CURVES", curve_files()},
                           {"the sample XY.DCF", "XY", sample}};
  double theirs = -1;
  if (gnuplot_installed()) {
    const Pc stopwatch{curve_files()};
    theirs = gnuplot_seconds(stopwatch.directory());
  }
  std::printf("%-34s %10s %10s %8s\n", "Redraw, key to idle menu (median)", "editor s", "gnuplot s",
              "ratio");
  for (const BenchRow& row : rows) {
    Pc pc{row.files};
    const double ours = redraw_round_trip(pc, row.display);
    if (argc > 3 && std::string(argv[2]) == "--png") pc.save_png(argv[3]);
    if (ours < 0) {
      std::printf("%-34s the editor did not come back to its menu after Redraw\n", row.label);
      return 1;
    }
    std::printf("%-34s %10.4f", row.label, ours);
    if (theirs > 0) std::printf(" %10.4f %8.2f", theirs, ours / theirs);
    std::printf("\n");
  }
  return 0;
}
