// Curve preparation and data access, as the renderer and the editor use them on real files.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/data/curve_data.h"
#include "core/data/histogram_bins.h"
#include "tests/data/data_fixtures.h"

namespace {

// A graph of one type whose curves read files of a scratch data directory, and the messages
// they give.
struct CurveBench {
  ScratchDirectory scratch;
  GraphPart graph;
  std::vector<std::string> errors;
  std::vector<std::string> statuses;
  // The two lambdas hold this bench's address, so a copied bench would go on writing to the
  // vectors of the first one. Each test therefore makes its own and uses it in place.
  DataServices services{
      .show_status = [this](std::string_view text) { statuses.emplace_back(text); },
      .show_error = [this](std::string_view text) { errors.emplace_back(text); },
      .abort_requested = nullptr,
  };

  explicit CurveBench(int16_t graph_type) { graph.header.graph_type = graph_type; }

  // Gives the scratch path in DOS form: /tmp/x becomes Z:\tmp\x. The tests build the paths they
  // expect from the same string.
  std::string data_directory() const {
    std::string dos = "Z:" + scratch.path.string();
    for (char& c : dos) c = c == '/' ? '\\' : c;
    return dos;
  }
  // The reference points into graph.curves and holds only until the next add_curve, since
  // push_back may move the records.
  CurveRecord& add_curve(const std::string& spec, int16_t symbol = SYMBOL_NONE) {
    CurveRecord record;
    record.data_spec = spec;
    record.symbol_type = symbol;
    graph.curves.push_back(record);
    return graph.curves.back();
  }
  // Returns a fresh CurveData that knows only its user and directory. Options, store and stream
  // are filled later by prepare_curve and the calls after it, so nothing carries over from one
  // curve to another.
  CurveData curve(DataUser user = USER_RENDERER) const {
    CurveData data;
    data.user = user;
    data.data_directory = data_directory();
    return data;
  }
  // Prepares curve i, opens it at its set and begins the set.
  std::optional<DataSetShape> open(CurveData& data, size_t i) {
    // The order is fixed: prepare_curve works out the options, the data set index among them,
    // which the next line uses to find the set. Its result is 1 for a curve that is ready and 0
    // for one that has nothing to read.
    if (prepare_curve(data, graph, i, services) != 1) return std::nullopt;
    if (!open_data_file_at_set(data, data.options.data_set_index, services)) return std::nullopt;
    // The flag is true for the first set after opening; a loop over the sets that follow passes
    // false.
    return begin_data_set(data, true, services);
  }
};

// The 2 in the spec picks the second set, stored as index 1. The columns count from 1, x before y,
// so the row 10 20 30 gives x = 30 from c3 and y = 10 from c1. The line "2 3" above each set
// states its rows and columns and is no data row, which is why the block holds two rows.
TEST(PrepareCurve, SalesSetTwoColumnsThreeAndOne) {
  CurveBench bench(GRAPH_XY);
  bench.scratch.write("SALES.DAT",
                      "2 3\r\n1 2 3\r\n4 5 6\r\n"
                      "\\ the second set\r\n2 3\r\n10 20 30\r\n40 50 60\r\n");
  bench.add_curve("sales/2/c3/c1");
  CurveData curve = bench.curve();
  std::optional<DataSetShape> set = bench.open(curve, 0);
  ASSERT_TRUE(set);
  EXPECT_EQ(curve.path, bench.data_directory() + "\\SALES.DAT");
  EXPECT_EQ(curve.options.data_set_index, 1);
  ASSERT_EQ(read_xy_block(*curve.stream, curve.store, 0, bench.services), 2u);
  EXPECT_EQ(row_x_value(curve, 0), 30);
  EXPECT_EQ(row_y_value(curve, 0), 10);
  EXPECT_EQ(row_x_value(curve, 1), 60);
  EXPECT_TRUE(bench.errors.empty());
}

// Index 0 has an empty spec and index 1 lies past the only curve. Both count as nothing to draw,
// so the result is 0 and no message appears.
TEST(PrepareCurve, NoCurveOrEmptyFieldIsNotReady) {
  CurveBench bench(GRAPH_XY);
  bench.add_curve("");
  CurveData curve = bench.curve();
  EXPECT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 0);
  EXPECT_EQ(prepare_curve(curve, bench.graph, 1, bench.services), 0);
  EXPECT_TRUE(bench.errors.empty());
}

TEST(PrepareCurve, DataFileErrors) {
  struct Case {
    const char* contents;  // nullptr: no file
    const char* name;
    const char* options;
    DataFileError error;
  };
  // The narrow file has one column where x and y need two, and the header file has two columns
  // where /c3 asks for a third. Both give the same error as too few rows.
  const Case cases[] = {
      {nullptr, "absent", "", DATA_FILE_NOT_FOUND},
      {"\r\n\\ no rows at all\r\n", "empty", "", DATA_FILE_INVALID_FORMAT},
      {"1\r\n2\r\n3\r\n", "narrow", "", DATA_FILE_TOO_SMALL},
      {"1 2\r\n3 4\r\n", "header", "/c1/c3", DATA_FILE_TOO_SMALL},
      {"1 2 3\r\n", "rows", "/r*", DATA_FILE_TOO_SMALL},
  };
  for (const Case& c : cases) {
    // A new bench for each case keeps the error count at one per case.
    CurveBench bench(GRAPH_XY);
    std::string name = c.name;
    if (c.contents != nullptr) bench.scratch.write(name + ".dat", c.contents);
    bench.add_curve(name + c.options);
    CurveData curve = bench.curve();
    // The failure may come from any of the three steps inside open; the test asks only that no set
    // is begun and that exactly one message is given.
    EXPECT_FALSE(bench.open(curve, 0)) << name;
    ASSERT_EQ(bench.errors.size(), 1u) << name;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    std::string path = bench.data_directory() + "\\" + name + ".DAT";
    EXPECT_EQ(bench.errors[0], data_file_error_text(c.error, path)) << name;
  }
}

// The long path has 3 + 80 + 4 = 87 characters and follows the 7 of "Error: ", so the cut at 60
// leaves 53 characters of the path and drops the reason at the end.
TEST(PrepareCurve, ErrorTextIsUpperCasedAndCutAt60) {
  EXPECT_EQ(data_file_error_text(DATA_FILE_NOT_FOUND, "c:\\data\\wave.dat"),
            "Error: C:\\DATA\\WAVE.DAT not found");
  std::string long_path = "C:\\" + std::string(80, 'a') + ".DAT";
  std::string text = data_file_error_text(DATA_FILE_INVALID_FORMAT, long_path);
  EXPECT_EQ(text.size(), 60u);
  EXPECT_TRUE(text.starts_with("Error: C:\\AAAA"));
}

// A set is read as a grid only when everything agrees: a surface graph, no /t, no comment that
// says Curve, and at least three rows. The third case shows that /t wins even over a comment that
// says Surface.
TEST(PrepareCurve, SurfaceLayoutFromGraphCommentAndTrajectory) {
  struct Case {
    int16_t graph;
    const char* spec;
    const char* contents;
    bool surface;
  };
  const Case cases[] = {
      {GRAPH_SURFACE, "g", "0 1 2\r\n1 5 6\r\n2 7 8\r\n", true},
      {GRAPH_SURFACE, "g/t", "0 1 2\r\n1 5 6\r\n2 7 8\r\n", false},
      {GRAPH_SURFACE, "g/t", "\\ Data format: Surface\r\n0 1 2\r\n1 5 6\r\n2 7 8\r\n", false},
      {GRAPH_SURFACE, "g", "\\ Data format: Curve\r\n0 1 2\r\n1 5 6\r\n2 7 8\r\n", false},
      {GRAPH_SURFACE, "g", "0 1 2\r\n1 5 6\r\n", false},  // 2 rows: x-y data
      {GRAPH_XY, "g", "0 1 2\r\n1 5 6\r\n2 7 8\r\n", false},
  };
  for (const Case& c : cases) {
    CurveBench bench(c.graph);
    bench.scratch.write("G.DAT", c.contents);
    bench.add_curve(c.spec);
    CurveData curve = bench.curve();
    ASSERT_TRUE(bench.open(curve, 0)) << c.spec << " " << c.contents;
    EXPECT_EQ(curve.store.surface_layout, c.surface) << c.spec << " " << c.contents;
  }
}

// The file says radians in both rounds. Without an option the comment decides, and with /deg the
// option stands against it.
TEST(PrepareCurve, AngularUnitsFromCommentUnlessFixed) {
  for (auto [spec, degrees] : {std::pair{"a", false}, std::pair{"a/deg", true}}) {
    CurveBench bench(GRAPH_POLAR);
    bench.scratch.write("A.DAT", "\\ Angular units: Radians\r\n0 1\r\n1 2\r\n");
    bench.add_curve(spec);
    CurveData curve = bench.curve();
    ASSERT_TRUE(bench.open(curve, 0));
    EXPECT_EQ(curve.options.degrees, degrees) << spec;
  }
}

// The symbol type chooses which columns are x and y. For the row 1 2 3 4, horizontal bars take x
// from the second column and y from the fourth, vertical bars x from the first and y from the
// third.
TEST(DataAccess, ErrorBarColumnsAndConversions) {
  CurveBench bench(GRAPH_XY);
  bench.scratch.write("E.DAT", "1 2 3 4\r\n");
  bench.graph.axes[1].data_conversion = CONVERT_PERCENT;
  bench.add_curve("e", SYMBOL_ERROR_BAR_HORIZONTAL);
  CurveData curve = bench.curve();
  ASSERT_TRUE(bench.open(curve, 0));
  ASSERT_EQ(read_xy_block(*curve.stream, curve.store, 0, bench.services), 1u);
  EXPECT_EQ(curve.store.column_count, 4);
  EXPECT_EQ(row_x_value(curve, 0), 2);
  // The percent conversion of axes[1] multiplies by 100, so the stored 4 is read as 400.
  EXPECT_EQ(row_y_value(curve, 0), 400);
  // The block is not read again: columns and conversions are applied on each access, so a changed
  // symbol type takes effect at once on the rows already in the store.
  curve.settings.symbol_type = SYMBOL_ERROR_BAR_VERTICAL;
  EXPECT_EQ(row_x_value(curve, 0), 1);
  EXPECT_EQ(row_y_value(curve, 0), 300);
  // This is the same third column that y just gave as 300; z stays at 3 because only axes[1] has a
  // conversion.
  EXPECT_EQ(row_z_value(curve, 0), 3);
  EXPECT_EQ(store_cell(curve.store, 0, 7), 0);  // a column the block lacks
}

// Column one counts from 0 here, so the renderer takes x from the second column, 8.5, while the
// editor keeps the first, 7.
TEST(DataAccess, ColumnAndBarGraphsReadXFromColumnOneInTheRendererOnly) {
  CurveBench bench(GRAPH_BAR);
  bench.scratch.write("B.DAT", "7 8.5\r\n");
  bench.add_curve("b");
  for (auto [user, x] : {std::pair{USER_RENDERER, 8.5}, std::pair{USER_EDITOR, 7.0}}) {
    CurveData curve = bench.curve(user);
    ASSERT_TRUE(bench.open(curve, 0));
    read_xy_block(*curve.stream, curve.store, 0, bench.services);
    EXPECT_EQ(row_x_value(curve, 0), x);
  }
}

// In a grid file the first row holds the y values and the first column the x values, with the
// corner cell unused by the nodes. Node (1, 0) is therefore the cell in the third row and second
// column: x = 2, y = 10, z = 21.
TEST(DataAccess, GridNodesRectangularAndSpherical) {
  CurveBench bench(GRAPH_SURFACE);
  bench.scratch.write("S.DAT", "0 10 20\r\n1 11 12\r\n2 21 22\r\n");
  bench.add_curve("s");
  bench.add_curve("s/s");
  CurveData curve = bench.curve();
  ASSERT_TRUE(bench.open(curve, 0));
  // The count includes the row of y values, so 3 rows mean 2 rows of nodes.
  ASSERT_EQ(read_grid_block(*curve.stream, curve.store, 0, bench.services), 3u);
  EXPECT_EQ(grid_x_value(curve, 1, 0), 2);
  EXPECT_EQ(grid_y_value(curve, 1, 0), 10);
  EXPECT_EQ(grid_z_value(curve, 1, 0), 21);

  CurveData spherical = bench.curve();
  ASSERT_TRUE(bench.open(spherical, 1));
  read_grid_block(*spherical.stream, spherical.store, 0, bench.services);
  // With /s the same three numbers change places: x gives the node's value 21, y the first
  // column's 2 and z the first row's 10.
  EXPECT_EQ(grid_x_value(spherical, 1, 0), 21);
  EXPECT_EQ(grid_y_value(spherical, 1, 0), 2);
  EXPECT_EQ(grid_z_value(spherical, 1, 0), 10);
}

TEST(DataAccess, VectorComponents) {
  CurveBench bench(GRAPH_XY);
  bench.scratch.write("V.DAT", "0 0 3 4\r\n0 0 0 0\r\n0 0 3e300 4e300\r\n");
  bench.add_curve("v", SYMBOL_VECTOR_ARROW);
  CurveData curve = bench.curve();
  ASSERT_TRUE(bench.open(curve, 0));
  read_xy_block(*curve.stream, curve.store, 0, bench.services);
  // The last two columns are the components: 3 and 4 give a length of 5 and the direction 3/5,
  // 4/5.
  VectorComponents v = vector_components_2d(curve, 0);
  EXPECT_DOUBLE_EQ(v.unit_x, 0.6);
  EXPECT_DOUBLE_EQ(v.unit_y, 0.8);
  EXPECT_DOUBLE_EQ(v.length, 5);
  // A vector of length zero has no direction; its unit components must come out as 0 and not as
  // the NaN of 0/0.
  VectorComponents zero = vector_components_2d(curve, 1);
  EXPECT_EQ(zero.unit_x, 0);
  EXPECT_EQ(zero.unit_y, 0);
  EXPECT_EQ(zero.length, 0);
  // Squares beyond the double range still give the length and direction.
  VectorComponents huge = vector_components_2d(curve, 2);
  EXPECT_DOUBLE_EQ(huge.length, 5e300);
  EXPECT_DOUBLE_EQ(huge.unit_x, 0.6);
  EXPECT_DOUBLE_EQ(huge.unit_y, 0.8);
}

// The file holds three sets. "1 2" announces one row, 5 5, and "2 2" announces two rows, 1 1 and 2
// 2. "9.0 9" is not taken as such a line but as data, so the last set runs to the end of the file
// with x values 9 and 8.
TEST(DataAccess, AllDataSetsOneAfterAnother) {
  CurveBench bench(GRAPH_XY);
  bench.scratch.write("M.DAT", "1 2\r\n5 5\r\n2 2\r\n1 1\r\n2 2\r\n9.0 9\r\n8 8\r\n");
  bench.add_curve("m");
  CurveData curve = bench.curve();
  ASSERT_TRUE(bench.open(curve, 0));
  std::vector<double> xs;
  // The first round uses the set that open has already begun; each later round begins the next
  // one, and the loop ends when none is left.
  for (bool first = true;; first = false) {
    if (!first && !begin_data_set(curve, false, bench.services)) break;
    // Every row is taken because each set fits in one block. In longer sets read_xy_block repeats
    // the last row of a block as the first of the next, and that row would have to be skipped.
    for (uint32_t k = 0; k < curve.store.block_count; ++k) {
      uint32_t n = read_xy_block(*curve.stream, curve.store, k, bench.services);
      for (uint32_t r = 0; r < n; ++r) xs.push_back(row_x_value(curve, static_cast<int32_t>(r)));
    }
  }
  EXPECT_EQ(xs, (std::vector<double>{5, 1, 2, 9, 8}));
  EXPECT_TRUE(bench.errors.empty());  // the end of the file is no error
}

// The table has room for 64 levels, so rows 64 to 69 are dropped without making the read fail.
TEST(ColourLevels, SeventyRowsKeepSixtyFour) {
  CurveBench bench(GRAPH_XY);
  std::string levels;
  for (int i = 0; i < 70; ++i) levels += std::to_string(i) + ".5 " + std::to_string(i) + "\r\n";
  bench.scratch.write("LEVELS.DAT", levels);
  CurveData curve = bench.curve();
  ASSERT_TRUE(read_colour_levels(curve, "levels", bench.services));
  EXPECT_EQ(curve.levels.level_count, 64);
  EXPECT_EQ(curve.levels.level[63], 63.5f);
  EXPECT_EQ(curve.levels.level_colour[17], COLOUR_TABLE[1]);  // 17 modulo 16
}

TEST(ColourLevels, ColoursLevelsAndRowsWithoutColour) {
  CurveBench bench(GRAPH_XY);
  bench.scratch.write("MAP.DAT", "\\ levels\r\n0 12.7\r\n5\r\n10 -1\r\n1e300 3\r\n");
  CurveData curve = bench.curve();
  ASSERT_TRUE(read_colour_levels(curve, "map", bench.services));
  EXPECT_EQ(curve.levels.level_count, 3);  // the row with a level alone carries no colour
  // The colour number loses its fraction before the table is used: 12.7 gives 12.
  EXPECT_EQ(curve.levels.level_colour[0], COLOUR_TABLE[12]);
  // Levels keep the index of their row, so the row without a colour still takes place 1, and the
  // colour of the third row is found at index 2.
  EXPECT_EQ(curve.levels.level[1], 5.0f);
  EXPECT_EQ(curve.levels.level_colour[2], COLOUR_TABLE[15]);  // -1 modulo 16
  // 1e300 is far beyond the range of a float, where a plain conversion has no defined result; the
  // stored level must still be a finite number.
  EXPECT_TRUE(std::isfinite(curve.levels.level[3]));
}

TEST(ColourLevels, MissingFileAndCurveRecord) {
  CurveBench bench(GRAPH_XY);
  bench.scratch.write("C.DAT", "1 2 3\r\n");
  CurveRecord& record = bench.add_curve("c", SYMBOL_VALUE);
  record.colormap_file = "nomap";
  CurveData curve = bench.curve();
  // A missing map does not stop the curve: it is ready to draw, only without levels, and the user
  // gets one message.
  ASSERT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 1);
  EXPECT_FALSE(curve.has_levels);
  ASSERT_EQ(bench.errors.size(), 1u);
  EXPECT_TRUE(bench.errors[0].starts_with("Error opening "));

  bench.scratch.write("MAP.DAT", "0 1\r\n");
  bench.graph.curves[0].colormap_file = "map";
  // The same CurveData is prepared a second time, so has_levels must follow the new record and not
  // the failed attempt before.
  ASSERT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 1);
  EXPECT_TRUE(curve.has_levels);
  EXPECT_EQ(curve.options.variable_count, 4);  // x, y, value and one for the map
}

// Labelled data is held in a single block, so of the 5000 rows the first 4096 remain, with labels
// from item 0 to item 4095. The quotes in the file keep the blank inside a label.
TEST(RowLabels, LabelledSetKeepsLabelsAndNumbersPoints) {
  CurveBench bench(GRAPH_PIE);
  std::string rows;
  for (int i = 0; i < 5000; ++i)
    rows += "\"item " + std::to_string(i) + "\" " + std::to_string(i) + "\r\n";
  bench.scratch.write("P.DAT", rows);
  bench.scratch.write("N.DAT", "10 1 x\r\n20 2 y\r\n");
  bench.add_curve("p");
  bench.add_curve("n/c0/c2");

  CurveData curve = bench.curve();
  // Labelled sets do not go through the bench's open: read_labelled_data takes the place of
  // begin_data_set and the block reads, straight after the file is opened at its set.
  ASSERT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 1);
  ASSERT_TRUE(open_data_file_at_set(curve, 0, bench.services));
  ASSERT_TRUE(read_labelled_data(curve, bench.services));
  EXPECT_EQ(curve.labels.labels.size(), 4096u);
  EXPECT_EQ(curve.labels.labels[4095], "item 4095");
  EXPECT_EQ(curve.store.rows_per_block, 4096);
  EXPECT_EQ(row_y_value(curve, 4095), 4095);
  EXPECT_FALSE(value_present(curve.store.missing, 0, 0));  // a text label is no value

  // With /c0 the first column is the point number instead of file data, so the cells read 0 and 1
  // although the file has 10 and 20 there. /c2 still takes y from the file.
  CurveData numbered = bench.curve();
  ASSERT_EQ(prepare_curve(numbered, bench.graph, 1, bench.services), 1);
  ASSERT_TRUE(open_data_file_at_set(numbered, 0, bench.services));
  ASSERT_TRUE(read_labelled_data(numbered, bench.services));
  EXPECT_EQ(store_cell(numbered.store, 0, 0), 0);  // the point number from 0
  EXPECT_EQ(store_cell(numbered.store, 1, 0), 1);
  EXPECT_EQ(row_y_value(numbered, 1), 2);
}

// A label that is also a number is kept twice, as the text "1991" and as the value 1991 in the
// store.
TEST(RowLabels, NumericLabelsGiveValuesToo) {
  CurveBench bench(GRAPH_COLUMN);
  bench.scratch.write("Q.DAT", "1990 5.5\r\n1991 7\r\n");
  bench.add_curve("q");
  CurveData curve = bench.curve();
  ASSERT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 1);
  ASSERT_TRUE(open_data_file_at_set(curve, 0, bench.services));
  ASSERT_TRUE(read_labelled_data(curve, bench.services));
  EXPECT_EQ(curve.labels.labels[1], "1991");
  EXPECT_EQ(store_cell(curve.store, 1, 0), 1991);
}

// Adding the second curve gives 1 + 10, 2 + nothing and 3 + 30. A NaN must leave its category's
// sum as it was, since adding it would turn the sum into NaN for every curve stacked above.
TEST(StackedSums, TwoCurvesOfThreeBars) {
  CurveBench bench(GRAPH_COLUMN);
  bench.scratch.write("S1.DAT", "a 1\r\nb 2\r\nc 3\r\n");
  bench.scratch.write("S2.DAT", "a 10\r\nb NaN\r\nc 30\r\n");
  bench.add_curve("s1");
  bench.add_curve("s2");
  std::vector<float> sums(3, 0.0f);
  for (size_t i = 0; i < 2; ++i) {
    CurveData curve = bench.curve();
    // Each curve has its own CurveData, so the running sums are handed in before the read and
    // taken out again afterwards.
    curve.stacked_sums = sums;
    ASSERT_TRUE(bench.open(curve, i));
    uint32_t n = read_xy_block(*curve.stream, curve.store, 0, bench.services);
    add_to_stacked_sums(curve, n, bench.services);
    sums = curve.stacked_sums;
  }
  EXPECT_EQ(sums, (std::vector<float>{11, 2, 33}));
}

TEST(StackedSums, RowsBeyondTheFirstBlockAddToTheirOwnCategories) {
  // A block holds 4096 rows, so 4200 categories take two blocks that share a row.
  CurveBench bench(GRAPH_COLUMN);
  std::string text;
  const uint32_t rows = 4200;
  for (uint32_t r = 0; r < rows; ++r) text += "a " + std::to_string(r) + "\r\n";
  bench.scratch.write("WIDE.DAT", text);
  bench.add_curve("wide");
  CurveData curve = bench.curve();
  // The sums need one entry per category of the whole set, not of one block.
  curve.stacked_sums.assign(rows, 0.0f);
  ASSERT_TRUE(bench.open(curve, 0));
  ASSERT_GT(curve.store.block_count, 1u);
  for (uint32_t block = 0; block < curve.store.block_count; ++block) {
    uint32_t n = read_xy_block(*curve.stream, curve.store, block, bench.services);
    ASSERT_GT(n, 0u);
    // The first block holds rows 0 to 4095 and the second rows 4095 to 4199. The sums must be
    // placed by the row's number in the set, and row 4095 must be added once, or its sum would be
    // 8190.
    add_to_stacked_sums(curve, n, bench.services);
  }
  for (uint32_t r = 0; r < rows; ++r) {
    ASSERT_EQ(curve.stacked_sums[r], static_cast<float>(r)) << "category " << r;
  }
}

TEST(CharacteristicCurve, ReadsCurveZeroOnly) {
  CurveBench bench(GRAPH_TRANSFER);
  bench.scratch.write("T.DAT", "0 0\r\n1 10\r\n2 40\r\n");
  bench.add_curve("t");
  CurveData curve = bench.curve();
  ASSERT_TRUE(read_characteristic_curve(curve, bench.graph, bench.services));
  EXPECT_TRUE(curve.characteristic.loaded);
  EXPECT_EQ(characteristic_y_value(curve, 2), 40);
  EXPECT_EQ(characteristic_y_value(curve, 3), 0);  // beyond its rows
  // The points stay in memory after the read, and the file is closed again.
  EXPECT_FALSE(curve.stream);

  // The same CurveData now holds a loaded curve. A failed read must clear that flag, so the old
  // points are not used for the new file, and it also sets the record's data_projection back to 0.
  bench.graph.curves[0].data_spec = "absent";
  bench.graph.curves[0].data_projection = 2;
  EXPECT_FALSE(read_characteristic_curve(curve, bench.graph, bench.services));
  EXPECT_FALSE(curve.characteristic.loaded);
  EXPECT_EQ(bench.graph.curves[0].data_projection, 0);
}

// The bin number is the distance from the axis minimum in steps, plus a half, cut to an integer.
// 0.24 gives 2.4 + 0.5 = 2.9 and so bin 2; -0.14 gives -0.9, which is cut to 0; -0.16 gives -1.1,
// which is cut to -1 and is not counted.
TEST(HistogramBins, CountsRoundToEdgesAndSkipMissingValues) {
  CurveBench bench(GRAPH_HISTO_1);
  bench.scratch.write("H.DAT",
                      "0.1\r\n0.24\r\n0.26\r\nNaN\r\nx\r\n-0.14\r\n-0.16\r\n5\r\n0.96\r\n1\r\n");
  bench.graph.axes[0].minimum = 0;
  bench.graph.axes[0].maximum = 1;
  bench.graph.axes[0].minor_step = 0.1;
  bench.add_curve("h");
  CurveData curve = bench.curve();
  ASSERT_TRUE(bench.open(curve, 0));
  uint32_t n = read_xy_block(*curve.stream, curve.store, 0, bench.services);
  HistogramBins bins;
  bin_values(bins, curve, bench.graph.axes, n);
  // 0.1 rounds to edge 1, 0.24 to 2, 0.26 to 3; -0.14 truncates into bin 0, -0.16 falls below.
  EXPECT_EQ(bins.counts[0], 1u);
  EXPECT_EQ(bins.counts[1], 1u);
  EXPECT_EQ(bins.counts[2], 1u);
  EXPECT_EQ(bins.counts[3], 1u);
  EXPECT_EQ(bins.counts[50], 1u);  // 5 on an axis of 0..1 still has its bin
  // The X maximum is an edge like any other: it and the values within half a bin below it round
  // to edge 10, the bin after the ten drawn.
  EXPECT_EQ(bins.counts[9], 0u);
  EXPECT_EQ(bins.counts[10], 2u);
  uint32_t total = 0;
  for (uint32_t count : bins.counts) total += count;
  // Ten rows less NaN, x and -0.16 leave seven.
  EXPECT_EQ(total, 7u);  // NaN and text are not counted
}

// Steps of 0.001 over 0 to 100 would need 100000 bins. The width grows to 0.01, which makes 10000,
// and is written into the axis itself, so bin_values changes the graph it is given. The value 50
// then falls in bin 50 / 0.01 = 5000.
TEST(HistogramBins, NarrowBinsAreWidenedAndStoredBack) {
  CurveBench bench(GRAPH_HISTO_1);
  bench.scratch.write("W.DAT", "50\r\n");
  bench.graph.axes[0].minimum = 0;
  bench.graph.axes[0].maximum = 100;
  bench.graph.axes[0].minor_step = 0.001;
  bench.add_curve("w");
  CurveData curve = bench.curve();
  ASSERT_TRUE(bench.open(curve, 0));
  uint32_t n = read_xy_block(*curve.stream, curve.store, 0, bench.services);
  HistogramBins bins;
  bin_values(bins, curve, bench.graph.axes, n);
  EXPECT_DOUBLE_EQ(bench.graph.axes[0].minor_step, 0.01);
  EXPECT_EQ(bins.counts[5000], 1u);
}

// Range and step are both zero, so there is no width to divide by; the bins stay empty although
// the file has a value on the axis.
TEST(HistogramBins, ZeroWidthCountsNothing) {
  CurveBench bench(GRAPH_HISTO_2);
  bench.scratch.write("Z.DAT", "1 1 1\r\n");
  bench.graph.axes[0].minimum = bench.graph.axes[0].maximum = 1;
  bench.graph.axes[0].minor_step = 0;
  bench.add_curve("z");
  CurveData curve = bench.curve();
  ASSERT_TRUE(bench.open(curve, 0));
  uint32_t n = read_xy_block(*curve.stream, curve.store, 0, bench.services);
  HistogramBins bins;
  bin_values(bins, curve, bench.graph.axes, n);
  for (uint32_t count : bins.counts) ASSERT_EQ(count, 0u);
}

}  // namespace

namespace {

TEST(HistogramBins, EveryValueOfALongSetCountsOnce) {
  // 10000 values over blocks of 4096 rows: no seam row is counted twice.
  CurveBench bench(GRAPH_HISTO_1);
  std::string values;
  for (int i = 0; i < 10000; ++i) values += std::to_string(i % 10) + ".0\r\n";
  bench.scratch.write("L.DAT", values);
  bench.graph.axes[0].minimum = 0;
  bench.graph.axes[0].maximum = 10;
  bench.graph.axes[0].minor_step = 1;
  bench.add_curve("l");
  CurveData curve = bench.curve();
  ASSERT_TRUE(bench.open(curve, 0));
  // Plain blocks share no row: 4096 + 4096 + 1808 = 10000.
  ASSERT_EQ(plain_block_count(curve.store), 3u);
  // The bins are declared outside the loop because bin_values adds to the counts already there;
  // each of the ten values occurs 1000 times over the three blocks.
  HistogramBins bins;
  for (uint32_t k = 0; k < plain_block_count(curve.store); ++k) {
    uint32_t n = read_plain_block(*curve.stream, curve.store, k, bench.services);
    bin_values(bins, curve, bench.graph.axes, n);
  }
  for (int b = 0; b < 10; ++b) EXPECT_EQ(bins.counts[static_cast<size_t>(b)], 1000u) << b;
}

// NaN, 12x and a row with no second column each give a slice of 0, so the rows keep their numbers
// and labels. A negative value is passed on as it is.
TEST(DataAccess, PieRowsCountMissingValuesAsZero) {
  CurveBench bench(GRAPH_PIE);
  bench.scratch.write("PIE.DAT", "a 5\r\nb -3\r\nc NaN\r\nd 12x\r\ne\r\n");
  bench.add_curve("pie");
  CurveData curve = bench.curve();
  ASSERT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 1);
  ASSERT_TRUE(open_data_file_at_set(curve, 0, bench.services));
  ASSERT_TRUE(read_labelled_data(curve, bench.services));
  std::vector<double> slices;
  slices.reserve(5);
  for (int32_t i = 0; i < 5; ++i) slices.push_back(pie_row_value(curve, i));
  EXPECT_EQ(slices, (std::vector<double>{5, -3, 0, 0, 0}));
  EXPECT_EQ(curve.labels.labels[4], "e");
}

}  // namespace

namespace {

TEST(DataPass, EverySetAndBlockOfACurve) {
  CurveBench bench(GRAPH_XY);
  std::string file = "3 2\r\n1 1\r\n2 2\r\n3 3\r\n";
  for (int i = 0; i < 5000; ++i) file += std::to_string(10 + i) + " 0\r\n";
  bench.scratch.write("D.DAT", file);
  bench.add_curve("d");
  bench.add_curve("d/2");
  // Curve d reads the set of 3 rows in one block and the set of 5000 in two, which makes 3 blocks
  // and 5003 points. With d/2 the small set is left out: 2 blocks and 5000 points.
  for (auto [index, expected_blocks, expected_points] :
       {std::tuple{0, 3, 5003u}, std::tuple{1, 2, 5000u}}) {
    CurveData curve = bench.curve();
    ASSERT_EQ(prepare_curve(curve, bench.graph, static_cast<size_t>(index), bench.services), 1);
    int blocks = 0;
    uint32_t points = 0;
    double point_number = 0;  // runs on through the blocks of a set
    bool numbers_run_on = true;
    ASSERT_TRUE(read_curve_sets(curve,
                                {.xy_block =
                                     [&](CurveData& c, uint32_t rows) {
                                       // Row 0 of every block but a set's first repeats the last
                                       // row of the block before, so it is skipped. The second
                                       // block of the long set has 905 rows and adds 904 points:
                                       // 4096 + 904 = 5000.
                                       uint32_t first = c.store.block_first_row == 0 ? 0 : 1;
                                       // Point numbers start from 0 in each set and not once for
                                       // the whole pass.
                                       if (first == 0) point_number = 0;
                                       for (uint32_t r = first; r < rows; ++r) {
                                         numbers_run_on = numbers_run_on &&
                                                          point_number_value(c, r) == point_number;
                                         ++point_number;
                                       }
                                       points += rows - first;
                                       ++blocks;
                                       return true;
                                     }},
                                bench.services));
    EXPECT_TRUE(numbers_run_on) << index;
    EXPECT_EQ(blocks, expected_blocks) << index;
    EXPECT_EQ(points, expected_points) << index;
    EXPECT_FALSE(curve.stream);
  }
  EXPECT_TRUE(bench.errors.empty());
}

// 9000 rows need three blocks, so a count of 1 proves that the pass stopped early. A handler that
// returns false and an abort request both make read_curve_sets return false.
TEST(DataPass, HandlerOrEscEndsThePass) {
  CurveBench bench(GRAPH_XY);
  std::string file;
  for (int i = 0; i < 9000; ++i) file += std::to_string(i) + " 0\r\n";
  bench.scratch.write("E.DAT", file);
  bench.add_curve("e");
  CurveData curve = bench.curve();
  ASSERT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 1);
  int blocks = 0;
  EXPECT_FALSE(read_curve_sets(curve,
                               {.xy_block =
                                    [&](CurveData&, uint32_t) {
                                      ++blocks;
                                      return false;
                                    }},
                               bench.services));
  EXPECT_EQ(blocks, 1);

  bool esc = false;
  DataServices services = bench.services;
  // The handler itself sets esc and then returns true, so only the abort request can end this
  // second pass before its next block.
  services.abort_requested = [&] { return esc; };
  blocks = 0;
  EXPECT_FALSE(read_curve_sets(curve,
                               {.xy_block =
                                    [&](CurveData&, uint32_t) {
                                      ++blocks;
                                      esc = true;
                                      return true;
                                    }},
                               services));
  EXPECT_EQ(blocks, 1);
}

TEST(DataPass, GridSetsGoToTheGridHandler) {
  CurveBench bench(GRAPH_SURFACE);
  bench.scratch.write("G.DAT", "0 10 20\r\n1 11 12\r\n2 21 22\r\n");
  bench.add_curve("g");
  CurveData curve = bench.curve();
  ASSERT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 1);
  uint32_t nodes_row = 0;
  ASSERT_TRUE(read_curve_sets(curve,
                              {.grid_set =
                                   [&](CurveData& c, const DataSetShape& set) {
                                     EXPECT_EQ(set.rows, 3u);
                                     nodes_row =
                                         read_grid_block(*c.stream, c.store, 0, bench.services);
                                     return true;
                                   }},
                              bench.services));
  EXPECT_EQ(nodes_row, 3u);
  // The store keeps the last block after the pass, so the nodes can still be read here, outside
  // the handler.
  EXPECT_EQ(grid_z_value(curve, 1, 1), 22);
}

}  // namespace

namespace {

// Whether a set is a grid is decided for each set anew. The first has 2 rows, one too few, and
// goes to xy_block; that must not turn the next, with 3 rows, into x-y data.
TEST(DataPass, ASetTooSmallForAGridLeavesTheNextSetAGrid) {
  CurveBench bench(GRAPH_SURFACE);
  bench.scratch.write("MIX.DAT",
                      "2 3\r\n1 2 3\r\n4 5 6\r\n"
                      "3 3\r\n0 10 20\r\n1 11 12\r\n2 21 22\r\n");
  bench.add_curve("mix");
  CurveData curve = bench.curve();
  ASSERT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 1);
  std::string seen;
  ASSERT_TRUE(
      read_curve_sets(curve,
                      {.xy_block = [&](CurveData&, uint32_t) { return seen += "xy ", true; },
                       .grid_set =
                           [&](CurveData& c, const DataSetShape&) {
                             read_grid_block(*c.stream, c.store, 0, bench.services);
                             seen += "grid " + std::to_string(grid_z_value(c, 1, 1));
                             return true;
                           }},
                      bench.services));
  EXPECT_EQ(seen, "xy grid 22.000000");
}

// Each set has a different value in its first node: 0, 1 and 2 in the sets with a line of counts,
// 7 in the last one without it. The list therefore shows a set that was skipped, repeated or read
// out of order.
TEST(DataPass, EveryGridSetOnceWhateverOrderItsBlocksWereRead) {
  CurveBench bench(GRAPH_SURFACE);
  std::string file;
  for (int set = 0; set < 3; ++set) {
    file += "3 3\r\n0 10 20\r\n1 " + std::to_string(set) + " 0\r\n2 0 0\r\n";
  }
  file += "0 10 20\r\n1 7 0\r\n2 0 0\r\n";  // a counted set ends the file
  bench.scratch.write("SETS.DAT", file);
  bench.add_curve("sets");
  CurveData curve = bench.curve();
  ASSERT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 1);
  std::vector<double> first_nodes;
  ASSERT_TRUE(read_curve_sets(curve,
                              {.grid_set =
                                   [&](CurveData& c, const DataSetShape&) {
                                     read_grid_block(*c.stream, c.store, 0, bench.services);
                                     first_nodes.push_back(grid_z_value(c, 0, 0));
                                     // A reader may leave the stream anywhere in the set.
                                     reader_seek(*c.stream, c.store.set_start);
                                     return true;
                                   }},
                              bench.services));
  // The handler leaves the stream at the start of its own set, so a pass that simply read on from
  // there would meet the same set again; read_curve_sets has to find the next set by itself.
  EXPECT_EQ(first_nodes, (std::vector<double>{0, 1, 2, 7}));
}

}  // namespace
