// The missing-value list.
#include "core/data/missing_values.h"

#include <algorithm>

namespace {

const MissingColumn* find_column(const MissingValueList& list, uint32_t column) {
  // The table reaches only as far as the highest column ever recorded, so a column past its end
  // has nothing missing.
  if (column >= list.list_of_column.size()) return nullptr;
  int32_t index = list.list_of_column[column];
  return index < 0 ? nullptr : &list.columns[static_cast<size_t>(index)];
}

bool row_listed(const MissingColumn& column, uint32_t row) {
  // Row 130 is bit 2 of word 2. Words are added on demand, so a row past the last word is not
  // listed.
  size_t word = row / 64;
  return word < column.rows.size() && (column.rows[word] >> (row % 64) & 1) != 0;
}

}  // namespace

void record_missing_value(MissingValueList& list, uint32_t row, uint32_t column) {
  if (row >= MISSING_ROW_LIMIT || column >= MISSING_COLUMN_LIMIT) return;
  // New slots must be filled with -1, because 0 is a valid index into `columns`.
  if (column >= list.list_of_column.size()) list.list_of_column.resize(column + 1, -1);
  int32_t& index = list.list_of_column[column];
  if (index < 0) {
    index = static_cast<int32_t>(list.columns.size());
    list.columns.push_back({static_cast<int32_t>(column), 0, {}});
  }
  // The reference is taken after the push_back above, which may move the entries.
  MissingColumn& entry = list.columns[static_cast<size_t>(index)];
  size_t word = row / 64;
  if (word >= entry.rows.size()) entry.rows.resize(word + 1, 0);
  uint64_t bit = uint64_t{1} << (row % 64);
  // Recording the same cell twice leaves row_count unchanged, so it stays equal to the number of
  // set bits.
  if ((entry.rows[word] & bit) == 0) {
    entry.rows[word] |= bit;
    ++entry.row_count;
  }
}

void clear_missing_value(MissingValueList& list, uint32_t row, uint32_t column) {
  if (column >= list.list_of_column.size() || list.list_of_column[column] < 0) return;
  MissingColumn& entry = list.columns[static_cast<size_t>(list.list_of_column[column])];
  size_t word = row / 64;
  uint64_t bit = uint64_t{1} << (row % 64);
  // The entry stays in `columns` even when its last bit goes, so the indices in list_of_column
  // remain right.
  if (word < entry.rows.size() && (entry.rows[word] & bit) != 0) {
    entry.rows[word] &= ~bit;
    --entry.row_count;
  }
}

void free_missing_value_list(MissingValueList& list) {
  // Both vectors go together, since the indices in one point into the other.
  list.columns.clear();
  list.list_of_column.clear();
}

bool value_present(const MissingValueList& list, uint32_t row, uint32_t column) {
  const MissingColumn* entry = find_column(list, column);
  return entry == nullptr || !row_listed(*entry, row);
}

bool row_values_present(const MissingValueList& list, uint32_t row, uint32_t first_column,
                        uint32_t last_column) {
  // Only columns with an entry are walked, so a wide column range costs nothing extra.
  for (const MissingColumn& entry : list.columns) {
    uint32_t column = static_cast<uint32_t>(entry.column);
    if (column >= first_column && column <= last_column && row_listed(entry, row)) return false;
  }
  return true;
}

bool column_values_present(const MissingValueList& list, uint32_t column, uint32_t first_row,
                           uint32_t last_row) {
  const MissingColumn* entry = find_column(list, column);
  if (entry == nullptr || entry->row_count == 0 || first_row > last_row) return true;
  size_t held = entry->rows.size() * 64;
  if (first_row >= held) return true;
  // Rows past the last word have no bits, and clamping keeps the word index below inside the
  // vector.
  uint32_t last = static_cast<uint32_t>(std::min<size_t>(last_row, held - 1));
  for (uint32_t row = first_row; row <= last;) {
    size_t word = row / 64;
    uint64_t bits = entry->rows[word] >> (row % 64);
    // Rows 60 to 70 are tested in two steps: 4 bits of word 0, then 7 bits of word 1.
    uint32_t span = std::min<uint32_t>(64 - row % 64, last - row + 1);
    // A full word skips the mask, as shifting a 64-bit value by 64 is undefined.
    if (span < 64) bits &= (uint64_t{1} << span) - 1;
    if (bits != 0) return false;
    row += span;
  }
  return true;
}
