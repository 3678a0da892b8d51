#include "tests/surfaces/surface_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "core/draw/plot_file.h"
#include "renderer/renderer.h"

namespace fs = std::filesystem;

namespace {

constexpr double ORIGIN_X = 15000;
constexpr double ORIGIN_Y = 11250;
constexpr double GRAPH_SIZE = 11000;

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", v);
  return text;
}

}  // namespace

SurfaceGraph surface_graph(const std::vector<std::string>& data_specs) {
  SurfaceGraph graph;
  for (AxisRecord& axis : graph.axes) {
    axis.minimum = 0;
    axis.maximum = 4;
    axis.major_step = 1;
    axis.minor_step = 0.5;
  }
  const int16_t colours[] = {12, 10, 11, 14, 13, 9};
  for (size_t i = 0; i < data_specs.size(); ++i) {
    CurveRecord curve;
    curve.data_spec = data_specs[i];
    curve.primary_colour = colours[i % 6];
    curve.secondary_colour = 8;
    curve.curve_line_texture = -1;
    graph.curves.push_back(curve);
  }
  return graph;
}

std::array<double, 9> view_matrix(double azimuth_degrees, double elevation_degrees) {
  double a = azimuth_degrees * std::numbers::pi / 180;
  double e = elevation_degrees * std::numbers::pi / 180;
  // The view before turning: x across, y away into the page, z up; tipped by e toward the viewer.
  Vec3 across{1, 0, 0};
  Vec3 away{0, std::sin(e), -std::cos(e)};
  Vec3 up{0, std::cos(e), std::sin(e)};
  Vec3 x_image{std::cos(a) * across.x + std::sin(a) * away.x,
               std::cos(a) * across.y + std::sin(a) * away.y,
               std::cos(a) * across.z + std::sin(a) * away.z};
  Vec3 y_image{-std::sin(a) * across.x + std::cos(a) * away.x,
               -std::sin(a) * across.y + std::cos(a) * away.y,
               -std::sin(a) * across.z + std::cos(a) * away.z};
  return {x_image.x, x_image.y, x_image.z, y_image.x, y_image.y, y_image.z, up.x, up.y, up.z};
}

DisplayFile display_of(const SurfaceGraph& graph) {
  DisplayObject object;
  object.kind = OBJECT_GRAPH;
  object.placement.origin_x = ORIGIN_X;
  object.placement.origin_y = ORIGIN_Y;
  object.placement.matrix = view_matrix(graph.azimuth, graph.elevation);
  // Small enough that the turned box and its numbers stay inside the view.
  object.placement.size_x = GRAPH_SIZE;
  object.placement.size_y = GRAPH_SIZE;
  object.placement.size_z = GRAPH_SIZE;
  object.graph.header.graph_type = static_cast<int16_t>(graph.graph_type);
  object.graph.header.legend_style = 0;
  object.graph.header.type_option_1 = graph.hidden_lines ? 1 : 0;
  object.graph.complex_visibility = graph.complex_visibility ? 1 : 0;
  object.graph.axes = graph.axes;
  object.graph.curves = graph.curves;
  DisplayFile display;
  display.objects.push_back(object);
  return display;
}

Projection projection_of_graph(const SurfaceGraph& graph) {
  return projection_of(display_of(graph).objects[0].placement);
}

std::string grid_file_over(int rows, int columns, double x0, double x1, double y0, double y1,
                           const std::function<double(double, double)>& z) {
  std::string text = "\\ Data format: Surface\r\n" + std::to_string(rows) + " " +
                     std::to_string(columns) + "\r\n0";
  auto coordinate = [](double from, double to, int k, int count) {
    return from + (to - from) * k / (count - 1);
  };
  for (int j = 0; j < columns - 1; ++j) text += " " + number(coordinate(y0, y1, j, columns - 1));
  text += "\r\n";
  for (int i = 0; i < rows - 1; ++i) {
    double x = coordinate(x0, x1, i, rows - 1);
    text += number(x);
    for (int j = 0; j < columns - 1; ++j) {
      double v = z(x, coordinate(y0, y1, j, columns - 1));
      text += " " + (std::isnan(v) ? std::string("NaN") : number(v));
    }
    text += "\r\n";
  }
  return text;
}

std::string grid_file(int rows, int columns, const std::function<double(double, double)>& z) {
  return grid_file_over(rows, columns, 0, 4, 0, 4, z);
}

SurfaceRun::SurfaceRun(const SurfaceGraph& graph, std::vector<PcFile> files, SorterRole role)
    : plot{display_of(graph), [&] {
             const char* word = role == SORTER_PRESSES_ESCAPE ? "escape"
                                : role == SORTER_DOES_NOTHING ? "nothing"
                                : role == SORTER_ADDS_FOREIGN ? "foreign"
                                                              : "sort";
             files.push_back({"SORTER.DO", word});
             return files;
           }()} {
  fs::copy_file(SORTER_STAND_IN, plot.pc.path_of("MVPSORT.PGM"),
                fs::copy_options::overwrite_existing);
}

bool SurfaceRun::sorter_ran() const { return plot.pc.read_file("SORTER.RAN").has_value(); }

std::vector<std::string> SurfaceRun::visibility_files_left() const {
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(plot.pc.directory())) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("TRNGLZE")) left.push_back(name);
  }
  return left;
}

std::vector<VisRecord> SurfaceRun::handed_to_sorter() const {
  std::vector<VisRecord> records;
  std::FILE* file = std::fopen(plot.pc.path_of("KEPT1.MV").c_str(), "rb");
  if (file == nullptr) return records;
  VisRecord record;
  while (read_vis_record(file, record) == VIS_READ_RECORD) records.push_back(record);
  std::fclose(file);
  return records;
}

std::vector<PaintedCell> painted_cells(const std::vector<PlotRecord>& records, int colour) {
  std::vector<PaintedCell> cells;
  int current_colour = -1;
  for (size_t k = 0; k + 5 < records.size(); ++k) {
    if (records[k].opcode == PLOT_COLOUR) current_colour = records[k].arguments[0];
    bool quad = records[k].opcode == PLOT_MOVETO && records[k + 1].opcode == PLOT_LINETO &&
                records[k + 2].opcode == PLOT_LINETO && records[k + 3].opcode == PLOT_LINETO &&
                records[k + 4].opcode == PLOT_CLOSEPATH;
    if (!quad) continue;
    // Stroked in the colour: the stroke that ends this path, before a new path begins.
    int stroke_colour = current_colour;
    bool stroked = false;
    size_t m = k + 5;
    for (; m < records.size() && records[m].opcode != PLOT_NEWPATH; ++m) {
      if (records[m].opcode == PLOT_COLOUR) stroke_colour = records[m].arguments[0];
      if (records[m].opcode == PLOT_STROKE) {
        stroked = true;
        break;
      }
    }
    if (!stroked || stroke_colour != colour) continue;
    PaintedCell cell{{}, {0, 0}, cells.size()};
    for (size_t c = 0; c < 4; ++c) {
      cell.corners[c] = {static_cast<double>(records[k + c].arguments[0]),
                         static_cast<double>(records[k + c].arguments[1])};
      cell.centre.x += cell.corners[c].x / 4;
      cell.centre.y += cell.corners[c].y / 4;
    }
    cells.push_back(cell);
  }
  return cells;
}
