// A curve's reading options: its data-file field (DataFileSpec) parsed, the number of columns a
// point needs, and the data conversions of the axes.
//
// The field is a file name followed by options, each a slash and a letter or number, read
// without regard to case: /n the data set (1-based), /Cn and /Rn the file column or row of the
// next variable (0 for the point number), /C* and /R* columns or rows, /G globe, /RAD and /DEG
// angle units, /R /C /S rectangular, cylindrical or spherical coordinates, /T a trajectory (no
// surface grid). The renderer and the editor read it alike and differ where `DataUser` says.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/display/display_records.h"

// The two programs that read curves. The editor keeps every symbol and leaves unknown
// conversions alone; the renderer drops symbols a graph cannot show.
enum DataUser { USER_RENDERER, USER_EDITOR };

// The symbol codes whose data columns differ.
enum DataSymbol : int16_t {
  SYMBOL_NONE = 0,
  SYMBOL_CIRCLE = 1,
  SYMBOL_ERROR_BAR_VERTICAL = 13,
  SYMBOL_ERROR_BAR_HORIZONTAL = 14,
  SYMBOL_VALUE = 15,
  SYMBOL_VECTOR_LINE = 16,
  SYMBOL_VECTOR_ARROW = 17,
};

// The coordinate system of a curve's values (the same codes as the transforms' own).
enum CurveCoordinates : int16_t {
  COORD_RECTANGULAR = 0,
  COORD_CYLINDRICAL = 1,
  COORD_SPHERICAL = 2,
};

// Per variable, the 0-based file column (or file row) that feeds it.
constexpr int COLUMN_SELECTION_SIZE = 13;
constexpr int32_t POINT_NUMBER_COLUMN = -1;
using ColumnSelection = std::array<int32_t, COLUMN_SELECTION_SIZE>;

constexpr ColumnSelection identity_selection() {
  ColumnSelection selection{};
  for (int k = 0; k < COLUMN_SELECTION_SIZE; ++k) selection[k] = k;
  return selection;
}

struct ReadingOptions {
  int32_t data_set_index = 0;  // 0-based set to draw when not all_data_sets
  bool all_data_sets = true;
  bool in_columns = true;  // variables are file columns; else file rows
  ColumnSelection column_selection = identity_selection();
  bool units_given = false;  // /RAD or /DEG fixed the units
  bool degrees = true;
  CurveCoordinates coordinate_system = COORD_RECTANGULAR;
  bool globe = false;
  bool trajectory = false;  // /T: never a surface grid
  int32_t variable_count = 2;
  bool surface_layout = false;  // the set is read as a surface grid
};

struct DataFileSpec {
  std::string file_name;  // upper-cased, without its options
  ReadingOptions options;
};

// Parses a curve's data-file field. Options that fit no rule, and column options after the 13th,
// are ignored.
DataFileSpec parse_data_spec(std::string_view field);

// What the graph type and symbol make of the options and the symbol: error bars and vector
// symbols stand only where they can be drawn, and some graphs force rectangular coordinates.
struct SymbolRules {
  int16_t symbol_type;
  CurveCoordinates coordinate_system;
};
SymbolRules apply_symbol_rules(DataUser user, int16_t graph_type, int16_t symbol_type,
                               CurveCoordinates coordinate_system);

// Columns a point needs: by graph type, symbol and (renderer only) a colour map.
int32_t variable_count_for(DataUser user, int16_t graph_type, int16_t symbol_type,
                           bool has_colour_levels);

// The graphs whose coordinate system the options may choose.
bool graph_keeps_coordinate_system(int16_t graph_type);

enum DataConversion : int16_t {
  CONVERT_NONE = 0,
  CONVERT_PERCENT = 1,
  CONVERT_DB = 2,       // 10 log10 |v|
  CONVERT_OCTAVES = 3,  // log2 |v|
  CONVERT_POWER_OF_10 = 4,
  CONVERT_EXP = 5,
};

// The axis conversion of a value on its way out. Results are always finite: log of 0 gives
// -1e-305, powers beyond the double range give 1e-300 or 1e+300. An unknown code gives 0.0 to the
// renderer and leaves the value alone for the editor.
double apply_data_conversion(DataUser user, int16_t code, double v);
