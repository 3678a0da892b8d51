/*
 * Builds a display of one graph, runs the renderer on it in a scratch PC and turns the plot file
 * into records that tests can search. A fixture passes through display_of into a PlotRun, whose
 * constructor lays out the files; its records stay empty until render has run and found a plot
 * file. The graph's origin is shared with page_x and page_y, so expected points follow the graph
 * if it is moved.
 */
#include "tests/plots/plot_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "core/display/display_io.h"
#include "core/files/render_request.h"
#include "tests/support/renderer_run.h"

namespace fs = std::filesystem;

namespace {

constexpr double ORIGIN_X = 15000;
constexpr double ORIGIN_Y = 11250;

}  // namespace

GraphFixture xy_graph(std::vector<std::string> data_files) {
  GraphFixture graph;
  for (AxisRecord& axis : graph.axes) {
    axis.minimum = 0;
    axis.maximum = 10;
    axis.major_step = 2;
    axis.minor_step = 1;
  }
  for (size_t i = 0; i < data_files.size(); ++i) {
    CurveRecord curve;
    curve.data_spec = data_files[i];
    // Curves take colours 2, 3, 4 and so on in file order, which tells them apart in the records.
    curve.primary_colour = static_cast<int16_t>(2 + i);
    curve.curve_line_texture = -1;
    graph.curves.push_back(curve);
  }
  return graph;
}

DisplayFile display_of(const GraphFixture& fixture) {
  DisplayObject object;
  object.kind = OBJECT_GRAPH;
  object.placement.origin_x = ORIGIN_X;
  object.placement.origin_y = ORIGIN_Y;
  object.graph.header.graph_type = static_cast<int16_t>(fixture.graph_type);
  object.graph.header.legend_style = 0;  // no legend
  object.graph.axes = fixture.axes;
  object.graph.curves = fixture.curves;
  DisplayFile display;
  display.objects.push_back(object);
  return display;
}

std::string data_rows(const std::vector<std::vector<double>>& rows) {
  std::string text;
  for (const std::vector<double>& row : rows) {
    for (double v : row) {
      char cell[40];
      // Only NaN differs from itself; it is spelt out here because the text printf gives for it
      // varies between platforms.
      if (v != v) {
        std::snprintf(cell, sizeof cell, "NaN ");
      } else {
        std::snprintf(cell, sizeof cell, "%.10g ", v);
      }
      text += cell;
    }
    text += "\r\n";
  }
  return text;
}

namespace {

std::vector<PcFile> run_files(const DisplayFile& display, std::vector<PcFile> files, int mode,
                              bool plot_output) {
  RenderRequest request;
  request.view = {0, 0, 639, 439};
  request.message = {0, 450, 639, 479};
  request.display_work_file = "MV_WORK0";
  request.plot_output = plot_output ? 1 : 0;
  request.plot_file = plot_output ? "PLOT.PLT" : ".";
  request.output_name = "NONE";
  return renderer_files(std::move(files), request, write_display(display), mode);
}

}  // namespace

PlotRun::PlotRun(const DisplayFile& display, std::vector<PcFile> files, int mode, bool plot_output)
    : pc{run_files(display, std::move(files), mode, plot_output)} {
  put_graph_stand_in(pc, GRAPH_STAND_IN);
}

// True needs both a zero exit code and a GRAPH.RAN left on the PC. Without a plot file, records
// keep what they held before.
bool PlotRun::render() {
  pc.start("MVIMAGE.PGM", {"MVTEMP.000"});
  int code = pc.exit_code();
  EXPECT_EQ(code, 0) << pc.output();
  std::optional<std::string> plot = pc.read_file("PLOT.PLT");
  if (plot) records = parse_plot_records(*plot);
  return code == 0 && pc.read_file("GRAPH.RAN").has_value();
}

void PlotRun::save(const std::string& name) {
  fs::create_directories(PLOTS_SCREENSHOTS);
  EXPECT_TRUE(pc.save_png(std::string(PLOTS_SCREENSHOTS) + "/" + name + ".png"));
}

double page_x(double normalised_x) { return ORIGIN_X + DEFAULT_OBJECT_SIZE * normalised_x; }
// Page y grows downwards, so a positive normalised y lies above the origin and gives less than
// 11250.
double page_y(double normalised_y) { return ORIGIN_Y - DEFAULT_OBJECT_SIZE * normalised_y; }

std::vector<PlotRecord> routine_from(const std::vector<PlotRecord>& records, int x, int y) {
  // Starting at the end makes the result empty when no moveto matches both coordinates exactly;
  // callers with rounded points have to try the neighbouring ones.
  size_t start = records.size();
  for (size_t i = 0; i < records.size(); ++i) {
    const PlotRecord& r = records[i];
    if (r.opcode == 1 && r.arguments == std::vector<int>{x, y}) {
      start = i;
      break;
    }
  }
  std::vector<PlotRecord> routine;
  for (size_t i = start; i < records.size() && records[i].opcode != 7; ++i) {
    routine.push_back(records[i]);
  }
  return routine;
}
