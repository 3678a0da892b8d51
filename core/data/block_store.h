// The data block store: the part of a data set held in memory, as columns of doubles.
//
// A store never holds more than 12288 values. A set that does not fit is read in blocks of rows,
// each overlapping the one before by one row (x-y data) or one grid row (surface grids), so that
// no segment or grid cell is lost at a seam. X-y blocks are read one after another; grid blocks
// may be visited in any order and are found by their file offsets. The editor holds one set the
// same way in a single block (its data matrix).
//
// Cells of short rows and of rows the file lacks are missing, unless the set has no such column
// at all, which reads as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/curve_options.h"
#include "core/data/data_services.h"
#include "core/data/data_tokens.h"
#include "core/data/missing_values.h"

constexpr int32_t STORE_VALUE_LIMIT = 12288;
constexpr int32_t STORE_COLUMN_LIMIT = 4096;
constexpr int32_t STORE_ROW_LIMIT = 4096;

struct DataBlockStore {
  std::vector<double> cells;  // column c, row r at c * rows_per_block + r
  int32_t column_count = 0;
  int32_t rows_per_block = 0;
  uint32_t file_columns = 0;     // the file's columns for a grid, else the variable count
  uint32_t total_rows = 0;       // points of the set (file columns in row orientation)
  uint32_t block_first_row = 0;  // set row in block row 0 (x-y), or in block row 1 (grids)
  uint32_t block_count = 0;
  std::vector<int64_t> block_offsets;  // grids: the start of each block's first line

  // How the set is read, fixed when the store is sized.
  bool surface_layout = false;
  bool in_columns = true;
  ColumnSelection column_selection = identity_selection();
  uint32_t set_rows = 0;  // the scan's counts: file lines and tokens per line of the set
  uint32_t set_columns = 0;
  int64_t set_start = -1;      // offset of the set's first row (row 0 of a grid)
  bool grid_top_read = false;  // row 0 of a grid, read with the first block visited

  MissingValueList missing;
};

inline double store_cell(const DataBlockStore& store, int32_t row, int32_t column) {
  if (row < 0 || row >= store.rows_per_block || column < 0 || column >= store.column_count) {
    return 0.0;
  }
  return store.cells[static_cast<size_t>(column) * static_cast<size_t>(store.rows_per_block) +
                     static_cast<size_t>(row)];
}

inline double& store_cell_ref(DataBlockStore& store, int32_t row, int32_t column) {
  return store.cells[static_cast<size_t>(column) * static_cast<size_t>(store.rows_per_block) +
                     static_cast<size_t>(row)];
}

// The sizes for C columns to hold and T rows (points).
struct StoreSize {
  int32_t column_count;
  int32_t rows_per_block;
};
StoreSize store_size(uint32_t columns, uint32_t rows);

// Blocks for T points of R rows each: x-y blocks share one row, grid blocks one grid row and all
// repeat row 0.
uint32_t store_block_count(uint32_t total_rows, int32_t rows_per_block, bool grid);

// Sizes the store for a set of the scan's counts (rows and columns as the file has them) and
// empties it. A set under 3 rows or 3 columns is never a grid: its store is x-y data whatever
// `options.surface_layout` says. `set_start` is the offset of the set's first row.
void alloc_block_store(DataBlockStore& store, const ReadingOptions& options, uint32_t rows,
                       uint32_t columns, int64_t set_start);

void free_block_store(DataBlockStore& store);

// Reads the next `line_count` rows of the set into block rows from `first_row` on. A row
// orientation set reads every line of the set in one go, whatever the count. Stops early at the
// end of the file or on Esc (still true); false only when the abort flag was already set.
bool read_data_values(DataReader& reader, DataBlockStore& store, int32_t first_row,
                      uint32_t line_count, const DataServices& services);

// Reads the whole set into the store's one block, reading past the points it cannot hold (the
// editor's data matrix, a characteristic curve, labelled data). With `show_progress`, a set of
// more than 1000 points reports "Data set read %d%% complete..." as it goes.
bool read_whole_data_set(DataReader& reader, DataBlockStore& store, const DataServices& services,
                         bool show_progress);

// The whole set as above, with variable 0's token text as the label of its point (for the
// points that `labels` has room for); point numbers count from 0.
bool read_labelled_data_set(DataReader& reader, DataBlockStore& store,
                            std::vector<std::string>& labels, const DataServices& services);

// Rows in x-y block k: the first block reads all of them, later ones all but row 0, which is
// carried over from the block before.
uint32_t xy_block_rows(const DataBlockStore& store, uint32_t block);

// Reads x-y block k, the reader standing after block k - 1 (or at the set's first row for
// k = 0). Returns the rows now in the block, 0 on an abort.
uint32_t read_xy_block(DataReader& reader, DataBlockStore& store, uint32_t block,
                       const DataServices& services);

// Histograms count every row once, so their blocks do not overlap: block k holds set rows from
// k x rows_per_block on. Returns the rows read, 0 past the end or on an abort.
uint32_t plain_block_count(const DataBlockStore& store);
uint32_t read_plain_block(DataReader& reader, DataBlockStore& store, uint32_t block,
                          const DataServices& services);

// Finds the start of every grid block; the reader stands at the set's first row.
bool index_large_data_set(DataReader& reader, DataBlockStore& store, const DataServices& services);

// Reads grid block k from its offset (row 0 too, the first time). Returns the block rows held
// (row 0 included), 0 on an abort or an offset that cannot be reached.
uint32_t read_grid_block(DataReader& reader, DataBlockStore& store, uint32_t block,
                         const DataServices& services);

// The row a block's row r stands for in the set (x-y data).
inline uint32_t set_row_of(const DataBlockStore& store, int32_t row) {
  return store.block_first_row + static_cast<uint32_t>(row);
}

inline bool row_complete(const DataBlockStore& store, int32_t row) {
  return row_values_present(store.missing, static_cast<uint32_t>(row), 0,
                            static_cast<uint32_t>(store.column_count - 1));
}
