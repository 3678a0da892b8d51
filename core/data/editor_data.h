// The editor's data sets: one set held whole (or cut to what fits) in the store's single block,
// the data matrix, and the data files the editor writes from it.
//
// The editor reads through the same CurveData as the renderer, with `user` USER_EDITOR: it
// prepares a curve (prepare_curve), opens it (open_data_file_at_set) and reads one set at a time
// with read_current_data_set. It never pages through blocks. The files it writes are data files
// in header form with CR LF line ends and every value as "%lG ".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/block_store.h"
#include "core/data/curve_data.h"
#include "core/data/data_services.h"

// The editor's name for the store that holds its current set in one block.
using DataMatrix = DataBlockStore;

// Reads the set at the stream's position into the store (`store_it`) or past it. Comments are
// examined only when storing. A set with more points than the matrix holds gives the warning
// "Warning! Only first %d of %u rows will be stored in mem". False when no set is left or on an
// abort.
bool read_or_skip_data_set(CurveData& curve, bool store_it, const DataServices& services);

// Reads set n of the open file (the stream standing at its start): false on an abort, or when
// the curve names one set and n is another, or when no set is left.
bool read_current_data_set(CurveData& curve, int32_t n, const DataServices& services);

struct ValidCounts {
  uint32_t rows = 0;
  uint32_t columns = 0;
};
// In the block rows and columns given (inclusive): the rows whose cells in the columns are all
// present, and the columns whose cells in the rows are all present.
ValidCounts count_valid_rows_cols(const DataBlockStore& store, uint32_t first_row,
                                  uint32_t last_row, uint32_t first_column, uint32_t last_column);

// X-y point i has all its columns; grid node (i, j) has its value and both coordinates.
bool point_values_present(const DataBlockStore& store, uint32_t i, uint32_t j);

// The part of the set the data cursor marked: points (set rows, or grid rows) and, for a grid,
// grid columns. Either end may come first.
struct MarkedRange {
  int32_t first_point = 0;
  int32_t last_point = 0;
  int32_t first_column = 0;
  int32_t last_column = 0;
};

// The marked part of the store as one data set, replacing or appended to the file. Rows with a
// missing value are left out; a grid needs its marked coordinates present and at least 2 rows
// and 2 columns free of missing values. Nothing is written when there is nothing to write.
bool write_data_set_file(const DataBlockStore& store, const MarkedRange& marked,
                         std::string_view dos_path, bool append, const DataServices& services);

// The data file handed to the outside programs: rows first..last of set `set` of the named file
// over `columns` columns, then `padding` rows that carry the x spacing on with zero values.
// Written to `work_file` (MV_WORK2 in the current directory).
bool write_padded_work_data(CurveData& curve, std::string_view data_file, int32_t set,
                            int32_t columns, int32_t first_row, int32_t last_row, int32_t padding,
                            std::string_view work_file, const DataServices& services);
// The same from a set already held: rows first..last of the store and the padding.
bool write_padded_rows(const DataBlockStore& store, int32_t columns, int32_t first_row,
                       int32_t last_row, int32_t padding, std::string_view work_file,
                       const DataServices& services);

// The text of a data set as the editor writes it (exposed for tests and the writers).
std::string format_data_value(double value);

// Where one data set stands in a data file's text: from the end of the set before (its
// leading comments included) to the end of its last row, and its shape.
struct DataSetSpan {
  size_t begin = 0;
  size_t end = 0;
  size_t first_row_offset = 0;  // the header line, or the first row of an unheaded set
  bool headed = false;
  uint32_t rows = 0;     // rows after the header (or counted)
  uint32_t columns = 0;  // the header's column count, or the tokens of the first row
};
// The tokens of one line of a data file, by the tokenizer's rules: commas and codes up to 32
// separate, a backslash starts a comment (its text goes to `comment` when given), double quotes
// enclose one token.
std::vector<std::string_view> line_tokens(std::string_view line,
                                          std::string_view* comment = nullptr);
// The sets of a data file's text in order.
std::vector<DataSetSpan> data_set_spans(std::string_view text);
// The last set of a data file's text when it runs to the end without a header line.
std::optional<DataSetSpan> find_unheaded_last_set(std::string_view text);

// Appends a data set's text to an existing data file. A last set without a header line would
// run on into the new set, so it is given its header line first; the file is written whole
// again. Every data file the programs append to goes through here.
bool append_data_set_text(std::string_view dos_path, std::string_view set_text,
                          const DataServices& services);
