// The frame every outside data program shares: it reads the editor's hand-over files, parses the
// data set it was given, writes its result as a data file in header form, and always starts the
// editor again, with "successful" only when the result was written whole.
//
// The numerical work itself lives in pure functions beside each program; the frame is the only
// part that touches files, the message box or other programs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One data set as numbers: rows of cells, NaN where a cell held no number.
struct NumberTable {
  std::vector<std::vector<double>> rows;
  std::vector<std::string> comments;  // the leading comments, without the backslash
};

// A grid set as the editor writes it: x down the rows, y along the columns, z at the nodes.
struct Grid {
  std::vector<double> x;
  std::vector<double> y;
  std::vector<std::vector<double>> z;  // z[i][j] at (x[i], y[j]); NaN for a missing node
};

// The first data set of a data file's text: a header form set ("rows columns", then the rows)
// or a counted one running to the end. Nothing when the text holds no row of numbers or the
// header promises more rows than follow.
std::optional<NumberTable> parse_first_data_set(std::string_view text);

// The grid of a surface set: row 0 holds the y coordinates after one placeholder cell, every
// other row its x and then its z values. Nothing when it has fewer than 2 by 2 nodes.
std::optional<Grid> grid_from_table(const NumberTable& table);

// Columns 0 and 1 (and 2 when asked) of the rows that have them all; rows with a missing cell
// are left out, as the editor leaves them out.
struct Columns {
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> w;
};
Columns take_columns(const NumberTable& table, bool third);

// A value as the helpers write it: 15 significant digits, NaN for a missing one.
std::string format_number(double value);

// A data set in header form with CR LF line ends: the comments, "rows columns", the rows.
std::string data_set_text(const std::vector<std::string>& comments,
                          const std::vector<std::vector<double>>& rows);
// A grid set in header form, its coordinates in row 0 and column 0.
std::string grid_set_text(const std::vector<std::string>& comments, const Grid& grid);

// What a helper finished with: the text to write, or the one line that says why not.
struct HelperResult {
  std::string output;  // one or more data sets
  std::string error;   // empty when the output is to be written
};
inline HelperResult helper_failure(std::string message) { return {{}, std::move(message)}; }

// The editor's processing parameters, MV_WORK4: the output file, the operation and the
// regression type, then the operation's own lines as numbers.
struct ProcessParameters {
  std::string output_file;
  int operation = 0;
  int regression_type = 0;
  std::vector<std::vector<double>> lines;  // each later line, its numbers
};
std::optional<ProcessParameters> parse_process_parameters(std::string_view text);

// The work files the editor writes for a helper (the data of its store, at most 12288 values of
// at most 14 characters with a line end a row; parameters; a formula request) stay far below
// this, so a larger one is not the editor's.
inline constexpr size_t WORK_FILE_BYTE_LIMIT = 1 << 20;

// Reads a whole file; nothing when it cannot be read or holds more than max_bytes.
std::optional<std::string> read_whole_file(std::string_view dos_name, size_t max_bytes = SIZE_MAX);

// Why the output may not be written there (a work file, a display, a file outside the user's
// directories); nothing when it may.
std::optional<std::string> refuse_output(std::string_view dos_name);

// Writes the result where it may be written: in place of an existing file when the user chose
// Replace in the editor, else appended to it (through the data writer that gives an unheaded
// last set its header first). Either way the file is the old one or the new one, whole. Leaves
// the error or write failure in the message box and starts the editor with `resume_word`,
// adding "successful" when the output was written. Returns only when the editor cannot be
// started, with the exit code for the program.
int finish_helper(const HelperResult& result, std::string_view output_file,
                  std::string_view resume_word);

// Memory that cannot be had ends the program as any failure does: "Insufficient memory" left in
// the message box, nothing written, and the editor started again with `resume_word`, which must
// outlive the program.
void hand_back_when_memory_runs_out(const char* resume_word);

// The whole life of a processing program: MV_WORK4 read and parsed (nothing when it is missing
// or damaged), the work done, and finish_helper with "continue_process".
using ProcessingWork = HelperResult (*)(const std::optional<ProcessParameters>& parameters);
int run_processing_helper(ProcessingWork work);
