// The data file (.DAT): its tokens, the layout scan of one data set and the skip past one.
//
// A data file is text read byte by byte as codes 0..255. Commas and every code up to 32 separate
// tokens; CR ends a line, and so does LF in a file whose first line end is a lone LF (a file
// written on this machine), while in every other file LF only separates. A backslash starts a
// comment that runs to the end of its line; double quotes enclose a text token. A file holds one
// or more data sets: a set whose first row is exactly two integers in 1..65535 is in header form
// (the rows and columns that follow), any other set is counted and runs to the end of the file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/data/data_services.h"
#include "platform/dos_files.h"

enum DataTokenType : int {
  TOKEN_NONE = 0,  // the end of the file came first
  TOKEN_TEXT = 1,  // an unquoted token that is no number, or a quoted string
  TOKEN_INTEGER = 2,
  TOKEN_REAL = 3,          // a number with a point or an exponent
  TOKEN_COMMENT = 4,       // a backslash and the rest of the line; it also ends the line
  TOKEN_NAN = 5,           // the unquoted "NaN": a missing value
  TOKEN_END_OF_LINE = 13,  // the line end of a row
};

// Longer tokens are read whole and stored cut to this many characters.
constexpr size_t TOKEN_TEXT_LIMIT = 255;

struct DataToken {
  DataTokenType type = TOKEN_NONE;
  uint16_t length = 0;
  std::array<char, TOKEN_TEXT_LIMIT + 1> text{};  // NUL-terminated
  // decimal_value of the text, worked out as the token is read (0 for a comment, a line end, and
  // a token only passed over).
  double value = 0.0;
};

inline std::string_view token_text(const DataToken& token) {
  return {token.text.data(), token.length};
}
// A token that ends a row (when the row has tokens).
inline bool ends_line(const DataToken& token) {
  return token.type == TOKEN_END_OF_LINE || token.type == TOKEN_COMMENT;
}
// Text and "NaN" hold a cell's place but give no value.
inline bool is_missing_token(const DataToken& token) {
  return token.type == TOKEN_TEXT || token.type == TOKEN_NAN;
}

enum LineEndRule {
  LINE_ENDS_UNDECIDED,  // no CR or LF seen yet
  LINE_ENDS_CR,         // CR ends a line, LF separates
  LINE_ENDS_CR_OR_LF,   // the first line end was a lone LF
};

// A buffered byte stream over an open file, with the tokenizer's one flag of state.
struct DataReader {
  DosFile file;
  std::vector<unsigned char> buffer;
  size_t next = 0;           // index of the next byte in the buffer
  size_t end = 0;            // bytes held in the buffer
  int64_t buffer_start = 0;  // file offset of buffer[0]
  bool line_end_held = false;
  LineEndRule line_ends = LINE_ENDS_UNDECIDED;
  // Asked before each buffer is read: once it says yes the file reads as ended, so that every
  // loop over the bytes, a run of separators included, stops where Esc was pressed.
  std::function<bool()> abort_requested;
};

// Takes over an open file, read from its current position (normally the start).
DataReader make_data_reader(DosFile file);

// Opens a data file by its DOS name, to be read until the services' abort poll says stop;
// nothing when it cannot be opened.
std::optional<DataReader> open_data_reader(std::string_view dos_name, const DataServices& services);

// File offset of the next byte, and a return to an offset noted before.
int64_t reader_position(const DataReader& reader);
bool reader_seek(DataReader& reader, int64_t position);

// 1 for a comma or a code up to 32 (CR is tested before this).
bool is_token_delimiter(unsigned char c);

// Reads the next token. False (type TOKEN_NONE) when the file ended before any token.
bool read_data_token(DataReader& reader, DataToken& token);

// Passes over the next token as read_data_token reads it, for counting rows: a data token
// comes back as TOKEN_TEXT without its text; comments and line ends as read_data_token gives
// them.
bool pass_data_token(DataReader& reader, DataToken& token);

// The plain decimal value of a token's text: the longest leading part that forms a decimal
// number after any white space, 0 when there is none. Never NaN or infinite: "NaN", "inf" and
// "0x10" read as their decimal prefix (0 for the first two), and a number beyond the double range
// as the largest double of its sign.
double decimal_value(std::string_view text);

// The integer value of a token as the run time's atoi gives it (leading decimal digits after any
// white space), limited to the int range.
int32_t integer_value(std::string_view text);

enum DataLayout {
  LAYOUT_ERROR = 0,    // no row before the end of the file
  LAYOUT_HEADER = 1,   // a header line of rows and columns
  LAYOUT_COUNTED = 2,  // counted to the end of the file
};

// Header counts lie in 1..65535; counted sets may be larger.
constexpr uint32_t HEADER_COUNT_LIMIT = 65535;

struct DataSetShape {
  DataLayout layout = LAYOUT_ERROR;
  uint32_t rows = 0;
  uint32_t columns = 0;
};

// What a "Data format:" or "Angular units:" comment ahead of the first row may change; a field
// that the curve's own options fix (/T, /RAD, /DEG) is passed as fixed and stays.
struct CommentKeywords {
  bool examine = false;
  bool layout_fixed = false;  // the curve's /T
  bool units_fixed = false;   // the curve's /RAD or /DEG
  bool surface_layout = false;
  bool degrees = true;
};

// Scans the set at the reader's position. After LAYOUT_HEADER the reader stands after the header
// line; after LAYOUT_COUNTED at the end of the file (or where Esc stopped the scan), so the
// caller seeks back to the position it noted and reads the set from its first row.
DataSetShape scan_data_layout(DataReader& reader, CommentKeywords* keywords,
                              const DataServices& services);

// Reads past `rows` rows. False only when the abort flag was already set.
bool skip_data_set(DataReader& reader, uint32_t rows, const DataServices& services);

// Skips the first n sets of the file. A counted set runs to the end of the file, so a set after
// one does not exist. False when set n cannot be reached or on an abort.
bool skip_data_sets(DataReader& reader, int32_t n, const DataServices& services);
