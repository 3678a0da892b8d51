// Which cells of a data block were text or "NaN": the missing-value list.
//
// Cells are (row, column) of the block in memory. Each column with a missing cell keeps a bit per
// row, so recording and asking are constant time whatever the share of missing cells, and the
// columns keep the order in which they first had one.
#pragma once

#include <cstdint>
#include <vector>

// Rows and columns beyond these are never held by a block or a matrix, and are never listed.
constexpr uint32_t MISSING_ROW_LIMIT = 65536;
constexpr uint32_t MISSING_COLUMN_LIMIT = 4096;

struct MissingColumn {
  int32_t column = 0;
  uint32_t row_count = 0;      // rows listed
  std::vector<uint64_t> rows;  // bit r set: row r is missing
};

struct MissingValueList {
  std::vector<MissingColumn> columns;
  std::vector<int32_t> list_of_column;  // index into `columns` per column, -1 for none
};

inline int list_count(const MissingValueList& list) {
  return static_cast<int>(list.columns.size());
}

void record_missing_value(MissingValueList& list, uint32_t row, uint32_t column);
// A cell that new data overwrites loses its mark.
void clear_missing_value(MissingValueList& list, uint32_t row, uint32_t column);
void free_missing_value_list(MissingValueList& list);

// Bounds are inclusive.
bool value_present(const MissingValueList& list, uint32_t row, uint32_t column);
bool row_values_present(const MissingValueList& list, uint32_t row, uint32_t first_column,
                        uint32_t last_column);
bool column_values_present(const MissingValueList& list, uint32_t column, uint32_t first_row,
                           uint32_t last_row);
