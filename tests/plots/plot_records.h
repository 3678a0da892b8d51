// Graph fixtures of our own and runs of the renderer that read back its plot file, for the curve
// graphs' tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/display/display_records.h"
#include "tests/driver/pc.h"
#include "tests/support/plot_records.h"

// An X-Y graph at page (15000, 11250), default size, axes from 0 to 10 (log axes: the decades
// from 10 to the `minimum`), one curve per data file name.
struct GraphFixture {
  int graph_type = GRAPH_XY;
  std::vector<CurveRecord> curves;
  std::array<AxisRecord, 3> axes;
};
GraphFixture xy_graph(std::vector<std::string> data_files);
DisplayFile display_of(const GraphFixture& graph);

// Lines "x y ..." of a data file, CR LF ended; "NaN" stands for a missing value.
std::string data_rows(const std::vector<std::vector<double>>& rows);

// A scratch PC holding the display, its files and the stand-in editor, drawn by MVIMAGE.PGM
// into the plot file PLOT.PLT (and the screen, mode 18).
struct PlotRun {
  Pc pc;
  std::vector<PlotRecord> records;

  PlotRun(const DisplayFile& display, std::vector<PcFile> files, int mode = 18,
          bool plot_output = true);
  bool render();
  void save(const std::string& name);
};

// Page units of a normalised point of the fixture graph (unrotated, default size).
double page_x(double normalised_x);
double page_y(double normalised_y);

// The records from the first moveto at device point (x, y) up to the next begin record: one
// plot routine's drawing.
std::vector<PlotRecord> routine_from(const std::vector<PlotRecord>& records, int x, int y);
