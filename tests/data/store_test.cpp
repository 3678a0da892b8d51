// The block store: sizes, blocks and their seams, grids, missing values and short rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/data/block_store.h"
#include "core/data/missing_values.h"
#include "core/data/testing/noisy_xy.h"
#include "tests/data/data_fixtures.h"

namespace {

// Tests the store that holds a data set one block at a time, so that a file of any length needs
// limited memory. A set is scanned for its size, the store is allocated for it, and blocks are
// then read into the same cells, each replacing the one before. Neighbouring blocks share a row,
// which is why many loops here skip row 0 of later blocks. XY blocks are read in rising order,
// while grid blocks may come in any order once the set is indexed. Missing cells hold 0 and are
// told apart by a separate list, which follows the current block.
const DataServices NO_SERVICES{};

// A set scanned and sized as the data pass does it, the reader left at its first row.
struct OpenSet {
  DataReader reader;
  DataBlockStore store;
  // Kept next to the store because the two can disagree: a grid that is too small is stored as XY
  // data while the options still ask for a surface.
  ReadingOptions options;
};

OpenSet open_set(const std::string& bytes, ReadingOptions options = {}) {
  OpenSet set{reader_over(bytes), {}, options};
  // Taken before the scan, which moves the reader.
  int64_t start = reader_position(set.reader);
  DataSetShape shape = scan_data_layout(set.reader, nullptr, NO_SERVICES);
  EXPECT_NE(shape.layout, LAYOUT_ERROR);
  // Counting reads to the end of the rows, so the reader has to go back. After a header it already
  // stands at the first row, and going back would read the header as data.
  if (shape.layout == LAYOUT_COUNTED) reader_seek(set.reader, start);
  // The position passed is where the rows begin, so this must follow the seek.
  alloc_block_store(set.store, set.options, shape.rows, shape.columns, reader_position(set.reader));
  return set;
}

std::string numbered_rows(int rows, int columns) {
  std::string bytes;
  char cell[32];
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      // The value is row * 100 + column, so a cell shows where it came from. With two columns the
      // first line is "0 1", which is no header because of its zero.
      std::snprintf(cell, sizeof cell, "%d ", r * 100 + c);
      bytes += cell;
    }
    bytes += "\r\n";
  }
  return bytes;
}

TEST(BlockStore, Sizes) {
  struct Case {
    uint32_t columns;
    uint32_t rows;
    int32_t column_count;
    int32_t rows_per_block;
  };
  // Rows per block are 12288 / columns rounded down, at most 4096 and at most the rows of the set:
  // 12288 / 100 gives 122, and 2 columns hit the 4096 limit. Columns beyond 4096 are cut, which
  // leaves 3 rows.
  const Case cases[] = {
      {2, 5000, 2, 4096},  {2, 10, 2, 10},       {4, 5000, 4, 3072}, {100, 401, 100, 122},
      {5000, 10, 4096, 3}, {200, 4096, 200, 61}, {1, 0, 1, 0},
  };
  for (const Case& c : cases) {
    StoreSize size = store_size(c.columns, c.rows);
    EXPECT_EQ(size.column_count, c.column_count) << c.columns << "x" << c.rows;
    EXPECT_EQ(size.rows_per_block, c.rows_per_block) << c.columns << "x" << c.rows;
  }
  // Each block after the first brings one row fewer than it holds: 4096 rows, then up to 4095 new
  // ones.
  EXPECT_EQ(store_block_count(5000, 4096, false), 2u);
  EXPECT_EQ(store_block_count(4096, 4096, false), 1u);
  // Grid blocks also repeat the coordinate row. Of 122 rows 121 are data and 120 are new after the
  // first block, so 400 data rows need 121 + 120 + 120 + 39, four blocks.
  EXPECT_EQ(store_block_count(401, 122, true), 4u);
}

TEST(BlockStore, BlocksShareOneRowAndNumberPointsThroughTheSet) {
  ReadingOptions options;
  options.variable_count = 3;
  options.column_selection[2] = POINT_NUMBER_COLUMN;  // as /C1/C2/C0
  OpenSet set = open_set(numbered_rows(5000, 2), options);
  DataBlockStore& store = set.store;
  ASSERT_EQ(store.rows_per_block, 4096);  // 3 x 4096 fits 12288
  ASSERT_EQ(store.block_count, 2u);

  EXPECT_EQ(read_xy_block(set.reader, store, 0, NO_SERVICES), 4096u);
  EXPECT_EQ(store_cell(store, 4095, 0), 409500);
  EXPECT_EQ(store_cell(store, 0, 2), 1);

  // The shared row 4095 and the 904 rows after it.
  EXPECT_EQ(read_xy_block(set.reader, store, 1, NO_SERVICES), 905u);
  EXPECT_EQ(store.block_first_row, 4095u);
  EXPECT_EQ(store_cell(store, 0, 0), 409500);  // the seam row, carried over
  EXPECT_EQ(store_cell(store, 1, 0), 409600);
  EXPECT_EQ(store_cell(store, 1, 2), 4097);  // its 1-based point number
  // Row 904 of this block is row 4095 + 904 = 4999 of the set, the last one.
  EXPECT_EQ(store_cell(store, 904, 1), 499901);
}

TEST(BlockStore, SmallBlocksKeepTheCurveJoined) {
  // 3 values a row of 4096 columns: 3 rows per block.
  ReadingOptions options;
  // 12288 / 4096 = 3, so a handful of lines is enough to cross several seams. The file has far
  // fewer columns than that.
  options.variable_count = 4096;
  OpenSet set = open_set(numbered_rows(7, 1), options);
  ASSERT_EQ(set.store.rows_per_block, 3);
  // The blocks hold rows 0 to 2, 2 to 4 and 4 to 6.
  ASSERT_EQ(set.store.block_count, 3u);
  double last = -1;
  for (uint32_t k = 0; k < set.store.block_count; ++k) {
    uint32_t n = read_xy_block(set.reader, set.store, k, NO_SERVICES);
    // A block must open with the row that closed the previous one, or a drawn curve would have a
    // gap at the seam.
    if (k > 0) {
      EXPECT_EQ(store_cell(set.store, 0, 0), last) << k;
    }
    last = store_cell(set.store, static_cast<int32_t>(n) - 1, 0);
  }
  EXPECT_EQ(last, 600);
}

TEST(BlockStore, MissingCellsAreMarkedPerBlock) {
  std::string bytes;
  for (int r = 0; r < 10; ++r) bytes += r == 6 ? "6 NaN\r\n" : std::to_string(r) + " 1\r\n";
  ReadingOptions options;
  options.variable_count = 4096;  // 3 rows a block, seams at set rows 2, 4, 6, 8
  OpenSet set = open_set(bytes, options);
  ASSERT_EQ(set.store.rows_per_block, 3);
  std::vector<uint32_t> missing_set_rows;
  for (uint32_t k = 0; k < set.store.block_count; ++k) {
    uint32_t n = read_xy_block(set.reader, set.store, k, NO_SERVICES);
    // Leaves out the shared row of later blocks; row 6 closes block 2 and opens block 3, and would
    // be listed twice.
    for (uint32_t r = (k == 0 ? 0 : 1); r < n; ++r) {
      if (!value_present(set.store.missing, r, 1)) {
        // Marks are kept by row within the block, so the row is converted to its place in the set
        // before comparing.
        missing_set_rows.push_back(set_row_of(set.store, static_cast<int32_t>(r)));
      }
    }
    // Set row 6 opens block 3 with its mark; block 4 overwrites the marked cells.
    if (k == 3) {
      EXPECT_FALSE(value_present(set.store.missing, 0, 1));
    }
    if (k == 4) {
      EXPECT_TRUE(column_values_present(set.store.missing, 1, 0, 2));
    }
  }
  EXPECT_EQ(missing_set_rows, std::vector<uint32_t>{6});
}

TEST(BlockStore, ShortRowsAreMissingAndAbsentColumnsZero) {
  // Rows 1 and 2 lack column 2; no row has column 5.
  ReadingOptions options;
  options.variable_count = 4;
  // The third entry asks for the sixth column, which is beyond the widest row of the set.
  options.column_selection = {0, 2, 5, POINT_NUMBER_COLUMN};
  OpenSet set = open_set("1 2 3\r\n4 5\r\n6\r\n7 8 9\r\n", options);
  ASSERT_EQ(read_xy_block(set.reader, set.store, 0, NO_SERVICES), 4u);
  const DataBlockStore& store = set.store;
  EXPECT_TRUE(value_present(store.missing, 0, 1));
  EXPECT_FALSE(value_present(store.missing, 1, 1));
  EXPECT_FALSE(value_present(store.missing, 2, 1));
  // A missing cell reads as 0, so its value can't be told from a real zero without asking the
  // list.
  EXPECT_EQ(store_cell(store, 1, 1), 0);
  EXPECT_EQ(store_cell(store, 3, 1), 9);
  for (uint32_t r = 0; r < 4; ++r) {
    // A column that the whole set lacks is filled with zeros and not marked, or no row would ever
    // be complete.
    EXPECT_TRUE(value_present(store.missing, r, 2)) << r;  // no column 5 at all
    EXPECT_EQ(store_cell(store, static_cast<int32_t>(r), 2), 0);
    EXPECT_EQ(store_cell(store, static_cast<int32_t>(r), 3), r + 1);
  }
}

TEST(BlockStore, ShortRowDoesNotShowThePreviousBlock) {
  // 3 rows a block; row 4 (in block 1) is short.
  ReadingOptions options;
  options.variable_count = 4096;
  std::string bytes = "0 10\r\n1 11\r\n2 12\r\n3 13\r\n4\r\n5 15\r\n";
  OpenSet set = open_set(bytes, options);
  read_xy_block(set.reader, set.store, 0, NO_SERVICES);
  read_xy_block(set.reader, set.store, 1, NO_SERVICES);
  ASSERT_EQ(set.store.block_first_row, 2u);
  // Block 1 holds set rows 2 to 4, so the short row lands at row 2, where block 0 had "2 12".
  // Without clearing, the old 12 would show in the second column.
  EXPECT_EQ(store_cell(set.store, 2, 0), 4);
  EXPECT_EQ(store_cell(set.store, 2, 1), 0);
  EXPECT_FALSE(value_present(set.store.missing, 2, 1));
}

TEST(BlockStore, RowsTheFileLacksAreMissing) {
  OpenSet set = open_set("4 2\r\n1 2\r\n3 4\r\n");  // the header promises 4 rows
  // The count follows the header, not the lines found; the two absent rows are there but marked.
  ASSERT_EQ(read_xy_block(set.reader, set.store, 0, NO_SERVICES), 4u);
  EXPECT_TRUE(row_complete(set.store, 1));
  EXPECT_FALSE(row_complete(set.store, 2));
  EXPECT_FALSE(row_complete(set.store, 3));
}

TEST(BlockStore, RowOrientationReadsOnlyTheSetsOwnLines) {
  ReadingOptions options;
  options.in_columns = false;
  options.column_selection[0] = 1;  // /R2/R1
  options.column_selection[1] = 0;
  OpenSet set = open_set("2 3\r\n1 2 3\r\n4 5\r\n2 1\r\n9 9\r\n", options);
  ASSERT_EQ(set.store.total_rows, 3u);
  ASSERT_EQ(read_xy_block(set.reader, set.store, 0, NO_SERVICES), 3u);
  EXPECT_EQ(store_cell(set.store, 0, 0), 4);
  EXPECT_EQ(store_cell(set.store, 1, 0), 5);
  // The third value must not be taken from the following "2 1" line, which opens the next set.
  EXPECT_FALSE(value_present(set.store.missing, 2, 0));  // line 2 is short
  EXPECT_EQ(store_cell(set.store, 2, 1), 3);
  // The next set is untouched.
  EXPECT_EQ(scan_data_layout(set.reader, nullptr, NO_SERVICES).layout, LAYOUT_HEADER);
}

TEST(BlockStore, GridSetsUnder3By3AreXyData) {
  ReadingOptions options;
  options.surface_layout = true;
  options.variable_count = 3;
  OpenSet set = open_set("0 1 2\r\n5 6 7\r\n", options);
  // The set has two lines of three values, one line too few for a grid.
  EXPECT_FALSE(set.store.surface_layout);
  EXPECT_TRUE(set.options.surface_layout);  // for the sets after this one
}

std::string grid_file(int rows, int columns) {
  // The first data line starts with a corner 0, followed by the column coordinates 10, 20 and so
  // on.
  std::string bytes = std::to_string(rows) + " " + std::to_string(columns) + "\r\n0";
  for (int c = 1; c < columns; ++c) bytes += " " + std::to_string(c * 10);
  bytes += "\r\n";
  for (int r = 1; r < rows; ++r) {
    bytes += std::to_string(r);
    // Node values are row * 1000 + column, so row 121, column 99 holds 121099.
    for (int c = 1; c < columns; ++c) bytes += " " + std::to_string(r * 1000 + c);
    bytes += "\r\n";
  }
  return bytes;
}

TEST(BlockStore, LargeGridIsIndexedAndReadInAnyOrder) {
  ReadingOptions options;
  options.surface_layout = true;
  OpenSet set = open_set(grid_file(401, 100), options);
  DataBlockStore& store = set.store;
  ASSERT_EQ(store.column_count, 100);
  ASSERT_EQ(store.rows_per_block, 122);
  ASSERT_EQ(store.block_count, 4u);
  // Must come before the reads below, which jump between blocks.
  ASSERT_TRUE(index_large_data_set(set.reader, store, NO_SERVICES));
  for (uint32_t k : {3u, 1u, 0u, 2u}) {
    uint32_t held = read_grid_block(set.reader, store, k, NO_SERVICES);
    // Row 0 is the coordinate row, so data starts at row 1, and each block moves on by 120: block
    // 1 starts at row 121, the last row of block 0.
    uint32_t first = k * 120 + 1;
    ASSERT_EQ(store.block_first_row, first);
    // The added 1 is the coordinate row. Block 3 starts at row 361 and holds 401 - 361 + 1 = 41
    // rows.
    EXPECT_EQ(held, std::min(121u, 401 - first) + 1) << k;
    EXPECT_EQ(store_cell(store, 0, 5), 50) << k;  // the column coordinates, every block
    EXPECT_EQ(store_cell(store, 1, 0), first) << k;
    EXPECT_EQ(store_cell(store, 1, 99), first * 1000 + 99) << k;
  }
}

TEST(BlockStore, WideGridKeepsItsFirst4096Columns) {
  ReadingOptions options;
  options.surface_layout = true;
  OpenSet set = open_set(grid_file(4, 5000), options);
  EXPECT_EQ(set.store.column_count, 4096);
  EXPECT_EQ(set.store.rows_per_block, 3);
  // Three rows per block are the coordinates and two data rows, so data rows 1 to 3 are held as 1
  // and 2, then 2 and 3.
  EXPECT_EQ(set.store.block_count, 2u);
}

TEST(BlockStore, PagesThroughALargeFile) {
  // 300,000 rows, every second one missing: the store never holds more than one block.
  OpenSet set = open_set(noisy_xy_data(300000, true));
  DataBlockStore& store = set.store;
  ASSERT_EQ(store.total_rows, 300000u);
  EXPECT_LE(store.cells.size(), static_cast<size_t>(STORE_VALUE_LIMIT));
  uint64_t points = 0;
  uint64_t missing = 0;
  double last_x = -1;
  for (uint32_t k = 0; k < store.block_count; ++k) {
    uint32_t n = read_xy_block(set.reader, store, k, NO_SERVICES);
    ASSERT_GT(n, 0u);
    for (uint32_t r = (k == 0 ? 0 : 1); r < n; ++r) {
      ++points;
      missing += !row_complete(store, static_cast<int32_t>(r));
      double x = store_cell(store, static_cast<int32_t>(r), 0);
      // Strictly rising x across the seams shows that no row is repeated or out of order.
      EXPECT_GT(x, last_x);
      last_x = x;
    }
  }
  EXPECT_EQ(points, 300000u);
  EXPECT_EQ(missing, 150000u);
  EXPECT_DOUBLE_EQ(last_x, 299.999);
}

TEST(MissingValues, RecordAndAsk) {
  MissingValueList list;
  // An empty list means that everything is present.
  EXPECT_TRUE(row_values_present(list, 3, 0, 10));
  record_missing_value(list, 7, 2);
  record_missing_value(list, 7, 2);
  record_missing_value(list, 100, 2);
  record_missing_value(list, 3, 5);
  // Counts the columns with a missing value, here 2 and 5, not the values themselves.
  EXPECT_EQ(list_count(list), 2);
  EXPECT_EQ(list.columns[0].column, 2);
  EXPECT_EQ(list.columns[0].row_count, 2u);  // recorded twice, listed once
  EXPECT_FALSE(value_present(list, 7, 2));
  EXPECT_TRUE(value_present(list, 7, 3));
  EXPECT_TRUE(row_values_present(list, 7, 3, 10));
  EXPECT_FALSE(row_values_present(list, 7, 0, 2));
  // Both ends of a range are included: row 100 counts in 8 to 100 and is outside 8 to 99.
  EXPECT_FALSE(column_values_present(list, 2, 8, 100));
  EXPECT_TRUE(column_values_present(list, 2, 8, 99));
  EXPECT_TRUE(column_values_present(list, 2, 101, 60000));
  clear_missing_value(list, 7, 2);
  EXPECT_TRUE(value_present(list, 7, 2));
  // Row 100 is still listed, so the column keeps its entry.
  EXPECT_EQ(list.columns[0].row_count, 1u);
  // Bounds compare unsigned: a negative row is never listed.
  EXPECT_TRUE(value_present(list, static_cast<uint32_t>(-1), 2));
  free_missing_value_list(list);
  EXPECT_EQ(list_count(list), 0);
}

}  // namespace

namespace {

// Bytes of every kind, with the characters that matter to the tokenizer made common.
std::string arbitrary_bytes(uint32_t seed, size_t size) {
  const char common[] = "0123456789.+-eE \t,\r\n\\\"NaN";
  std::string bytes;
  for (size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    uint32_t pick = seed >> 16;
    // About one byte in four is arbitrary, the rest come from the common characters. The shift
    // keeps the choice of character apart from the two bits that decide the kind, and the - 1
    // leaves out the closing NUL of the array.
    bytes +=
        pick % 4 == 0 ? static_cast<char>(pick >> 3) : common[(pick >> 3) % (sizeof common - 1)];
  }
  return bytes;
}

TEST(BlockStore, ArbitraryBytesAreReadSafely) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    std::string bytes = arbitrary_bytes(seed, 50 + seed * 7);
    if (seed % 3 == 0) bytes.insert(0, "3 4\r\n");  // a header that the rows may not keep
    for (bool surface : {false, true}) {
      ReadingOptions options;
      options.surface_layout = surface;
      options.variable_count = 1 + static_cast<int32_t>(seed % 6);
      // Runs from -1 to 3, so the selection also goes below the first column and past short rows.
      options.column_selection[0] = static_cast<int32_t>(seed % 5) - 1;
      options.in_columns = seed % 7 != 0;
      DataReader reader = reader_over(bytes);
      int64_t start = reader_position(reader);
      DataSetShape shape = scan_data_layout(reader, nullptr, NO_SERVICES);
      // Bytes without any value give no set, and there is nothing to allocate.
      if (shape.layout == LAYOUT_ERROR) continue;
      if (shape.layout == LAYOUT_COUNTED) {
        ASSERT_TRUE(reader_seek(reader, start));
      }
      DataBlockStore store;
      alloc_block_store(store, options, shape.rows, shape.columns, reader_position(reader));
      ASSERT_LE(store.cells.size(), static_cast<size_t>(STORE_VALUE_LIMIT));
      // Asks the store and not the options, because a set under 3 by 3 was turned into XY data
      // during allocation.
      if (store.surface_layout) {
        ASSERT_TRUE(index_large_data_set(reader, store, NO_SERVICES));
        // Goes from the last block to the first; testing before the decrement lets an unsigned
        // counter stop at 0 and skips the loop when there are no blocks.
        for (uint32_t k = store.block_count; k-- > 0;)
          read_grid_block(reader, store, k, NO_SERVICES);
      } else {
        for (uint32_t k = 0; k < store.block_count; ++k) {
          ASSERT_LE(read_xy_block(reader, store, k, NO_SERVICES),
                    static_cast<uint32_t>(store.rows_per_block));
        }
      }
      // Digits and exponents in random order can spell numbers beyond the range of a double, and
      // these must not reach the cells as infinity.
      for (double value : store.cells) ASSERT_TRUE(std::isfinite(value)) << seed;
    }
  }
}

}  // namespace
