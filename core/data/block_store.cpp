// The data block store: sizing, reading blocks of rows, and the grid index.
#include "core/data/block_store.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The file column (or row) that feeds variable k; variables past the selection read their own.
int32_t selected_column(const DataBlockStore& store, int32_t k) {
  return k < COLUMN_SELECTION_SIZE ? store.column_selection[static_cast<size_t>(k)] : k;
}

void set_cell(DataBlockStore& store, int32_t row, int32_t column, double value, bool missing) {
  store_cell_ref(store, row, column) = value;
  if (missing) {
    record_missing_value(store.missing, static_cast<uint32_t>(row), static_cast<uint32_t>(column));
  } else if (!store.missing.columns.empty()) {  // with no list, no cell is marked
    clear_missing_value(store.missing, static_cast<uint32_t>(row), static_cast<uint32_t>(column));
  }
}

// Points (block rows) the block holds at most from block row `first_row` on.
int32_t rows_from(const DataBlockStore& store, int32_t first_row) {
  return std::max(0, store.rows_per_block - first_row);
}

// What a read fills besides the cells.
struct ReadExtras {
  bool progress = false;                       // the editor's progress line
  std::vector<std::string>* labels = nullptr;  // variable 0's token text per point
  int point_base = 1;                          // the number of the set's first point
};

// The number of block row r's point in the set.
double point_number(const DataBlockStore& store, int32_t row, int base) {
  return static_cast<double>(store.block_first_row) + row + base;
}

void store_label(const DataToken& token, uint32_t point, std::vector<std::string>* labels) {
  if (labels != nullptr && point < labels->size()) (*labels)[point] = token_text(token);
}

// A row orientation set: every cell starts missing (or 0 where the set lacks the row, or the
// point number) and each token read fills one.
void prefill_row_orientation(DataBlockStore& store, int32_t first_row, int base) {
  for (int32_t k = 0; k < store.column_count; ++k) {
    int32_t source = selected_column(store, k);
    for (int32_t row = first_row; row < store.rows_per_block; ++row) {
      if (source == POINT_NUMBER_COLUMN) {
        set_cell(store, row, k, point_number(store, row, base), false);
      } else {
        bool in_set = source >= 0 && static_cast<uint32_t>(source) < store.set_rows;
        set_cell(store, row, k, 0.0, in_set);
      }
    }
  }
}

// Which variables a line has given a value: the number of the line (from 1) that last wrote
// each, so that a new line starts with none written without clearing anything.
struct WrittenVariables {
  std::vector<uint32_t> line_of;
  uint32_t line = 1;

  bool has(int32_t k) const { return line_of[static_cast<size_t>(k)] == line; }
  void mark(int32_t k) { line_of[static_cast<size_t>(k)] = line; }
};

// Finishes block row `row` of a column orientation set or a grid: what its line did not give is
// missing, or 0 where the set has no such column, or the point number.
void finish_row(DataBlockStore& store, int32_t row, uint32_t tokens,
                const WrittenVariables& written, int base) {
  if (store.surface_layout) {
    for (int32_t c = static_cast<int32_t>(tokens); c < store.column_count; ++c) {
      set_cell(store, row, c, 0.0, true);
    }
    return;
  }
  for (int32_t k = 0; k < store.column_count; ++k) {
    if (written.has(k)) continue;
    int32_t source = selected_column(store, k);
    if (source == POINT_NUMBER_COLUMN) {
      set_cell(store, row, k, point_number(store, row, base), false);
    } else {
      bool in_set = source >= 0 && static_cast<uint32_t>(source) < store.set_columns;
      set_cell(store, row, k, 0.0, in_set);
    }
  }
}

void store_token(DataBlockStore& store, const DataToken& token, int32_t row, uint32_t q,
                 WrittenVariables& written, std::vector<std::string>* labels) {
  double value = token.value;
  bool missing = is_missing_token(token);
  if (store.surface_layout) {
    if (q < static_cast<uint32_t>(store.column_count)) {
      set_cell(store, row, static_cast<int32_t>(q), value, missing);
    }
    return;
  }
  for (int32_t k = 0; k < store.column_count; ++k) {
    if (selected_column(store, k) == static_cast<int32_t>(q)) {
      set_cell(store, row, k, value, missing);
      written.mark(k);
      if (k == 0) store_label(token, static_cast<uint32_t>(row), labels);
    }
  }
}

// Row orientation: token q of file line p.
void store_row_token(DataBlockStore& store, const DataToken& token, int32_t first_row, uint32_t p,
                     uint32_t q, std::vector<std::string>* labels) {
  if (q >= static_cast<uint32_t>(rows_from(store, first_row))) return;
  int32_t row = first_row + static_cast<int32_t>(q);
  double value = token.value;
  bool missing = is_missing_token(token);
  for (int32_t k = 0; k < store.column_count; ++k) {
    if (selected_column(store, k) == static_cast<int32_t>(p)) {
      set_cell(store, row, k, value, missing);
      if (k == 0) store_label(token, static_cast<uint32_t>(row), labels);
    }
  }
}

// The editor's progress line for sets of more than 1000 points.
constexpr uint32_t PROGRESS_POINTS = 1000;
constexpr uint32_t PROGRESS_ROWS = 656;

void show_progress(const DataServices& services, uint32_t rows_read, uint32_t points) {
  char text[48];
  std::snprintf(text, sizeof text, "Data set read %d%% complete...",
                static_cast<int>(static_cast<uint64_t>(rows_read) * 100 / points));
  show_data_status(services, text);
}

// Tokens between two looks at the abort poll: the poll goes through the program's services, and
// a look at every token would cost nearly as much as reading it.
constexpr uint32_t TOKENS_PER_POLL = 64;

bool read_values(DataReader& reader, DataBlockStore& store, int32_t first_row, uint32_t line_count,
                 const DataServices& services, ReadExtras extras) {
  if (data_abort_requested(services)) return false;
  bool rows_are_points = store.surface_layout || store.in_columns;
  if (!rows_are_points) {
    line_count = store.set_rows;
    prefill_row_orientation(store, first_row, extras.point_base);
  }
  bool progress = extras.progress && store.total_rows > PROGRESS_POINTS;
  WrittenVariables written{std::vector<uint32_t>(static_cast<size_t>(store.column_count), 0)};
  DataToken token;
  uint32_t p = 0;  // the line being read
  uint32_t q = 0;  // tokens so far in it
  int32_t held = rows_from(store, first_row);
  bool aborted = false;
  uint32_t tokens = 0;
  while (p < line_count && read_data_token(reader, token)) {
    if (ends_line(token)) {
      if (q > 0) {
        if (rows_are_points && p < static_cast<uint32_t>(held)) {
          finish_row(store, first_row + static_cast<int32_t>(p), q, written, extras.point_base);
        }
        ++p;
        q = 0;
        ++written.line;
      }
      if (progress && p % PROGRESS_ROWS == 0) show_progress(services, p, store.total_rows);
    } else {
      if (!rows_are_points) {
        store_row_token(store, token, first_row, p, q, extras.labels);
      } else if (p < static_cast<uint32_t>(held)) {
        store_token(store, token, first_row + static_cast<int32_t>(p), q, written, extras.labels);
      }
      ++q;
    }
    if (++tokens % TOKENS_PER_POLL == 0 && data_abort_requested(services)) {
      aborted = true;
      break;
    }
  }
  if (aborted || !rows_are_points) return true;
  // The file ended inside the set: a last row without its line end, then rows it lacks.
  if (q > 0 && p < static_cast<uint32_t>(held)) {
    finish_row(store, first_row + static_cast<int32_t>(p), q, written, extras.point_base);
    ++p;
  }
  uint32_t wanted = std::min<uint32_t>(line_count, static_cast<uint32_t>(held));
  ++written.line;
  for (; p < wanted; ++p) {
    finish_row(store, first_row + static_cast<int32_t>(p), 0, written, extras.point_base);
  }
  return true;
}

void copy_row(DataBlockStore& store, int32_t from, int32_t to) {
  for (int32_t c = 0; c < store.column_count; ++c) {
    bool missing =
        !value_present(store.missing, static_cast<uint32_t>(from), static_cast<uint32_t>(c));
    set_cell(store, to, c, store_cell(store, from, c), missing);
  }
}

}  // namespace

StoreSize store_size(uint32_t columns, uint32_t rows) {
  int32_t column_count = static_cast<int32_t>(std::min<uint32_t>(columns, STORE_COLUMN_LIMIT));
  int32_t row_count = static_cast<int32_t>(std::min<uint32_t>(rows, STORE_ROW_LIMIT));
  if (column_count > 0 && column_count * row_count > STORE_VALUE_LIMIT) {
    row_count = STORE_VALUE_LIMIT / column_count;
  }
  return {column_count, row_count};
}

uint32_t store_block_count(uint32_t total_rows, int32_t rows_per_block, bool grid) {
  uint32_t r = static_cast<uint32_t>(std::max(rows_per_block, 0));
  if (total_rows <= r) return 1;
  // More rows than a block: then a block holds at least 3, so the steps below are positive.
  if (grid) return (total_rows - 3) / (r - 2) + 1;
  return (total_rows - 2) / (r - 1) + 1;
}

void alloc_block_store(DataBlockStore& store, const ReadingOptions& options, uint32_t rows,
                       uint32_t columns, int64_t set_start) {
  free_block_store(store);
  // A set too small for a grid is read as x-y data; the options stay, so the next set of the
  // file is a grid again.
  store.surface_layout = options.surface_layout && rows >= 3 && columns >= 3;
  store.in_columns = options.in_columns;
  store.column_selection = options.column_selection;
  store.set_rows = rows;
  store.set_columns = columns;
  store.set_start = set_start;
  if (store.surface_layout) {
    store.total_rows = rows;
    store.file_columns = columns;
  } else {
    store.total_rows = options.in_columns ? rows : columns;
    store.file_columns = static_cast<uint32_t>(std::max(options.variable_count, 1));
  }
  StoreSize size = store_size(store.file_columns, store.total_rows);
  store.column_count = size.column_count;
  store.rows_per_block = size.rows_per_block;
  // A row orientation set is always held in one block: its first points.
  store.block_count =
      store.surface_layout || store.in_columns
          ? store_block_count(store.total_rows, store.rows_per_block, store.surface_layout)
          : 1;
  store.cells.assign(
      static_cast<size_t>(store.column_count) * static_cast<size_t>(store.rows_per_block), 0.0);
  if (store.surface_layout) store.block_offsets.assign(store.block_count, 0);
}

void free_block_store(DataBlockStore& store) { store = DataBlockStore{}; }

bool read_data_values(DataReader& reader, DataBlockStore& store, int32_t first_row,
                      uint32_t line_count, const DataServices& services) {
  return read_values(reader, store, first_row, line_count, services, {});
}

bool read_whole_data_set(DataReader& reader, DataBlockStore& store, const DataServices& services,
                         bool show_progress) {
  return read_values(reader, store, 0, store.set_rows, services, {.progress = show_progress});
}

bool read_labelled_data_set(DataReader& reader, DataBlockStore& store,
                            std::vector<std::string>& labels, const DataServices& services) {
  return read_values(reader, store, 0, store.set_rows, services,
                     {.labels = &labels, .point_base = 0});
}

uint32_t xy_block_rows(const DataBlockStore& store, uint32_t block) {
  uint32_t r = static_cast<uint32_t>(store.rows_per_block);
  uint32_t step = store.block_count > 1 ? r - 1 : r;
  uint64_t first = static_cast<uint64_t>(block) * step;
  if (first >= store.total_rows) return 0;
  return static_cast<uint32_t>(std::min<uint64_t>(store.total_rows - first, r));
}

uint32_t read_xy_block(DataReader& reader, DataBlockStore& store, uint32_t block,
                       const DataServices& services) {
  uint32_t rows = xy_block_rows(store, block);
  if (rows == 0 || store.rows_per_block == 0) return 0;
  uint32_t step = store.block_count > 1 ? static_cast<uint32_t>(store.rows_per_block) - 1
                                        : static_cast<uint32_t>(store.rows_per_block);
  store.block_first_row = block * step;
  bool read = true;
  if (block == 0) {
    read = read_data_values(reader, store, 0, rows, services);
  } else {
    // The seam: the last row of the block before opens this one, so the curve stays joined.
    copy_row(store, store.rows_per_block - 1, 0);
    read = read_data_values(reader, store, 1, rows - 1, services);
  }
  return read && !data_abort_requested(services) ? rows : 0;
}

uint32_t plain_block_count(const DataBlockStore& store) {
  if (store.rows_per_block <= 0) return 0;
  uint32_t r = static_cast<uint32_t>(store.rows_per_block);
  return static_cast<uint32_t>((static_cast<uint64_t>(store.total_rows) + r - 1) / r);
}

uint32_t read_plain_block(DataReader& reader, DataBlockStore& store, uint32_t block,
                          const DataServices& services) {
  if (store.rows_per_block <= 0) return 0;
  uint64_t first = static_cast<uint64_t>(block) * static_cast<uint32_t>(store.rows_per_block);
  if (first >= store.total_rows) return 0;
  uint32_t rows = static_cast<uint32_t>(
      std::min<uint64_t>(store.total_rows - first, static_cast<uint32_t>(store.rows_per_block)));
  store.block_first_row = static_cast<uint32_t>(first);
  bool read = read_data_values(reader, store, 0, rows, services);
  return read && !data_abort_requested(services) ? rows : 0;
}

bool index_large_data_set(DataReader& reader, DataBlockStore& store, const DataServices& services) {
  if (data_abort_requested(services)) return false;
  show_data_status(services, "Indexing large data set...");
  int32_t r = store.rows_per_block;
  int64_t line_start = reader_position(reader);
  int64_t last_block = -1;
  uint32_t line = 0;  // lines with a token, from 0
  bool line_has_token = false;
  DataToken token;
  while (line < store.total_rows && pass_data_token(reader, token)) {
    if (ends_line(token)) {
      if (line_has_token) ++line;
      line_has_token = false;
      line_start = reader_position(reader);
    } else if (!line_has_token) {
      line_has_token = true;
      int64_t block = -1;
      if (store.surface_layout) {
        if (line > 0 && r > 2) block = (line - 1) / (r - 2);
      } else if (r > 1) {
        block = line / (r - 1);
      }
      if (block >= 0 && block != last_block && block < static_cast<int64_t>(store.block_count) &&
          static_cast<size_t>(block) < store.block_offsets.size()) {
        store.block_offsets[static_cast<size_t>(block)] = line_start;
        last_block = block;
      }
    }
    if (data_abort_requested(services)) break;
  }
  show_data_status(services, "");
  return !data_abort_requested(services);
}

uint32_t read_grid_block(DataReader& reader, DataBlockStore& store, uint32_t block,
                         const DataServices& services) {
  if (block >= store.block_count || store.rows_per_block < 3) return 0;
  uint32_t step = static_cast<uint32_t>(store.rows_per_block) - 2;
  uint32_t first = block * step + 1;
  if (first >= store.total_rows) return 0;
  uint32_t rows =
      std::min<uint32_t>(static_cast<uint32_t>(store.rows_per_block) - 1, store.total_rows - first);
  if (!store.grid_top_read) {
    if (!reader_seek(reader, store.set_start)) return 0;
    if (!read_data_values(reader, store, 0, 1, services)) return 0;
    store.grid_top_read = true;
  }
  if (store.block_count > 1) {
    int64_t offset = block < store.block_offsets.size() ? store.block_offsets[block] : 0;
    if (offset <= 0 && block > 0) return 0;  // not indexed
    if (offset > 0 && !reader_seek(reader, offset)) return 0;
  }
  store.block_first_row = first;
  if (!read_data_values(reader, store, 1, rows, services)) return 0;
  return data_abort_requested(services) ? 0 : rows + 1;
}
