// The editor's data sets: one set held whole, its progress and warnings, and the files written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data/editor_data.h"
#include "tests/data/data_fixtures.h"

namespace {

// Tests how the editor holds one data set and writes marked parts of it to a file. A test writes
// an input file into the scratch directory, which is also the current one, then prepares the
// curve, opens the file at a set and reads it, in that order. The message callbacks append to
// vectors in the bench, so statuses, errors and warnings can be compared after the calls. The
// later tests hand the filled store to the writers and compare the output byte for byte, or check
// that a refused write left no file or an old file intact.
struct EditorBench {
  ScratchDirectory scratch;
  GraphPart graph;
  std::vector<std::string> statuses;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  // The callbacks capture `this`, so a copied or moved bench would go on filling the vectors of
  // the one it came from.
  DataServices services{
      .show_status = [this](std::string_view text) { statuses.emplace_back(text); },
      .show_error = [this](std::string_view text) { errors.emplace_back(text); },
      .show_warning = [this](std::string_view text) { warnings.emplace_back(text); },
      .abort_requested = nullptr,
  };

  explicit EditorBench(int16_t graph_type) { graph.header.graph_type = graph_type; }

  // Curve 0 reads `name`, prepared and opened by the editor with its first set read.
  CurveData read(const std::string& name, const std::string& options = "") {
    CurveRecord record;
    record.data_spec = name + options;
    // Replaces the whole list, so the record is at index 0 however often a bench reads.
    graph.curves = {record};
    CurveData curve;
    curve.user = USER_EDITOR;
    // EXPECT and not ASSERT, since ASSERT needs a function that returns void; after a failure the
    // remaining steps still run.
    EXPECT_EQ(prepare_curve(curve, graph, 0, services), 1);
    EXPECT_TRUE(open_data_file_at_set(curve, 0, services));
    EXPECT_TRUE(read_current_data_set(curve, 0, services));
    return curve;
  }
  // Gives an empty string for a file that doesn't exist, so tests for absence ask the file system
  // instead. Binary mode keeps the \r\n pairs for exact comparison.
  std::string file(const std::string& name) const {
    std::ifstream in(scratch.path / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// Row i is "i 2i", so a cell's value tells its row. With the flag, rows 0, 3, 6 and so on have NaN
// as their second value.
std::string xy_rows(int rows, bool missing_every_third = false) {
  std::string text;
  for (int i = 0; i < rows; ++i) {
    text += std::to_string(i) + " " +
            (missing_every_third && i % 3 == 0 ? std::string("NaN") : std::to_string(i * 2)) +
            "\r\n";
  }
  return text;
}

TEST(EditorDataSet, LargeSetIsCutWithAWarning) {
  EditorBench bench(GRAPH_XY);
  bench.scratch.write("BIG.DAT", xy_rows(10000));
  // The field says "big" while the file is BIG.DAT: upper case and extension both come from the
  // editor's own name handling.
  CurveData curve = bench.read("big");
  EXPECT_EQ(curve.store.rows_per_block, 4096);
  EXPECT_EQ(curve.store.block_count, 1u);
  // Row 4095 is the last one kept, and its second value is 2 * 4095 = 8190.
  EXPECT_EQ(store_cell(curve.store, 4095, 1), 8190);
  ASSERT_EQ(bench.warnings.size(), 1u);
  EXPECT_EQ(bench.warnings[0], "Warning! Only first 4096 of 10000 rows will be stored in mem");
}

TEST(EditorDataSet, GridOf200ColumnsHolds61Rows) {
  EditorBench bench(GRAPH_SURFACE);
  std::string grid = "100 200\r\n";
  for (int r = 0; r < 100; ++r) {
    for (int c = 0; c < 200; ++c) grid += std::to_string(r + c) + " ";
    grid += "\r\n";
  }
  bench.scratch.write("GRID.DAT", grid);
  CurveData curve = bench.read("grid");
  EXPECT_TRUE(curve.store.surface_layout);
  EXPECT_EQ(curve.store.column_count, 200);
  // A block holds at most 12288 values: 12288 / 200 = 61.44, rounded down to 61 whole rows.
  EXPECT_EQ(curve.store.rows_per_block, 61);
}

TEST(EditorDataSet, ProgressOfALongSet) {
  EditorBench bench(GRAPH_XY);
  bench.scratch.write("LONG.DAT", "\\ a comment\r\n\r\n" + xy_rows(1500));
  bench.read("long");
  std::vector<std::string> progress;
  for (const std::string& status : bench.statuses) {
    // Other status texts are dropped here, so that the list below can be compared whole, with its
    // order and the repeated 0%.
    if (status.starts_with("Data set read")) progress.push_back(status);
  }
  std::vector<std::string> expected = {
      "Data set read 0% complete...", "Data set read 0% complete...",
      "Data set read 43% complete...", "Data set read 87% complete..."};
  EXPECT_EQ(progress, expected);
}

TEST(EditorDataSet, NamedSetOnly) {
  EditorBench bench(GRAPH_XY);
  bench.scratch.write("TWO.DAT", "1 2\r\n5 6\r\n1 2\r\n7 8\r\n");
  // Built by hand because EditorBench::read expects set 0 to be readable, which the named set 2
  // rules out.
  CurveRecord record;
  record.data_spec = "two/2";
  bench.graph.curves = {record};
  CurveData curve;
  curve.user = USER_EDITOR;
  ASSERT_EQ(prepare_curve(curve, bench.graph, 0, bench.services), 1);
  // Opening at set 0 succeeds; it is the read that turns the set down. "/2" counts from one, so
  // the wanted set has index 1.
  ASSERT_TRUE(open_data_file_at_set(curve, 0, bench.services));
  EXPECT_FALSE(read_current_data_set(curve, 0, bench.services));  // not the named set
  ASSERT_TRUE(open_data_file_at_set(curve, 1, bench.services));
  ASSERT_TRUE(read_current_data_set(curve, 1, bench.services));
  // Each "1 2" line is a header for one row of two values, so the second set's row is "7 8".
  EXPECT_EQ(store_cell(curve.store, 0, 0), 7);
  EXPECT_FALSE(read_or_skip_data_set(curve, true, bench.services));  // no set is left
}

TEST(EditorDataSet, ValidRowsAndColumns) {
  EditorBench bench(GRAPH_XY);
  bench.scratch.write("M.DAT", xy_rows(9, true));  // rows 0, 3, 6 miss column 1
  CurveData curve = bench.read("m");
  // Both ranges include their ends. Of rows 0 to 8, three lack column 1, which leaves 6 complete
  // rows and column 0 as the one complete column.
  ValidCounts counts = count_valid_rows_cols(curve.store, 0, 8, 0, 1);
  EXPECT_EQ(counts.rows, 6u);
  EXPECT_EQ(counts.columns, 1u);
  counts = count_valid_rows_cols(curve.store, 1, 2, 0, 1);
  EXPECT_EQ(counts.rows, 2u);
  EXPECT_EQ(counts.columns, 2u);
  EXPECT_FALSE(point_values_present(curve.store, 3, 0));
  EXPECT_TRUE(point_values_present(curve.store, 4, 0));
}

TEST(DataSetExport, MarkedPointsInOrderWithoutMissingRows) {
  EditorBench bench(GRAPH_XY);
  bench.scratch.write("M.DAT", xy_rows(50, true));
  CurveData curve = bench.read("m");
  // The marks are given backwards, 14 to 10, and the rows still come out in rising order.
  ASSERT_TRUE(write_data_set_file(curve.store, {.first_point = 14, .last_point = 10}, "OUT.DAT",
                                  false, bench.services));
  // Row 12 is a multiple of 3 and so is missing. The header counts the four rows written, not the
  // five marked.
  EXPECT_EQ(bench.file("OUT.DAT"), "4 2\r\n10 20 \r\n11 22 \r\n13 26 \r\n14 28 \r\n");
  // Appended as a second set.
  ASSERT_TRUE(write_data_set_file(curve.store, {.first_point = 1, .last_point = 1}, "OUT.DAT", true,
                                  bench.services));
  EXPECT_TRUE(bench.file("OUT.DAT").ends_with("14 28 \r\n1 2\r\n1 2 \r\n"));
}

TEST(DataSetExport, NothingToWriteLeavesTheFileAlone) {
  EditorBench bench(GRAPH_XY);
  // NaN and the unreadable x both count as missing, so neither row is complete.
  bench.scratch.write("M.DAT", "1 NaN\r\n2 x\r\n");
  bench.scratch.write("KEEP.DAT", "precious");
  CurveData curve = bench.read("m");
  EXPECT_FALSE(write_data_set_file(curve.store, {.first_point = 0, .last_point = 1}, "KEEP.DAT",
                                   false, bench.services));
  // The old contents survive only if the rows are checked before the file is opened for writing,
  // which would empty it.
  EXPECT_EQ(bench.file("KEEP.DAT"), "precious");
}

TEST(DataSetExport, GridChecksAndLayout) {
  const std::string grid =
      "0 10 20 30\r\n"
      "1 11 12 13\r\n"
      "2 21 NaN 23\r\n"
      "3 31 32 33\r\n";
  EditorBench bench(GRAPH_SURFACE);
  bench.scratch.write("G.DAT", grid);
  CurveData curve = bench.read("g");
  ASSERT_TRUE(curve.store.surface_layout);
  // The range counts grid nodes, without the coordinate row and column: column 0 is the one headed
  // 10, point 0 the line that starts with 1.
  MarkedRange all{.first_point = 2, .last_point = 0, .first_column = 0, .last_column = 2};
  ASSERT_TRUE(write_data_set_file(curve.store, all, "OUT.DAT", false, bench.services));
  // Row 1 and column 1 hold the missing node, so both are left out.
  EXPECT_EQ(bench.file("OUT.DAT"), "3 3\r\n0 10 30 \r\n1 11 13 \r\n3 31 33 \r\n");

  // Leaving out row 1 for its NaN would keep a single row of nodes, and the write is refused.
  MarkedRange one_row{.first_point = 0, .last_point = 1, .first_column = 0, .last_column = 2};
  EXPECT_FALSE(write_data_set_file(curve.store, one_row, "NO.DAT", false, bench.services));
  EXPECT_EQ(bench.errors.back(), "Occurance of NaN too frequent");
  EXPECT_FALSE(std::filesystem::exists(bench.scratch.path / "NO.DAT"));
}

TEST(DataSetExport, GridWithMissingCoordinates) {
  struct Case {
    const char* grid;
    const char* error;
  };
  // A missing coordinate is an error of its own, unlike a missing node, whose row and column are
  // left out. The first column holds X and the first line Y.
  const Case cases[] = {
      {"0 10 20\r\nNaN 1 2\r\n2 3 4\r\n", "NaN invalid value for X"},
      {"0 x 20\r\n1 1 2\r\n2 3 4\r\n", "NaN invalid value for Y"},
  };
  for (const Case& c : cases) {
    // A new bench for each case starts with an empty error list, so the last error belongs to this
    // case.
    EditorBench bench(GRAPH_SURFACE);
    bench.scratch.write("G.DAT", c.grid);
    CurveData curve = bench.read("g");
    MarkedRange all{.first_point = 0, .last_point = 1, .first_column = 0, .last_column = 1};
    EXPECT_FALSE(write_data_set_file(curve.store, all, "OUT.DAT", false, bench.services));
    // Calling back() on an empty vector is undefined, so the test must stop here if no error came.
    ASSERT_FALSE(bench.errors.empty()) << c.grid;
    EXPECT_EQ(bench.errors.back(), c.error);
  }
}

TEST(PaddedWorkData, PaddingCarriesTheXSpacingOn) {
  EditorBench bench(GRAPH_XY);
  std::string rows;
  for (int i = 0; i < 100; ++i) rows += std::to_string(i) + " " + std::to_string(i % 7) + "\r\n";
  bench.scratch.write("P.DAT", rows);
  CurveData curve = bench.read("p");
  ASSERT_TRUE(
      write_padded_work_data(curve, curve.path, 0, 2, 99, 0, 28, "MV_WORK2", bench.services));
  std::string text = bench.file("MV_WORK2");
  // The header counts data and padding together: 100 + 28 = 128.
  EXPECT_TRUE(text.starts_with("128 2\r\n0 0 \r\n1 1 \r\n")) << text.substr(0, 40);
  // Padding goes on from x = 99 in steps of 1 with y = 0, up to 99 + 28 = 127. Padded lines have
  // no space before the line end, unlike data rows.
  EXPECT_NE(text.find("99 1 \r\n100 0\r\n101 0\r\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with("126 0\r\n127 0\r\n"));
  EXPECT_EQ(curve.store.column_count, 0);  // the data buffers are freed
}

TEST(PaddedWorkData, EqualRowsWriteNothing) {
  EditorBench bench(GRAPH_XY);
  bench.scratch.write("P.DAT", xy_rows(5));
  CurveData curve = bench.read("p");
  // Rows 3 and 3 mark one point, which has no x spacing to carry on; the call returns false and no
  // file appears.
  EXPECT_FALSE(
      write_padded_work_data(curve, curve.path, 0, 2, 3, 3, 4, "MV_WORK2", bench.services));
  EXPECT_FALSE(std::filesystem::exists(bench.scratch.path / "MV_WORK2"));
}

}  // namespace
