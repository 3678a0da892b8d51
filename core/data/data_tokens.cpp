// The data-file tokenizer, layout scan and set skip.
#include "core/data/data_tokens.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr size_t READ_BUFFER_BYTES = 64 * 1024;
constexpr unsigned char CR = 13;
constexpr unsigned char LF = 10;
constexpr int END_OF_FILE = -1;

// Decides the line-end rule from the first CR or LF of the file, which is in the bytes of the
// first refill that holds either: refills run in file order up to any seek back.
void decide_line_ends(DataReader& reader) {
  const unsigned char* begin = reader.buffer.data();
  const unsigned char* end = begin + reader.end;
  for (const unsigned char* p = begin; p != end; ++p) {
    if (*p == CR) {
      reader.line_ends = LINE_ENDS_CR;
      return;
    }
    if (*p == LF) {
      reader.line_ends = LINE_ENDS_CR_OR_LF;
      return;
    }
  }
}

bool refill(DataReader& reader) {
  reader.buffer_start += static_cast<int64_t>(reader.end);
  reader.next = 0;
  reader.end = 0;
  if (!reader.file) return false;
  reader.end = std::fread(reader.buffer.data(), 1, reader.buffer.size(), reader.file.get());
  if (reader.line_ends == LINE_ENDS_UNDECIDED) decide_line_ends(reader);
  return reader.end > 0;
}

inline int next_byte(DataReader& reader) {
  if (reader.next == reader.end && !refill(reader)) return END_OF_FILE;
  return reader.buffer[reader.next++];
}

inline bool is_line_end(const DataReader& reader, int c) {
  return c == CR || (c == LF && reader.line_ends == LINE_ENDS_CR_OR_LF);
}

inline void store_char(DataToken& token, int c) {
  if (token.length < TOKEN_TEXT_LIMIT) token.text[token.length++] = static_cast<char>(c);
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number rules: a token shorter than 32 characters that begins with a digit, a sign or a
// point is an integer or a real unless a later character breaks the pattern.
DataTokenType classify_unquoted(std::string_view text) {
  if (text == "NaN") return TOKEN_NAN;
  if (text.size() >= 32) return TOKEN_TEXT;
  char first = text[0];
  if (!is_digit(first) && first != '+' && first != '-' && first != '.') return TOKEN_TEXT;
  DataTokenType type = first == '.' ? TOKEN_REAL : TOKEN_INTEGER;
  bool seen_point = first == '.';
  bool seen_exponent = false;
  bool sign_allowed = false;  // directly after the exponent letter
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (is_digit(c)) {
      sign_allowed = false;
    } else if (c == '.') {
      if (seen_point || seen_exponent) return TOKEN_TEXT;
      seen_point = true;
      type = TOKEN_REAL;
      sign_allowed = false;
    } else if (c == 'E' || c == 'e') {
      if (seen_exponent) return TOKEN_TEXT;
      seen_exponent = true;
      type = TOKEN_REAL;
      sign_allowed = true;
    } else if ((c == '+' || c == '-') && sign_allowed) {
      sign_allowed = false;
    } else {
      return TOKEN_TEXT;
    }
  }
  return type;
}

void finish_token(DataToken& token, DataTokenType type) {
  token.text[token.length] = '\0';
  token.type = type;
}

}  // namespace

DataReader make_data_reader(DosFile file) {
  DataReader reader;
  reader.file = std::move(file);
  reader.buffer.resize(READ_BUFFER_BYTES);
  if (reader.file) {
    long start = std::ftell(reader.file.get());
    reader.buffer_start = start > 0 ? start : 0;
  }
  return reader;
}

std::optional<DataReader> open_data_reader(std::string_view dos_name) {
  DosFile file = dos_open(dos_name, "rb");
  if (!file) return std::nullopt;
  return make_data_reader(std::move(file));
}

int64_t reader_position(const DataReader& reader) {
  return reader.buffer_start + static_cast<int64_t>(reader.next);
}

bool reader_seek(DataReader& reader, int64_t position) {
  if (position < 0 || !reader.file) return false;
  // A seek lands at the start of a line, where no line end can be pending.
  reader.line_end_held = false;
  if (position >= reader.buffer_start &&
      position <= reader.buffer_start + static_cast<int64_t>(reader.end)) {
    reader.next = static_cast<size_t>(position - reader.buffer_start);
    return true;
  }
  if (std::fseek(reader.file.get(), static_cast<long>(position), SEEK_SET) != 0) return false;
  reader.buffer_start = position;
  reader.next = 0;
  reader.end = 0;
  return true;
}

bool is_token_delimiter(unsigned char c) { return c == ',' || c <= 32; }

bool read_data_token(DataReader& reader, DataToken& token) {
  token.length = 0;
  token.text[0] = '\0';
  if (reader.line_end_held) {
    reader.line_end_held = false;
    token.type = TOKEN_END_OF_LINE;
    return true;
  }
  int c;
  for (;;) {
    c = next_byte(reader);
    if (c == END_OF_FILE) {
      token.type = TOKEN_NONE;
      return false;
    }
    if (is_line_end(reader, c)) {
      token.type = TOKEN_END_OF_LINE;
      return true;
    }
    if (!is_token_delimiter(static_cast<unsigned char>(c))) break;
  }

  if (c == '\\') {  // a comment takes its line end with it
    for (c = next_byte(reader); c != END_OF_FILE && !is_line_end(reader, c);
         c = next_byte(reader)) {
      store_char(token, c);
    }
    finish_token(token, TOKEN_COMMENT);
    return true;
  }

  if (c == '"') {
    bool escaped = false;
    for (c = next_byte(reader); c != END_OF_FILE; c = next_byte(reader)) {
      if (is_line_end(reader, c)) {
        reader.line_end_held = true;
        break;
      }
      if (escaped) {
        store_char(token, c);
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        break;
      } else {
        store_char(token, c);
      }
    }
    finish_token(token, TOKEN_TEXT);
    return true;
  }

  store_char(token, c);
  // The hot loop of every data pass: unquoted tokens straight from the buffer.
  for (;;) {
    if (reader.next == reader.end && !refill(reader)) break;
    unsigned char b = reader.buffer[reader.next++];
    if (is_line_end(reader, b)) {
      reader.line_end_held = true;
      break;
    }
    if (is_token_delimiter(b)) break;
    store_char(token, b);
  }
  token.text[token.length] = '\0';
  finish_token(token, classify_unquoted(token_text(token)));
  return true;
}

double decimal_value(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t start = i;
  size_t mantissa_digits = 0;
  while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && is_digit(text[i])) ++i, ++mantissa_digits;
  }
  if (mantissa_digits == 0) return 0.0;
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && is_digit(text[j])) {
      while (j < text.size() && is_digit(text[j])) ++j;
      end = j;
    }
  }
  // from_chars takes no sign of its own and would accept "inf" and "nan"; the prefix above is
  // plain decimal, so neither can reach it.
  std::string_view number = text.substr(start, end - start);
  double value = 0.0;
  auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                      std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Beyond the double range either way: strtod tells which, and a finite value stands in.
    std::string copy(number);
    value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) value = DBL_MAX;
  } else if (error != std::errc() || ptr == number.data()) {
    value = 0.0;
  }
  return negative ? -value : value;
}

int32_t integer_value(std::string_view text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) {
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), int64_t{INT32_MAX} + 1);
  }
  if (negative) value = -value;
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

namespace {

void apply_comment_keywords(std::string_view comment, CommentKeywords& keywords) {
  if (!keywords.layout_fixed && comment.find("Data format:") != std::string_view::npos) {
    keywords.surface_layout = comment.find("Surface") != std::string_view::npos;
  }
  if (!keywords.units_fixed && comment.find("Angular units:") != std::string_view::npos) {
    keywords.degrees = comment.find("Radians") == std::string_view::npos;
  }
}

bool in_header_range(const DataToken& token) {
  int32_t value = integer_value(token_text(token));
  return value >= 1 && static_cast<uint32_t>(value) <= HEADER_COUNT_LIMIT;
}

// Counts rows and columns to the end of the file. The first row holds `columns` tokens and is
// complete when its line end has been read already.
DataSetShape count_to_end(DataReader& reader, DataToken& token, uint32_t columns,
                          bool first_row_complete, const DataServices& services) {
  DataSetShape shape{LAYOUT_COUNTED, 1, columns};
  uint32_t row = first_row_complete ? 2 : 1;           // the row the next data token stands in
  uint32_t column = first_row_complete ? 0 : columns;  // tokens so far in that row
  while (read_data_token(reader, token)) {
    if (ends_line(token)) {
      if (column > 0) {
        ++row;
        column = 0;
      }
    } else {
      ++column;
      shape.rows = row;
      shape.columns = std::max(shape.columns, column);
    }
    if (data_abort_requested(services)) break;
  }
  return shape;
}

}  // namespace

DataSetShape scan_data_layout(DataReader& reader, CommentKeywords* keywords,
                              const DataServices& services) {
  DataToken token;
  do {
    if (!read_data_token(reader, token)) return {};
    if (token.type == TOKEN_COMMENT && keywords != nullptr && keywords->examine) {
      apply_comment_keywords(token_text(token), *keywords);
    }
  } while (ends_line(token));

  if (token.type != TOKEN_INTEGER) return count_to_end(reader, token, 1, false, services);
  DataToken first = token;
  if (!read_data_token(reader, token)) return {LAYOUT_COUNTED, 1, 1};
  if (ends_line(token)) return count_to_end(reader, token, 1, true, services);
  if (token.type != TOKEN_INTEGER || !in_header_range(first) || !in_header_range(token)) {
    return count_to_end(reader, token, 2, false, services);
  }
  DataToken second = token;
  if (!read_data_token(reader, token)) return {LAYOUT_COUNTED, 1, 2};
  if (ends_line(token)) {
    return {LAYOUT_HEADER, static_cast<uint32_t>(integer_value(token_text(first))),
            static_cast<uint32_t>(integer_value(token_text(second)))};
  }
  return count_to_end(reader, token, 3, false, services);
}

bool skip_data_set(DataReader& reader, uint32_t rows, const DataServices& services) {
  if (data_abort_requested(services)) return false;
  DataToken token;
  uint32_t counted = 0;
  bool row_has_token = false;
  while (counted < rows && read_data_token(reader, token)) {
    if (ends_line(token)) {
      if (row_has_token) ++counted;
      row_has_token = false;
    } else {
      row_has_token = true;
    }
    if (data_abort_requested(services)) break;
  }
  return true;
}

bool skip_data_sets(DataReader& reader, int32_t n, const DataServices& services) {
  for (int32_t i = 0; i < n; ++i) {
    if (data_abort_requested(services)) return false;
    DataSetShape shape = scan_data_layout(reader, nullptr, services);
    // A counted set runs to the end of the file, so no set follows it.
    if (shape.layout != LAYOUT_HEADER) return false;
    if (!skip_data_set(reader, shape.rows, services)) return false;
    if (data_abort_requested(services)) return false;
  }
  return true;
}
