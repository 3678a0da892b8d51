// The curve being drawn (renderer) or examined (editor): what its record and data-file field make
// of it, its open data file, the block of its data in memory, and every value read from it.
//
// The renderer's data pass for one curve goes:
//
//   CurveData curve{.user = USER_RENDERER, .data_directory = settings.data_directory};
//   if (prepare_curve(curve, graph, i, services) != 1) continue;        // reported already
//   read_curve_sets(curve, {.xy_block = [&](CurveData& c, uint32_t n) {
//                             plot(c, n);  // row_x_value (c, r) ..., row_complete (c.store, r)
//                             return true;
//                           }},
//                   services);
//
// which is open_data_file_at_set, then per set begin_data_set and read_xy_block for each block.
// Grids use index_large_data_set and read_grid_block (block_store.h), histograms
// read_plain_block. Nothing here draws: messages go through the DataServices, and state lives in
// the CurveData record.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/block_store.h"
#include "core/data/curve_options.h"
#include "core/data/data_services.h"
#include "core/data/data_tokens.h"
#include "core/display/display_records.h"

// The drawing settings of the curve, as its record holds them.
struct CurveSettings {
  int16_t curve_line_texture = -1;  // DashMask
  int16_t primary_colour = 15;
  int16_t secondary_colour = 15;
  uint8_t area_fill = 0;
  uint8_t anchor_line = 0;
  double curve_line_width = 0;
  int16_t symbol_type = SYMBOL_NONE;
  int16_t symbol_spacing = 1;
  double symbol_size = 0;
  int16_t data_projection = 0;
};

// Colour by value: levels in file order (expected ascending) and their display colours.
constexpr int COLOUR_LEVEL_LIMIT = 64;
struct ColourLevelTable {
  int level_count = 0;  // rows that carried a colour
  std::array<float, COLOUR_LEVEL_LIMIT> level{};
  std::array<int16_t, COLOUR_LEVEL_LIMIT> level_colour{};
};

// User colour numbers 0..15 as display colours.
constexpr std::array<int16_t, 16> COLOUR_TABLE = {0, 15, 9, 10, 11, 12, 13, 14,
                                                  1, 7,  2, 3,  4,  5,  6,  8};

// Category and slice names of column, bar and pie graphs, one per point.
constexpr size_t ROW_LABEL_LIMIT = 4096;
struct RowLabelTable {
  std::vector<std::string> labels;
};

// The characteristic curve of a transfer graph: curve 0's first points, in a store of its own.
struct CharacteristicCurve {
  DataBlockStore store;
  bool loaded = false;
};

struct CurveData {
  // Set by the caller.
  DataUser user = USER_RENDERER;
  std::string data_directory;  // default directory of data and colour-map files

  // Set by prepare_curve.
  int16_t graph_type = GRAPH_XY;
  std::array<int16_t, 3> conversions{};  // X, Y, Z DataConversion
  ReadingOptions options;
  CurveSettings settings;
  bool has_levels = false;
  ColourLevelTable levels;
  std::string path;  // the data file's full DOS path

  // The open data file, the block in memory and the tables some graphs need.
  std::optional<DataReader> stream;
  bool stream_at_first_set = false;  // no set skipped: a file without a row is malformed
  DataBlockStore store;
  CharacteristicCurve characteristic;
  RowLabelTable labels;
  std::vector<float> stacked_sums;
};

// Turns curve `index` of the graph into reading options and drawing settings, builds its data
// file's path and checks that the file exists. 0 when there is no such curve or its field is
// empty; -1 (after "Error: %s not found") when the file does not exist; 1 when ready. The
// renderer also reads the curve's colour levels.
int prepare_curve(CurveData& curve, const GraphPart& graph, size_t index,
                  const DataServices& services);

// Opens the prepared curve's data file and skips the first n sets. False, with the file closed,
// when it cannot be opened ("Error: %s not found") or set n cannot be reached.
bool open_data_file_at_set(CurveData& curve, int32_t n, const DataServices& services);

// Scans the set at the stream's position, applies its "Data format:" and "Angular units:"
// comments, sizes the store and leaves the stream at the set's first row. Nothing when no set
// is left, on an abort, and when the set cannot feed the curve: then a first set without a row
// reports "Error: %s has invalid format", and a set without the curve's x or y column (or row)
// "Error: too few columns (or rows) in %s".
std::optional<DataSetShape> begin_data_set(CurveData& curve, bool first_set,
                                           const DataServices& services);

void close_data_file(CurveData& curve);

// The data pass of one prepared curve, as every graph driver runs it: opens the file at the
// curve's set, then for each set it draws (one with /n, else all to the end of the file) hands
// each x-y block to `xy_block` (rows 0..n-1 ready, each block after the first starting with the
// last row of the one before), or a grid set to `grid_set` (the stream at its first row, for
// index_large_data_set and read_grid_block). A handler returns false to end the whole pass. The
// file is closed at the end. False when the pass was ended: by a handler, or by Esc.
struct CurveBlockHandlers {
  std::function<bool(CurveData& curve, uint32_t rows)> xy_block;
  std::function<bool(CurveData& curve, const DataSetShape& set)> grid_set;
};
bool read_curve_sets(CurveData& curve, const CurveBlockHandlers& handlers,
                     const DataServices& services);

// The values of block row i (or grid node i, j), through the axis conversions. A column that
// the block does not hold gives 0 before conversion.
double row_x_value(const CurveData& curve, int32_t i);
double row_y_value(const CurveData& curve, int32_t i);
double row_z_value(const CurveData& curve, int32_t i);
double grid_x_value(const CurveData& curve, int32_t i, int32_t j);
double grid_y_value(const CurveData& curve, int32_t i, int32_t j);
double grid_z_value(const CurveData& curve, int32_t i, int32_t j);
// The 0-based number of block row i's point in the set, running on through every block.
double point_number_value(const CurveData& curve, int32_t i);
// Column 1 of the characteristic curve's row i; 0 beyond its rows or without a second column.
double characteristic_y_value(const CurveData& curve, int32_t i);

// A pie row's value: row_y_value, with a missing value counting as 0. The pie asks whether there
// is a pie of these, and counts a negative one as 0 in the slices.
double pie_row_value(const CurveData& curve, int32_t i);

// The points of the characteristic curve held: (column 0, column 1) of its rows, for the
// transforms' characteristic_curve_lookup (transfer_output_value is that lookup of row_y_value).
uint32_t characteristic_point_count(const CurveData& curve);

// The store columns the x and y getters read for this curve's graph and symbol.
int32_t x_column(const CurveData& curve);
int32_t y_column(const CurveData& curve);

// The per-row value that a curve drawing call hands to the plot symbols (row_z_value for most).
using RowValueCallback = double (*)(const CurveData& curve, int32_t row);

struct VectorComponents {
  double unit_x = 0;
  double unit_y = 0;
  double unit_z = 0;
  double length = 0;
};
// Columns 2 and 3 (2-D) or 3, 4 and 5 (3-D) as a direction and length; a zero vector keeps its
// components as its "unit" vector.
VectorComponents vector_components_2d(const CurveData& curve, int32_t i);
VectorComponents vector_components_3d(const CurveData& curve, int32_t i);

// Readers of the tables beside the main store.

// Curve 0's first set into the characteristic store; only the first rows-per-block points are
// held. On failure curve 0's data projection is cleared (in its record too), so that the transfer
// graph draws its other curves alone, and the result is false.
bool read_characteristic_curve(CurveData& curve, GraphPart& graph, const DataServices& services);

// The colour-level file named by `colormap_file`: one level and colour number per row, the first
// 64 rows. True when at least one row carried a colour.
bool read_colour_levels(CurveData& curve, std::string_view colormap_file,
                        const DataServices& services);

// The current set (the stream at its start) into the store and the labels: variable 0's token
// text labels its point.
bool read_labelled_data(CurveData& curve, const DataServices& services);

// After each block of a column or bar curve in a stacked graph: adds column 1 of every row to
// the sum of its category, the row's index within the set. The row a later block carries over
// from the block before is counted once.
void add_to_stacked_sums(CurveData& curve, uint32_t rows, const DataServices& services);
