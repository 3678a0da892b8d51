// The editor's data sets and the data files it writes.
#include "core/data/editor_data.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/files/safe_write.h"
#include "platform/dos_files.h"

namespace {

// Moves data sets between a curve's file stream, its in-memory block store and the text files
// written for it. Reading runs from read_current_data_set to read_or_skip_data_set, which scans
// the layout, allocates the store and fills it. Both exports and the padded work file build their
// whole text in memory, header line first, and hand it to write_text_file. Appending goes through
// append_data_set_text, which uses the spans found by data_set_spans to put a header on an
// unheaded last set before new text follows it. Cells listed in the store's missing list decide
// which rows and columns are written.
bool write_text_file(std::string_view dos_path, const std::string& text, bool append,
                     const DataServices& services);

// Seeds the layout scan with the curve's present settings, so that a file without keyword comments
// hands the same values back.
CommentKeywords keywords_of(const ReadingOptions& options, bool examine) {
  return {.examine = examine,
          .layout_fixed = options.trajectory,
          .units_fixed = options.units_given,
          .surface_layout = options.surface_layout,
          .degrees = options.degrees};
}

// Silent when the single block holds every row. With 800 rows held out of 1000 the warning names
// 800 and 1000.
void warn_if_cut(const DataBlockStore& store, const DataServices& services) {
  uint32_t held = static_cast<uint32_t>(store.rows_per_block);
  if (held >= store.total_rows) return;
  char text[80];
  std::snprintf(text, sizeof text, "Warning! Only first %d of %u rows will be stored in mem",
                static_cast<int>(held), store.total_rows);
  show_data_warning(services, text);
}

// Writes the whole text to the file in one go, beside the old file and renamed over it, so that
// a write that fails (a full disk) leaves the old file as it was and no part of the new one. An
// append goes through append_data_set_text, so that an unheaded last set keeps its own rows.
bool write_text_file(std::string_view dos_path, const std::string& text, bool append,
                     const DataServices& services) {
  // An append to a file that does not exist yet falls through to the plain write.
  if (append && dos_file_exists(dos_path)) return append_data_set_text(dos_path, text, services);
  if (safe_write_file(dos_path, text)) return true;
  show_data_error(services, "Error writing " + std::string(dos_path));
  return false;
}

void append_line_end(std::string& text) { text += "\r\n"; }

// The counts must equal the lines and tokens that follow, because a reader of header form takes
// exactly that many rows as the set.
void append_header(std::string& text, uint32_t rows, uint32_t columns) {
  text += std::to_string(rows) + " " + std::to_string(columns);
  append_line_end(text);
}

// Marked ends may come in either order: 9 and 4 give 4..9.
std::pair<int32_t, int32_t> ascending(int32_t a, int32_t b) {
  return {std::min(a, b), std::max(a, b)};
}

// Row 0 and column 0 of a surface block hold the coordinates, so node (0, 0) is cell (1, 1).
bool node_present(const DataBlockStore& store, uint32_t i, uint32_t j) {
  return value_present(store.missing, i + 1, j + 1);
}

// Writes the marked rows with all their columns, leaving out each row that has a missing value.
// Returns false with no message, and leaves the file alone, when the range is empty or no complete
// row remains.
bool write_xy_export(const DataBlockStore& store, const MarkedRange& marked,
                     std::string_view dos_path, bool append, const DataServices& services) {
  auto [first, last] = ascending(marked.first_point, marked.last_point);
  // Marks outside the block are pulled in to its first and last row, so the casts to unsigned
  // below never see a negative number.
  first = std::max(first, 0);
  last = std::min(last, store.rows_per_block - 1);
  if (first > last || store.column_count == 0) return false;
  uint32_t last_column = static_cast<uint32_t>(store.column_count - 1);
  ValidCounts valid = count_valid_rows_cols(store, static_cast<uint32_t>(first),
                                            static_cast<uint32_t>(last), 0, last_column);
  if (valid.rows == 0) return false;
  std::string text;
  append_header(text, valid.rows, static_cast<uint32_t>(store.column_count));
  for (int32_t r = first; r <= last; ++r) {
    // The same test that count_valid_rows_cols applies, over the same columns, which keeps the
    // header's row count equal to the lines written.
    if (!row_values_present(store.missing, static_cast<uint32_t>(r), 0, last_column)) continue;
    for (int32_t c = 0; c < store.column_count; ++c)
      text += format_data_value(store_cell(store, r, c));
    append_line_end(text);
  }
  return write_text_file(dos_path, text, append, services);
}

// Node (i, j) of the marked part, block cell (i + 1, j + 1).
struct MarkedGrid {
  // Both ends are inclusive and count nodes, not cells. They are clamped before the struct is
  // filled, so adding 1 stays inside the block.
  uint32_t first_row;
  uint32_t last_row;
  uint32_t first_column;
  uint32_t last_column;
};

// Looks at every marked column, including those that are themselves dropped later.
bool grid_row_valid(const DataBlockStore& store, const MarkedGrid& grid, uint32_t i) {
  for (uint32_t j = grid.first_column; j <= grid.last_column; ++j) {
    if (!node_present(store, i, j)) return false;
  }
  return true;
}

bool grid_column_valid(const DataBlockStore& store, const MarkedGrid& grid, uint32_t j) {
  for (uint32_t i = grid.first_row; i <= grid.last_row; ++i) {
    if (!node_present(store, i, j)) return false;
  }
  return true;
}

// Writes the marked nodes as a surface set with their coordinates in the first row and column. A
// missing coordinate refuses the whole export, while a missing node value only drops its row and
// column.
bool write_grid_export(const DataBlockStore& store, const MarkedRange& marked,
                       std::string_view dos_path, bool append, const DataServices& services) {
  std::pair<int32_t, int32_t> rows_marked = ascending(marked.first_point, marked.last_point);
  std::pair<int32_t, int32_t> columns_marked = ascending(marked.first_column, marked.last_column);
  int32_t first_row = std::max(rows_marked.first, 0);
  // The last node is two below the cell count: a block of 11 rows has one coordinate row and nodes
  // 0..9.
  int32_t last_row = std::min(rows_marked.second, store.rows_per_block - 2);
  int32_t first_column = std::max(columns_marked.first, 0);
  int32_t last_column = std::min(columns_marked.second, store.column_count - 2);
  if (first_row > last_row || first_column > last_column) return false;
  MarkedGrid grid{static_cast<uint32_t>(first_row), static_cast<uint32_t>(last_row),
                  static_cast<uint32_t>(first_column), static_cast<uint32_t>(last_column)};

  // X values stand in column 0, one per node row; the Y values tested next stand in row 0, one per
  // node column.
  if (!column_values_present(store.missing, 0, grid.first_row + 1, grid.last_row + 1)) {
    show_data_error(services, "NaN invalid value for X");
    return false;
  }
  for (uint32_t j = grid.first_column; j <= grid.last_column; ++j) {
    if (!value_present(store.missing, 0, j + 1)) {
      show_data_error(services, "NaN invalid value for Y");
      return false;
    }
  }
  std::vector<uint32_t> rows;
  std::vector<uint32_t> columns;
  // One gap costs both its row and its column, since each is judged over the whole marked range: 4
  // by 4 nodes with a single gap leave 3 by 3.
  for (uint32_t i = grid.first_row; i <= grid.last_row; ++i) {
    if (grid_row_valid(store, grid, i)) rows.push_back(i);
  }
  for (uint32_t j = grid.first_column; j <= grid.last_column; ++j) {
    if (grid_column_valid(store, grid, j)) columns.push_back(j);
  }
  if (rows.size() < 2 || columns.size() < 2) {
    show_data_error(services, "Occurance of NaN too frequent");
    return false;
  }

  std::string text;
  // The added 1 counts the coordinate row and column: 3 node rows by 4 node columns give the
  // header "4 5".
  append_header(text, static_cast<uint32_t>(rows.size() + 1),
                static_cast<uint32_t>(columns.size() + 1));
  // Fills the corner cell, which belongs to neither axis, so that the first row has as many tokens
  // as the others.
  text += "0 ";
  for (uint32_t j : columns) {
    text += format_data_value(store_cell(store, 0, static_cast<int32_t>(j + 1)));
  }
  append_line_end(text);
  for (uint32_t i : rows) {
    int32_t row = static_cast<int32_t>(i + 1);
    text += format_data_value(store_cell(store, row, 0));
    for (uint32_t j : columns) {
      text += format_data_value(store_cell(store, row, static_cast<int32_t>(j + 1)));
    }
    append_line_end(text);
  }
  return write_text_file(dos_path, text, append, services);
}

}  // namespace

// Gives six significant digits and a trailing space that separates the tokens of a row: 1234567
// becomes "1.23457E+06 ".
std::string format_data_value(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%G ", value);
  return text;
}

// Handles the set at the reader's position, either loading it into the curve's store or only
// moving past it. Keyword comments are examined only when the set is stored, so a skipped set
// cannot change the curve's options.
bool read_or_skip_data_set(CurveData& curve, bool store_it, const DataServices& services) {
  if (!curve.stream) return false;
  DataReader& reader = *curve.stream;
  // Noted before the scan, because counting a set without a header consumes the file to its end.
  int64_t start = reader_position(reader);
  CommentKeywords keywords = keywords_of(curve.options, store_it);
  DataSetShape shape = scan_data_layout(reader, &keywords, services);
  // The abort is asked separately: a scan stopped by Esc can still report a counted layout, with
  // too few rows.
  if (shape.layout == LAYOUT_ERROR || data_abort_requested(services)) return false;
  if (!store_it) {
    // A counted set has been read to the end of the file already.
    return shape.layout == LAYOUT_COUNTED || skip_data_set(reader, shape.rows, services);
  }
  // Copied back before the allocation, which takes the options as input.
  curve.options.surface_layout = keywords.surface_layout;
  curve.options.degrees = keywords.degrees;
  // A header form set needs no return, as the scan leaves the reader just after the header line.
  // Either way the position passed to the allocation below lies ahead of the first data row.
  if (shape.layout == LAYOUT_COUNTED && !reader_seek(reader, start)) return false;
  alloc_block_store(curve.store, curve.options, shape.rows, shape.columns, reader_position(reader));
  curve.store.block_count = 1;
  warn_if_cut(curve.store, services);
  return read_whole_data_set(reader, curve.store, services, true);
}

// Loads set n if the curve wants it. The old labels and store are dropped only after both early
// returns, so a set not asked for leaves the loaded data in place, whereas a read that fails
// afterwards has already lost it.
bool read_current_data_set(CurveData& curve, int32_t n, const DataServices& services) {
  if (data_abort_requested(services)) return false;
  if (!curve.options.all_data_sets && n != curve.options.data_set_index) return false;
  show_data_status(services, "Reading data...");
  curve.labels = {};
  free_block_store(curve.store);
  return read_or_skip_data_set(curve, true, services);
}

// Counts the rows complete across the given columns and, independently, the columns complete
// across the given rows. Both ranges are inclusive. Five rows by two columns with one gap give 4
// rows and 1 column.
ValidCounts count_valid_rows_cols(const DataBlockStore& store, uint32_t first_row,
                                  uint32_t last_row, uint32_t first_column, uint32_t last_column) {
  // Must come before the unsigned subtractions below, which would wrap on a reversed range.
  if (first_row > last_row || first_column > last_column) return {};
  if (list_count(store.missing) == 0) {
    return {last_row - first_row + 1, last_column - first_column + 1};
  }
  ValidCounts counts;
  for (uint32_t r = first_row; r <= last_row; ++r) {
    counts.rows += row_values_present(store.missing, r, first_column, last_column);
  }
  for (uint32_t c = first_column; c <= last_column; ++c) {
    counts.columns += column_values_present(store.missing, c, first_row, last_row);
  }
  return counts;
}

// For an xy set the whole row i must be present and j is ignored. A surface node also needs its
// two coordinates, from column 0 and row 0.
bool point_values_present(const DataBlockStore& store, uint32_t i, uint32_t j) {
  if (list_count(store.missing) == 0) return true;
  if (!store.surface_layout) {
    return row_values_present(store.missing, i, 0, static_cast<uint32_t>(store.column_count - 1));
  }
  return node_present(store, i, j) && value_present(store.missing, i + 1, 0) &&
         value_present(store.missing, 0, j + 1);
}

bool write_data_set_file(const DataBlockStore& store, const MarkedRange& marked,
                         std::string_view dos_path, bool append, const DataServices& services) {
  if (store.surface_layout) return write_grid_export(store, marked, dos_path, append, services);
  return write_xy_export(store, marked, dos_path, append, services);
}

// Borrows the curve to load a set from another file, then writes its padded rows. The path is
// restored and the store emptied on failure too, but the changed options stay with the curve.
bool write_padded_work_data(CurveData& curve, std::string_view data_file, int32_t set,
                            int32_t columns, int32_t first_row, int32_t last_row, int32_t padding,
                            std::string_view work_file, const DataServices& services) {
  if (first_row == last_row || columns < 1) return false;
  show_data_status(services, "Creating temporary data file...");
  // Lets read_current_data_set accept any set number, whatever index the curve itself selects.
  curve.options.all_data_sets = true;
  curve.options.variable_count = columns;
  // The named file is read in the place of the prepared curve's own.
  std::string own_path = std::exchange(curve.path, std::string(data_file));
  bool read =
      open_data_file_at_set(curve, set, services) && read_current_data_set(curve, set, services);
  close_data_file(curve);
  curve.path = own_path;
  // Needs the loaded store, so it must run before the store is freed.
  bool written = read && write_padded_rows(curve.store, columns, first_row, last_row, padding,
                                           work_file, services);
  free_block_store(curve.store);
  curve.labels = {};
  return written;
}

// Writes the complete rows of the range followed by extra rows that continue x with zero values.
// The row ends may come in either order.
bool write_padded_rows(const DataBlockStore& store, int32_t columns, int32_t first_row,
                       int32_t last_row, int32_t padding, std::string_view work_file,
                       const DataServices& services) {
  if (first_row == last_row || columns < 1) return false;
  auto [first, last] = ascending(first_row, last_row);
  first = std::max(first, 0);
  last = std::min(last, store.rows_per_block - 1);
  uint32_t width = static_cast<uint32_t>(std::min(columns, store.column_count));
  // At least two rows are required, which also keeps the divisor of the x step from being zero.
  if (first >= last || width == 0) return false;
  ValidCounts valid = count_valid_rows_cols(store, static_cast<uint32_t>(first),
                                            static_cast<uint32_t>(last), 0, width - 1);
  std::string text;
  // Padding rows are part of the set and are counted; a negative padding adds none here and none
  // in the loop below.
  append_header(text, valid.rows + static_cast<uint32_t>(std::max(padding, 0)),
                static_cast<uint32_t>(columns));
  for (int32_t r = first; r <= last; ++r) {
    if (!row_values_present(store.missing, static_cast<uint32_t>(r), 0, width - 1)) continue;
    for (int32_t c = 0; c < columns; ++c) text += format_data_value(store_cell(store, r, c));
    append_line_end(text);
  }
  // Padding rows carry the x spacing of the rows on, with zero values.
  double x_first = store_cell(store, first, 0);
  double x_last = store_cell(store, last, 0);
  // The mean spacing between the clamped end rows: x from 0 to 10 over rows 0..5 gives 2, and the
  // padding continues with 12, 14 and so on.
  double step = (x_last - x_first) / (last - first);
  for (int32_t p = 1; p <= padding; ++p) {
    char row[64];
    std::snprintf(row, sizeof row, "%G 0", x_last + p * step);
    text += row;
    if (columns == 3) text += " 0";
    append_line_end(text);
  }
  return write_text_file(work_file, text, false, services);
}

// Splits one line, without its line end, into tokens. The tokens and the comment are views into
// the line, so its text must outlive them. Quotes stay part of a quoted token, and *comment is
// left untouched when the line has no backslash.
std::vector<std::string_view> line_tokens(std::string_view line, std::string_view* comment) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < line.size()) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\\') {
      if (comment != nullptr) *comment = line.substr(i + 1);
      break;
    }
    if (c <= 32 || c == ',') {
      ++i;
      continue;
    }
    size_t start = i;
    if (c == '"') {
      // Commas, blanks and backslashes inside quotes belong to the token. A quote never closed
      // runs to the end of the line.
      size_t close = line.find('"', i + 1);
      i = close == std::string_view::npos ? line.size() : close + 1;
    } else {
      // Stops on the delimiter or backslash without consuming it; the outer loop deals with it
      // next.
      while (i < line.size() && static_cast<unsigned char>(line[i]) > 32 && line[i] != ',' &&
             line[i] != '\\')
        ++i;
    }
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

namespace {

// Accepts plain digits only, so "+5" and "2.0" are refused. The five-character limit caps the
// value at 99999, which cannot overflow.
bool is_header_count(std::string_view token) {
  if (token.empty() || token.size() > 5) return false;
  uint32_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value >= 1 && value <= HEADER_COUNT_LIMIT;
}

}  // namespace

// Walks the text line by line and returns the sets in file order. Lines without tokens, blank or
// comment only, are never counted as rows. After "2 3" the next two lines with tokens complete a
// set, and the line with tokens after those is judged afresh as a header or a first row.
std::vector<DataSetSpan> data_set_spans(std::string_view text) {
  std::vector<DataSetSpan> spans;
  DataSetSpan set;         // the set being passed
  uint32_t rows_owed = 0;  // rows of a header form set still to come
  bool in_set = false;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    // CR LF is taken as one line end, so a set's end falls after both characters.
    size_t next =
        end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n'
            ? end + 2
            : end + 1;
    std::vector<std::string_view> tokens = line_tokens(text.substr(start, end - start));
    if (!tokens.empty()) {
      if (in_set) {
        if (set.headed) ++set.rows;
        // A header's row count is at least 1, so the countdown reaches 0 without wrapping.
        if (set.headed && --rows_owed == 0) {
          // On a last line without a line end, next lies one past the text.
          set.end = std::min(next, text.size());
          spans.push_back(set);
          // The next set begins right where this one ends, so comments between them belong to the
          // later set.
          set = DataSetSpan{.begin = set.end};
          in_set = false;
        }
      } else if (tokens.size() == 2 && is_header_count(tokens[0]) && is_header_count(tokens[1])) {
        set.headed = true;
        // For a header form set this is the offset of the header line itself.
        set.first_row_offset = start;
        set.columns = static_cast<uint32_t>(std::stoul(std::string(tokens[1])));
        rows_owed = static_cast<uint32_t>(std::stoul(std::string(tokens[0])));
        in_set = true;
      } else {
        // A counted set runs to the end of the file.
        set.first_row_offset = start;
        set.columns = static_cast<uint32_t>(tokens.size());
        // Starts again at the current line, so the first row is counted too. Splitting CR LF here
        // yields an extra empty line, which has no tokens and adds no row.
        for (size_t at = start; at < text.size();) {
          size_t stop = text.find_first_of("\r\n", at);
          if (stop == std::string_view::npos) stop = text.size();
          if (!line_tokens(text.substr(at, stop - at)).empty()) ++set.rows;
          at = stop + 1;
        }
        set.end = text.size();
        spans.push_back(set);
        return spans;
      }
    }
    start = next;
  }
  // A header form set cut short still counts, up to the end of the text.
  if (in_set) {
    // Its row count is the number of rows found, which is lower than the header states.
    set.end = text.size();
    spans.push_back(set);
  }
  return spans;
}

// Only the last span can be unheaded, because data_set_spans returns as soon as it has taken one.
std::optional<DataSetSpan> find_unheaded_last_set(std::string_view text) {
  std::vector<DataSetSpan> spans = data_set_spans(text);
  if (spans.empty() || spans.back().headed) return std::nullopt;
  return spans.back();
}

// Rewrites the file as its old text plus the new set. Without a header, an unheaded last set would
// run on to the end of the file and swallow the appended rows; three rows of two columns therefore
// get "3 2" in front.
bool append_data_set_text(std::string_view dos_path, std::string_view set_text,
                          const DataServices& services) {
  std::optional<std::string> old = dos_read_file(dos_path);
  if (!old) {
    show_data_error(services, "Error opening " + std::string(dos_path));
    return false;
  }
  std::string text = std::move(*old);
  if (std::optional<DataSetSpan> set = find_unheaded_last_set(text)) {
    // A larger count would not be recognised as a header, so the append is refused and the file
    // stays as it was.
    if (set->rows > HEADER_COUNT_LIMIT) {
      show_data_error(services, "Too many rows in " + std::string(dos_path));
      return false;
    }
    std::string header;
    append_header(header, set->rows, set->columns);
    // Goes directly ahead of the first row, leaving any comments before it at the head of the set.
    text.insert(set->first_row_offset, header);
  }
  // Keeps the new set's first line from joining an unfinished last line.
  if (!text.empty() && text.back() != '\n') append_line_end(text);
  text += set_text;
  // Passing false matters: with append set, write_text_file would call back into this function.
  return write_text_file(dos_path, text, false, services);
}
