// The plot file read back: its records with their arguments, and the paths they paint, each with
// the pen it was painted with.
#pragma once

#include <string>
#include <vector>

#include "core/draw/geometry.h"

struct PlotRecord {
  int opcode;
  std::vector<int> arguments;
};

std::vector<PlotRecord> parse_plot_records(const std::string& bytes);

// A stroked or filled path as the plot file has it.
struct PlotPath {
  std::vector<PagePoint> points;
  int colour = 15;
  int width = 0;  // device units
  int dash = -1;
  bool filled = false;
};

// Every stroke and fill, in order; the filled parts of glyphs are left out.
std::vector<PlotPath> plot_paths(const std::vector<PlotRecord>& records);
