// Curve options: the data-file field, symbol rules, columns per point and data conversions.
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/curve_options.h"

namespace {

// Tests the rules that turn a curve's settings into reading options, with plain values and no
// files. The data-file field is split at its slashes into a name and options, which apply from
// left to right. Symbol rules and the number of values per point then depend on the graph type and
// on whether the renderer or the editor asks. Most tests walk a table and print the failing case.
TEST(DataFileSpec, NameSetAndColumns) {
  DataFileSpec spec = parse_data_spec("sales/2/c3/c1");
  EXPECT_EQ(spec.file_name, "SALES");
  EXPECT_FALSE(spec.options.all_data_sets);
  // Sets and columns count from one in the field and from zero in the options: /2 gives 1, /c3
  // gives 2 and /c1 gives 0.
  EXPECT_EQ(spec.options.data_set_index, 1);
  EXPECT_TRUE(spec.options.in_columns);
  EXPECT_EQ(spec.options.column_selection[0], 2);
  EXPECT_EQ(spec.options.column_selection[1], 0);
  EXPECT_EQ(spec.options.column_selection[2], 2);  // not reached: the identity
}

TEST(DataFileSpec, Defaults) {
  DataFileSpec spec = parse_data_spec("a:\\dir\\wave.dat");
  // The name is turned to upper case with its drive and directories, and an extension that is
  // present stays.
  EXPECT_EQ(spec.file_name, "A:\\DIR\\WAVE.DAT");
  // Without a set number all sets are meant, and the index stays 0.
  EXPECT_TRUE(spec.options.all_data_sets);
  EXPECT_EQ(spec.options.data_set_index, 0);
  EXPECT_EQ(spec.options.column_selection, identity_selection());
  EXPECT_TRUE(spec.options.degrees);
  // Tells the default of degrees from an explicit /deg, which leaves the same value in `degrees`.
  EXPECT_FALSE(spec.options.units_given);
  EXPECT_EQ(spec.options.coordinate_system, COORD_RECTANGULAR);
}

TEST(DataFileSpec, OptionRulesInOrder) {
  struct Case {
    const char* field;
    bool in_columns;
    CurveCoordinates coordinates;
    bool units_given;
    bool degrees;
    bool globe;
    bool trajectory;
  };
  const Case cases[] = {
      {"f/rad", true, COORD_RECTANGULAR, true, false, false, false},
      {"f/deg", true, COORD_RECTANGULAR, true, true, false, false},
      {"f/s/r", true, COORD_RECTANGULAR, false, true, false, false},
      {"f/ra", true, COORD_RECTANGULAR, false, true, false, false},  // R, not RAD
      {"f/rxy", true, COORD_RECTANGULAR, false, true, false, false},
      {"f/c", true, COORD_CYLINDRICAL, false, true, false, false},
      {"f/cx", true, COORD_CYLINDRICAL, false, true, false, false},
      {"f/S", true, COORD_SPHERICAL, false, true, false, false},
      {"f/r*", false, COORD_RECTANGULAR, false, true, false, false},
      {"f/r*/c*", true, COORD_RECTANGULAR, false, true, false, false},
      {"f/g/t", true, COORD_RECTANGULAR, false, true, true, true},
      {"f/q/degrees/", true, COORD_RECTANGULAR, true, true, false, false},
  };
  for (const Case& c : cases) {
    ReadingOptions options = parse_data_spec(c.field).options;
    EXPECT_EQ(options.in_columns, c.in_columns) << c.field;
    EXPECT_EQ(options.coordinate_system, c.coordinates) << c.field;
    EXPECT_EQ(options.units_given, c.units_given) << c.field;
    EXPECT_EQ(options.degrees, c.degrees) << c.field;
    EXPECT_EQ(options.globe, c.globe) << c.field;
    EXPECT_EQ(options.trajectory, c.trajectory) << c.field;
  }
}

TEST(DataFileSpec, ColumnOptions) {
  ReadingOptions options = parse_data_spec("f/c0/C5").options;
  // Zero has no column to stand for and selects the point's number instead.
  EXPECT_EQ(options.column_selection[0], POINT_NUMBER_COLUMN);
  EXPECT_EQ(options.column_selection[1], 4);

  options = parse_data_spec("f/r3/r1").options;
  // /r with a number selects lines of the file, and so also switches the orientation.
  EXPECT_FALSE(options.in_columns);
  EXPECT_EQ(options.column_selection[0], 2);

  // Beyond the 13th column option nothing changes, not even the orientation.
  std::string field = "f";
  // Gives /c2 to /c14, filling the 13 places; the last one holds 14 - 1 = 13. The /r1 added below
  // is the fourteenth.
  for (int i = 0; i < 13; ++i) field += "/c" + std::to_string(i + 2);
  options = parse_data_spec(field + "/r1").options;
  EXPECT_TRUE(options.in_columns);
  EXPECT_EQ(options.column_selection[12], 13);

  options = parse_data_spec("f/c99999999999").options;
  // The number is too big for 32 bits and is held at INT32_MAX before the step from one-based to
  // zero-based.
  EXPECT_EQ(options.column_selection[0], INT32_MAX - 1);
}

TEST(SymbolRules, RendererAndEditor) {
  struct Case {
    DataUser user;
    int16_t graph;
    int16_t symbol;
    CurveCoordinates coordinates;
    int16_t symbol_after;
    CurveCoordinates coordinates_after;
  };
  // Where symbol and coordinates clash, the two users give way differently. On an XY graph the
  // renderer keeps the error bar and falls back to rectangular, while the editor keeps the
  // cylindrical coordinates and puts a circle in place of the bar. On a polar graph the bar can't
  // stay for either: the renderer draws no symbol and the editor a circle.
  const Case cases[] = {
      {USER_RENDERER, GRAPH_POLAR, SYMBOL_ERROR_BAR_VERTICAL, COORD_CYLINDRICAL, SYMBOL_NONE,
       COORD_CYLINDRICAL},
      {USER_RENDERER, GRAPH_XY, SYMBOL_ERROR_BAR_HORIZONTAL, COORD_SPHERICAL,
       SYMBOL_ERROR_BAR_HORIZONTAL, COORD_RECTANGULAR},
      {USER_RENDERER, GRAPH_SURFACE, SYMBOL_VECTOR_ARROW, COORD_SPHERICAL, SYMBOL_VECTOR_ARROW,
       COORD_RECTANGULAR},
      {USER_RENDERER, GRAPH_POLAR, SYMBOL_VECTOR_LINE, COORD_CYLINDRICAL, SYMBOL_NONE,
       COORD_CYLINDRICAL},
      {USER_RENDERER, GRAPH_PIE, 3, COORD_SPHERICAL, 3, COORD_RECTANGULAR},
      {USER_EDITOR, GRAPH_POLAR, SYMBOL_ERROR_BAR_VERTICAL, COORD_RECTANGULAR, SYMBOL_CIRCLE,
       COORD_RECTANGULAR},
      {USER_EDITOR, GRAPH_XY, SYMBOL_ERROR_BAR_VERTICAL, COORD_CYLINDRICAL, SYMBOL_CIRCLE,
       COORD_CYLINDRICAL},
      {USER_EDITOR, GRAPH_XY, SYMBOL_ERROR_BAR_VERTICAL, COORD_RECTANGULAR,
       SYMBOL_ERROR_BAR_VERTICAL, COORD_RECTANGULAR},
  };
  for (const Case& c : cases) {
    SymbolRules rules = apply_symbol_rules(c.user, c.graph, c.symbol, c.coordinates);
    EXPECT_EQ(rules.symbol_type, c.symbol_after) << c.graph << " " << c.symbol;
    EXPECT_EQ(rules.coordinate_system, c.coordinates_after) << c.graph << " " << c.symbol;
  }
}

TEST(VariableCount, ByGraphSymbolAndColourMap) {
  struct Case {
    DataUser user;
    int16_t graph;
    int16_t symbol;
    bool levels;
    int32_t count;
  };
  // The renderer adds to the graph's own count: an XY graph with values and levels needs 2 + 1 + 1
  // = 4, a Smith graph with vector lines and levels 2 + 2 + 1 = 5. Levels add nothing to
  // GRAPH_HISTO_1. In the editor's cases error bars add two, while values, levels and the vector
  // line on a topograph add none.
  const Case cases[] = {
      {USER_RENDERER, GRAPH_XY, SYMBOL_NONE, false, 2},
      {USER_RENDERER, GRAPH_XY, SYMBOL_VALUE, true, 4},
      {USER_RENDERER, GRAPH_XY, SYMBOL_ERROR_BAR_VERTICAL, false, 4},
      {USER_RENDERER, GRAPH_SMITH, SYMBOL_VECTOR_LINE, true, 5},
      {USER_RENDERER, GRAPH_SURFACE, SYMBOL_NONE, true, 3},
      {USER_RENDERER, GRAPH_SURFACE, SYMBOL_VECTOR_ARROW, false, 6},
      {USER_RENDERER, GRAPH_HISTO_1, SYMBOL_NONE, true, 1},
      {USER_RENDERER, GRAPH_PIE, SYMBOL_VALUE, false, 2},
      {USER_EDITOR, GRAPH_XY, SYMBOL_VALUE, true, 2},
      {USER_EDITOR, GRAPH_XY, SYMBOL_ERROR_BAR_HORIZONTAL, false, 4},
      {USER_EDITOR, GRAPH_TOPOGRAPH, SYMBOL_VECTOR_LINE, false, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(variable_count_for(c.user, c.graph, c.symbol, c.levels), c.count)
        << c.user << " " << c.graph << " " << c.symbol;
  }
}

TEST(DataConversion, TableOfCases) {
  struct Case {
    int16_t code;
    double v;
    double result;
  };
  // Logarithms take the size of the value and drop its sign: -0.001 gives 10 * log10(0.001) = -30,
  // and -0.5 gives log2(0.5) = -1. Zero has no logarithm and yields -1e-305. Powers stay within
  // 1e-300 and 1e+300. For CONVERT_EXP the limit acts on the argument: -690 already gives 1e-300,
  // though e^-690 is about 2.2e-300.
  const Case cases[] = {
      {CONVERT_NONE, -2.5, -2.5},
      {CONVERT_PERCENT, 0.25, 25},
      {CONVERT_PERCENT, 1e308, 1.7976931348623157e308},  // stays finite
      {CONVERT_DB, 100, 20},
      {CONVERT_DB, -0.001, -30},
      {CONVERT_DB, 0, -1e-305},
      {CONVERT_OCTAVES, 8, 3},
      {CONVERT_OCTAVES, -0.5, -1},
      {CONVERT_OCTAVES, 0, -1e-305},
      {CONVERT_POWER_OF_10, 2, 100},
      {CONVERT_POWER_OF_10, 0, 1},
      {CONVERT_POWER_OF_10, -400, 1e-300},
      {CONVERT_POWER_OF_10, 400, 1e+300},
      {CONVERT_POWER_OF_10, 300, 1e+300},
      {CONVERT_EXP, 0, 1},
      {CONVERT_EXP, 1, M_E},
      {CONVERT_EXP, -690, 1e-300},
      {CONVERT_EXP, 1000, 1e+300},
  };
  for (const Case& c : cases) {
    for (DataUser user : {USER_RENDERER, USER_EDITOR}) {
      // The tolerance is relative because results run from 1e-305 to 1.8e308; a fixed one would
      // accept nearly anything for the tiny ones.
      EXPECT_NEAR(apply_data_conversion(user, c.code, c.v), c.result, std::fabs(c.result) * 1e-12)
          << c.code << " of " << c.v;
    }
  }
  // A code without a conversion splits the users: the renderer gets 0, the editor the value
  // unchanged.
  EXPECT_EQ(apply_data_conversion(USER_RENDERER, 6, 7.5), 0.0);
  EXPECT_EQ(apply_data_conversion(USER_EDITOR, 6, 7.5), 7.5);
}

}  // namespace
