// Surface graphs of our own for the 3-D tests: a graph turned by an azimuth and an elevation,
// grid and row data files, a run of the real renderer with a stand-in depth sorter beside it,
// and the cells and visibility records read back from what it wrote.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/display/display_records.h"
#include "core/draw/transforms.h"
#include "renderer/surfaces/visibility_records.h"
#include "tests/plots/plot_records.h"

// A surface graph at page (15000, 11250), 11000 page units a side, every axis from 0 to 4, hidden
// lines on.
struct SurfaceGraph {
  int graph_type = GRAPH_SURFACE;
  bool hidden_lines = true;
  bool complex_visibility = false;
  double azimuth = 30;    // degrees about the vertical
  double elevation = 30;  // degrees; below 0 the graph is seen from below
  std::array<AxisRecord, 3> axes;
  std::vector<CurveRecord> curves;
};

// One curve per data spec, in primary colours 12, 10, 11 ... (display colours), secondary 8.
SurfaceGraph surface_graph(const std::vector<std::string>& data_specs);
DisplayFile display_of(const SurfaceGraph& graph);

// The rotation of a placement seen from the azimuth and elevation: x to the right, z up, tipped
// toward the viewer by the elevation (column by column, as the placement stores it).
std::array<double, 9> view_matrix(double azimuth_degrees, double elevation_degrees);
Projection projection_of_graph(const SurfaceGraph& graph);

// A grid file: a "Data format: Surface" comment, the header, row 0 of column coordinates
// 0..columns-2 scaled to 0..4, then each row's coordinate and its values z(x, y).
std::string grid_file(int rows, int columns, const std::function<double(double x, double y)>& z);

// The same over given ranges: row coordinates x0..x1, column coordinates y0..y1.
std::string grid_file_over(int rows, int columns, double x0, double x1, double y0, double y1,
                           const std::function<double(double x, double y)>& z);

// What the stand-in sorter is asked to do (see sorter_stand_in.cpp).
enum SorterRole { SORTER_SORTS, SORTER_PRESSES_ESCAPE, SORTER_DOES_NOTHING, SORTER_ADDS_FOREIGN };

// The display drawn by MVIMAGE.PGM into the plot file and the screen, with the stand-in sorter
// in the working directory.
struct SurfaceRun {
  PlotRun plot;
  SurfaceRun(const SurfaceGraph& graph, std::vector<PcFile> files, SorterRole role = SORTER_SORTS);
  bool render() { return plot.render(); }
  bool sorter_ran() const;
  // The TRNGLZE files still in the working directory.
  std::vector<std::string> visibility_files_left() const;
  // The visibility file the renderer handed to the sorter.
  std::vector<VisRecord> handed_to_sorter() const;
  void save(const std::string& name) { plot.save(name); }
};

// A painted quadrilateral of the plot file: four points and where it stands in the drawing.
struct PaintedCell {
  std::array<PagePoint, 4> corners;
  PagePoint centre;
  size_t order;
};
// The closed four-point paths stroked in `colour`.
std::vector<PaintedCell> painted_cells(const std::vector<PlotRecord>& records, int colour);
