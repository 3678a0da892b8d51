// The outside data programs' shared frame: hand-over files in, a data file and the editor out.
#include "helpers/common/helper_frame.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sstream>

#include "core/data/editor_data.h"
#include "core/files/home_directory.h"
#include "core/files/output_files.h"
#include "core/files/safe_write.h"
#include "platform/dos_files.h"
#include "platform/programs.h"

namespace {

// The cells of one line: numbers, NaN for any other token; comments and quotes as the data
// files have them.
struct Line {
  std::vector<double> cells;
  // One token that is no number, or is spelt with a point or an exponent, clears this for the
  // whole line: "3 2" can then be a header, while "3.0 2" stays data.
  bool integers_only = true;
  std::string comment;  // text after a backslash, when the line holds one
};

Line split_line(std::string_view line) {
  Line result;
  std::string_view comment;
  for (std::string_view text : line_tokens(line, &comment)) {
    // strtod needs a terminated string, which a string_view does not promise, hence the copy.
    std::string token(text);
    char* end = nullptr;
    double value = std::strtod(token.c_str(), &end);
    // The number must use up the whole token, so "12abc" counts as missing, and so do "inf" and an
    // overflowing "1e999". The NaN cell keeps its place, so later columns do not shift.
    bool number = end != token.c_str() && *end == '\0' && std::isfinite(value);
    result.cells.push_back(number ? value : NAN);
    if (!number || token.find_first_of(".eE") != std::string::npos) result.integers_only = false;
  }
  result.comment = std::string(comment);
  return result;
}

// The lines are views into `text`, which must outlive them. CR LF, a lone CR and a lone LF each
// end a line; text that ends in a line end gives one more, empty line, and empty text gives a
// single empty one.
std::vector<std::string_view> text_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
      ++end;
    start = end + 1;
  }
  return lines;
}

// NaN fails the first comparison, and the range is settled here before the caller casts the count
// to size_t.
bool header_count(double value) {
  return value >= 1 && value <= HEADER_COUNT_LIMIT && value == std::floor(value);
}

void append_line(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}

}  // namespace

std::optional<NumberTable> parse_first_data_set(std::string_view text) {
  NumberTable table;
  std::vector<std::string_view> lines = text_lines(text);
  size_t i = 0;
  for (; i < lines.size(); ++i) {
    Line line = split_line(lines[i]);
    if (!line.cells.empty()) break;
    // Comments are gathered only until the first line with cells; one sharing a line with numbers
    // is not kept.
    if (!line.comment.empty()) table.comments.push_back(line.comment);
  }
  if (i == lines.size()) return std::nullopt;
  Line first = split_line(lines[i]);
  // Two plain integers in range make a header: "4 3" does, while "4 3 1" and "4.0 3" are already
  // the first row of an uncounted set.
  if (first.cells.size() == 2 && first.integers_only && header_count(first.cells[0]) &&
      header_count(first.cells[1])) {
    size_t wanted = static_cast<size_t>(first.cells[0]);
    // Steps over the header, then stops at the promised row count, so further sets in the text
    // stay unread. Rows are not held to the header's column count; grid_from_table and
    // take_columns cope with short ones.
    for (++i; i < lines.size() && table.rows.size() < wanted; ++i) {
      Line line = split_line(lines[i]);
      if (!line.cells.empty()) table.rows.push_back(std::move(line.cells));
    }
    if (table.rows.size() < wanted) return std::nullopt;
    return table;
  }
  // Here `i` still stands on the line tested as a header, so that line becomes row 0.
  for (; i < lines.size(); ++i) {
    Line line = split_line(lines[i]);
    if (!line.cells.empty()) table.rows.push_back(std::move(line.cells));
  }
  return table;
}

std::optional<Grid> grid_from_table(const NumberTable& table) {
  // Three rows are the y coordinates plus two x rows; three cells are the placeholder plus two y
  // values.
  if (table.rows.size() < 3 || table.rows[0].size() < 3) return std::nullopt;
  Grid grid;
  grid.y.assign(table.rows[0].begin() + 1, table.rows[0].end());
  for (size_t i = 1; i < table.rows.size(); ++i) {
    const std::vector<double>& row = table.rows[i];
    if (row.empty()) continue;
    grid.x.push_back(row[0]);
    // A short row leaves NaN nodes at its end and surplus cells are dropped: with three y values,
    // the row "5 1 2" gives x = 5 and z = 1, 2, NaN.
    std::vector<double> z(grid.y.size(), NAN);
    for (size_t j = 0; j < z.size() && j + 1 < row.size(); ++j) z[j] = row[j + 1];
    grid.z.push_back(std::move(z));
  }
  if (grid.x.size() < 2) return std::nullopt;
  return grid;
}

// A row is taken whole or not at all, which keeps the columns equal in length, as
// discrete_fourier_transform demands. Without `third`, `w` stays empty, and the transform reads
// that as purely real data.
Columns take_columns(const NumberTable& table, bool third) {
  Columns columns;
  size_t needed = third ? 3 : 2;
  for (const std::vector<double>& row : table.rows) {
    if (row.size() < needed) continue;
    bool present = true;
    for (size_t c = 0; c < needed; ++c) present = present && std::isfinite(row[c]);
    if (!present) continue;
    columns.x.push_back(row[0]);
    columns.y.push_back(row[1]);
    if (third) columns.w.push_back(row[2]);
  }
  return columns;
}

std::string format_number(double value) {
  // split_line reads this word back as a missing cell, so gaps survive a write and a read.
  if (!std::isfinite(value)) return "NaN";
  char text[40];
  std::snprintf(text, sizeof text, "%.15G", value);
  return text;
}

std::string data_set_text(const std::vector<std::string>& comments,
                          const std::vector<std::vector<double>>& rows) {
  std::string text;
  for (const std::string& comment : comments) append_line(text, "\\" + comment);
  // The first row sets the column count for all, so callers pass rows of equal width. A single row
  // {1, 2.5} gives the header "1 2".
  size_t columns = rows.empty() ? 0 : rows[0].size();
  append_line(text, std::to_string(rows.size()) + " " + std::to_string(columns));
  for (const std::vector<double>& row : rows) {
    std::string line;
    for (double value : row) line += format_number(value) + " ";
    append_line(text, line);
  }
  return text;
}

std::string grid_set_text(const std::vector<std::string>& comments, const Grid& grid) {
  std::vector<std::vector<double>> rows;
  // Fills the corner cell that grid_from_table skips. A grid of 2 x and 3 y values is written
  // under the header "3 4".
  std::vector<double> top{0.0};
  top.insert(top.end(), grid.y.begin(), grid.y.end());
  rows.push_back(std::move(top));
  for (size_t i = 0; i < grid.x.size(); ++i) {
    std::vector<double> row{grid.x[i]};
    row.insert(row.end(), grid.z[i].begin(), grid.z[i].end());
    rows.push_back(std::move(row));
  }
  return data_set_text(comments, rows);
}

std::optional<ProcessParameters> parse_process_parameters(std::string_view text) {
  std::vector<std::string_view> lines = text_lines(text);
  if (lines.size() < 2 || lines[0].empty()) return std::nullopt;
  ProcessParameters parameters;
  parameters.output_file = std::string(lines[0]);
  std::istringstream codes{std::string(lines[1])};
  if (!(codes >> parameters.operation >> parameters.regression_type)) return std::nullopt;
  for (size_t i = 2; i < lines.size(); ++i) {
    Line line = split_line(lines[i]);
    // Blank lines are not stored, so an index into `parameters.lines` counts only lines with
    // cells.
    if (line.cells.empty()) continue;
    // A missing cell is allowed in data but not in parameters: one bad token refuses the whole
    // set.
    for (double value : line.cells)
      if (!std::isfinite(value)) return std::nullopt;
    parameters.lines.push_back(std::move(line.cells));
  }
  return parameters;
}

std::optional<std::string> read_whole_file(std::string_view dos_name, size_t max_bytes) {
  return dos_read_file(dos_name, false, max_bytes);
}

std::optional<std::string> refuse_output(std::string_view dos_name) {
  const std::string data_directory = read_stored_data_directory(find_home_directory()).value_or("");
  return output_file_refusal(dos_name, data_directory);
}

namespace {

// What the user chose in the editor for an output file that exists; appending when the editor
// said nothing.
bool appends_to_existing_output() {
  const char* choice = std::getenv(OUTPUT_CHOICE_VARIABLE);
  return choice == nullptr || choice != OUTPUT_REPLACE;
}

// The output whole in place of the old file, or the old file with the new sets behind it; on
// any failure the old file as it was. The empty text when written, else why not.
std::string write_output(std::string_view output_file, std::string_view output) {
  // The refusal comes before the existence test and either write, so a refused name is left
  // untouched.
  if (std::optional<std::string> refusal = refuse_output(output_file)) return *refusal;
  std::string error;
  DataServices services{.show_error = [&error](std::string_view text) { error = text; }};
  const bool written = dos_file_exists(output_file) && appends_to_existing_output()
                           ? append_data_set_text(output_file, output, services)
                           : safe_write_file(output_file, output);
  // An empty text means success to finish_helper, so a writer that failed without a message must
  // be given one here.
  if (!written && error.empty()) error = "Error writing " + std::string(output_file);
  return written ? std::string() : error;
}

}  // namespace

int finish_helper(const HelperResult& result, std::string_view output_file,
                  std::string_view resume_word) {
  std::string error = result.error;
  // Work that failed skips the write, which is why callers may pass an empty file name along with
  // an error.
  if (error.empty()) error = write_output(output_file, result.output);
  // The message tool leaves the line in the message box, where the editor keeps it standing.
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    dos_spawn("msgline", {"msgline", error});
  }
  std::vector<std::string> words{"GRAPH.PGM", std::string(resume_word)};
  if (error.empty()) words.emplace_back("successful");
  // Comes back only on failure, so the two lines below run only when the editor did not start.
  int failure = dos_exec("GRAPH.PGM", words);
  std::fprintf(stderr, "Cannot start GRAPH.PGM (error %d)\n", failure);
  return 1;
}

namespace {

// A new handler takes no arguments, so the word has to wait here for it.
const char* memory_resume_word = "continue_process";

void hand_back_out_of_memory() {
  std::set_new_handler(nullptr);  // a second failure on the way out ends the program
  // A new handler that returned would make operator new try again, so this one must end the
  // program. _Exit does so without running destructors or exit handlers in the middle of a failed
  // allocation.
  std::_Exit(finish_helper(helper_failure("Insufficient memory"), "", memory_resume_word));
}

}  // namespace

void hand_back_when_memory_runs_out(const char* resume_word) {
  memory_resume_word = resume_word;
  std::set_new_handler(hand_back_out_of_memory);
}

int run_processing_helper(ProcessingWork work) {
  // Installed before the first read, so that running out of memory while loading the parameters
  // also leads back to the editor.
  hand_back_when_memory_runs_out("continue_process");
  std::optional<std::string> text = read_whole_file("MV_WORK4", WORK_FILE_BYTE_LIMIT);
  std::optional<ProcessParameters> parameters;
  if (text) parameters = parse_process_parameters(*text);
  // The work is called even without parameters and has to report that itself, as `contour` does.
  // The conditional makes a temporary string, which lives until finish_helper returns.
  return finish_helper(work(parameters), parameters ? parameters->output_file : "",
                       "continue_process");
}
