// The data-file tokenizer, layout scan and set skip.
#include "core/data/data_tokens.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  if (!reader.file || (reader.abort_requested && reader.abort_requested())) return false;
  reader.end = std::fread(reader.buffer.data(), 1, reader.buffer.size(), reader.file.get());
  if (reader.line_ends == LINE_ENDS_UNDECIDED) decide_line_ends(reader);
  return reader.end > 0;
}

// What a byte is to the tokenizer, by the file's line-end rule.
enum ByteClass : uint8_t { BYTE_ORDINARY, BYTE_SEPARATOR, BYTE_LINE_END };

constexpr std::array<uint8_t, 256> byte_classes(bool lf_ends_lines) {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c <= 32; ++c) classes[c] = BYTE_SEPARATOR;
  classes[','] = BYTE_SEPARATOR;
  classes[CR] = BYTE_LINE_END;
  if (lf_ends_lines) classes[LF] = BYTE_LINE_END;
  return classes;
}
constexpr std::array<uint8_t, 256> CR_CLASSES = byte_classes(false);
constexpr std::array<uint8_t, 256> CR_OR_LF_CLASSES = byte_classes(true);

// Until the rule is decided no LF has been read, so the CR table serves.
inline const uint8_t* classes_of(const DataReader& reader) {
  return reader.line_ends == LINE_ENDS_CR_OR_LF ? CR_OR_LF_CLASSES.data() : CR_CLASSES.data();
}

inline void store_run(DataToken& token, const unsigned char* run, size_t length) {
  size_t room = TOKEN_TEXT_LIMIT - token.length;
  size_t kept = length < room ? length : room;
  std::memcpy(token.text.data() + token.length, run, kept);
  token.length = static_cast<uint16_t>(token.length + kept);
}

// The end of a run of ordinary bytes: the first separator or line end, a code up to 32 or a
// comma under either line-end rule. Sixteen bytes (with the vector instructions) or eight are
// looked at a time, since the run's length varies from token to token and a loop per byte would
// guess its end wrong at nearly every one.
const unsigned char* ordinary_run_end(const unsigned char* p, const unsigned char* end) {
#if defined(__SSE2__)
  while (end - p >= 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(32)), bytes);
    __m128i commas = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(','));
    int stops = _mm_movemask_epi8(_mm_or_si128(controls, commas));
    if (stops != 0) return p + std::countr_zero(static_cast<unsigned>(stops));
    p += 16;
  }
#endif
  constexpr uint64_t ONES = 0x0101010101010101;
  constexpr uint64_t HIGH = 0x8080808080808080;
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      uint64_t word = 0;
      std::memcpy(&word, p, sizeof word);
      // The top bit of each byte below 33, and of each comma. Borrows can mark a byte above a
      // marked one falsely, never below it, so the lowest mark is exact.
      uint64_t controls = (word - ONES * 33) & ~word & HIGH;
      uint64_t commas = word ^ (ONES * ',');
      commas = (commas - ONES) & ~commas & HIGH;
      uint64_t stops = controls | commas;
      if (stops != 0) return p + std::countr_zero(stops) / 8;
      p += 8;
    }
  }
  while (p != end && CR_CLASSES[*p] == BYTE_ORDINARY) ++p;
  return p;
}

// What sixteen bytes are to the tokenizer, one bit a byte, the first byte in bit 0. Without the
// vector instructions nothing is classed here, and the byte loops take every byte.
constexpr int MASKED_BYTES = 16;
constexpr uint32_t LAST_MASKED_BYTE = 1u << (MASKED_BYTES - 1);

struct ByteMasks {
  uint32_t ordinary;            // neither a separator nor a line end
  uint32_t line_ends;           // CR, and LF when it ends lines
  uint32_t quotes_or_comments;  // '"' and '\\'
};

ByteMasks byte_masks(const unsigned char* p, bool lf_ends_lines) {
#if defined(__SSE2__)
  __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  auto equal = [&](char c) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c))));
  };
  // A byte up to 32 is its own minimum with 32.
  __m128i controls = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8(32)), bytes);
  uint32_t separators = static_cast<uint32_t>(_mm_movemask_epi8(controls)) | equal(',');
  uint32_t line_ends = equal(static_cast<char>(CR));
  if (lf_ends_lines) line_ends |= equal(static_cast<char>(LF));
  return {~separators & 0xFFFF, line_ends, equal('"') | equal('\\')};
#else
  (void)p;
  (void)lf_ends_lines;
  return {0, 0, 0xFFFF};
#endif
}

uint32_t bits_set(uint32_t bits) {
  uint32_t count = 0;
  for (; bits != 0; bits &= bits - 1) ++count;
  return count;
}

// Reads bytes while their class is `kind`, storing them when asked. Returns the first byte of
// another class (consumed), or END_OF_FILE.
int read_run(DataReader& reader, ByteClass kind, DataToken* token) {
  for (;;) {
    const uint8_t* classes = classes_of(reader);
    const unsigned char* begin = reader.buffer.data() + reader.next;
    const unsigned char* end = reader.buffer.data() + reader.end;
    const unsigned char* p = begin;
    if (kind == BYTE_ORDINARY) {
      p = ordinary_run_end(p, end);
    } else {
      while (p != end && classes[*p] == kind) ++p;
    }
    if (token != nullptr) store_run(*token, begin, static_cast<size_t>(p - begin));
    reader.next = static_cast<size_t>(p - reader.buffer.data());
    if (p != end) {
      ++reader.next;
      return *p;
    }
    if (!refill(reader)) return END_OF_FILE;
  }
}

// Passes over separators and returns the byte after them (consumed), or END_OF_FILE. Between
// two tokens there is mostly a single separator in the buffer: that is looked at here, and
// read_run takes over only at the buffer's end.
inline int skip_separators(DataReader& reader) {
  const uint8_t* classes = classes_of(reader);
  const unsigned char* bytes = reader.buffer.data();
  size_t i = reader.next;
  while (i < reader.end && classes[bytes[i]] == BYTE_SEPARATOR) ++i;
  reader.next = i;
  if (i == reader.end) return read_run(reader, BYTE_SEPARATOR, nullptr);
  reader.next = i + 1;
  return bytes[i];
}

// Reads the rest of an unquoted token whose first byte was just consumed, storing it when asked;
// returns the byte that ended it (consumed), or END_OF_FILE. A token that ends inside the buffer
// is found there in one look; one that runs over the buffer's end goes through read_run.
int read_unquoted(DataReader& reader, DataToken* token) {
  const unsigned char* bytes = reader.buffer.data();
  const unsigned char* first = bytes + reader.next - 1;
  const unsigned char* end = bytes + reader.end;
  const unsigned char* stop = ordinary_run_end(first + 1, end);
  if (stop == end) {
    if (token != nullptr) store_run(*token, first, 1);
    return read_run(reader, BYTE_ORDINARY, token);
  }
  if (token != nullptr) {
    auto length = static_cast<size_t>(stop - first);
    // A short token, the usual kind, goes over in one fixed-size copy: the buffer holds the
    // bytes after it (stale ones past its end), and the token's text has room for them.
    constexpr size_t SHORT = 32;
    if (token->length == 0 && length <= SHORT &&
        first + SHORT <= reader.buffer.data() + reader.buffer.size()) {
      std::memcpy(token->text.data(), first, SHORT);
      token->length = static_cast<uint16_t>(length);
    } else {
      store_run(*token, first, length);
    }
  }
  reader.next = static_cast<size_t>(stop + 1 - bytes);
  return *stop;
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

// Below this a mantissa of up to 19 digits cannot overflow while it is gathered.
constexpr size_t FAST_MANTISSA_DIGITS = 19;

constexpr double EXACT_POWERS_OF_10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t EXACT_MANTISSA_LIMIT = uint64_t{1} << 53;
constexpr int EXACT_POWER_LIMIT = 22;

// The value of a number whose mantissa (up to 2^53) and power of ten (up to 22) are both exact
// doubles: one correctly rounded multiplication or division gives the nearest double. False, and
// nothing set, for any other.
bool exact_decimal(uint64_t mantissa, int power, double& value) {
  if (mantissa > EXACT_MANTISSA_LIMIT || power < -EXACT_POWER_LIMIT || power > EXACT_POWER_LIMIT) {
    return false;
  }
  value = static_cast<double>(mantissa);
  value = power < 0 ? value / EXACT_POWERS_OF_10[-power] : value * EXACT_POWERS_OF_10[power];
  return true;
}

// The number rules: a token shorter than 32 characters that begins with a digit, a sign or a
// point is an integer or a real unless a later character breaks the pattern, which is
// [sign] digits [. digits] [e|E [sign] digits], each part of digits possibly empty. The value is
// gathered in the same walk; whatever the shortcut cannot take goes to decimal_value. The text
// ends in a NUL, which no unquoted token holds: the digit loops stop there without a bound.
DataTokenType classify_unquoted(std::string_view text, double& value) {
  value = 0.0;
  if (text == "NaN") return TOKEN_NAN;
  const char* p = text.data();
  const char* end = p + text.size();
  if (text.size() >= 32 || !(is_digit(*p) || *p == '+' || *p == '-' || *p == '.')) {
    value = decimal_value(text);
    return TOKEN_TEXT;
  }
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  uint64_t mantissa = 0;
  size_t digits = 0;
  int fraction_digits = 0;
  const char* start = p;
  for (; is_digit(*p); ++p) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
  digits = static_cast<size_t>(p - start);
  bool real = false;
  if (p != end && *p == '.') {
    real = true;
    start = ++p;
    for (; is_digit(*p); ++p) mantissa = mantissa * 10 + static_cast<uint64_t>(*p - '0');
    fraction_digits = static_cast<int>(p - start);
    digits += static_cast<size_t>(fraction_digits);
  }
  int exponent = 0;
  if (p != end && (*p == 'e' || *p == 'E')) {
    real = true;
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '+' || *p == '-')) exponent_negative = *p++ == '-';
    for (; p != end && is_digit(*p); ++p) exponent = std::min(exponent * 10 + (*p - '0'), 100000);
    if (exponent_negative) exponent = -exponent;
  }
  if (p != end) {
    value = decimal_value(text);
    return TOKEN_TEXT;
  }
  if (digits > FAST_MANTISSA_DIGITS ||
      !exact_decimal(mantissa, exponent - fraction_digits, value)) {
    value = decimal_value(text);
    return real ? TOKEN_REAL : TOKEN_INTEGER;
  }
  if (negative && digits > 0) value = -value;
  return real ? TOKEN_REAL : TOKEN_INTEGER;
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

std::optional<DataReader> open_data_reader(std::string_view dos_name,
                                           const DataServices& services) {
  DosFile file = dos_open(dos_name, "rb");
  if (!file) return std::nullopt;
  DataReader reader = make_data_reader(std::move(file));
  reader.abort_requested = services.abort_requested;
  return reader;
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

namespace {

// Reads the next token; without `keep_text` a data token is only passed over (type TOKEN_TEXT,
// no text), which is all that counting rows needs.
bool read_token(DataReader& reader, DataToken& token, bool keep_text) {
  token.length = 0;
  token.text[0] = '\0';
  token.value = 0.0;
  if (reader.line_end_held) {
    reader.line_end_held = false;
    token.type = TOKEN_END_OF_LINE;
    return true;
  }
  int c = skip_separators(reader);
  if (c == END_OF_FILE) {
    token.type = TOKEN_NONE;
    return false;
  }
  if (is_line_end(reader, c)) {
    token.type = TOKEN_END_OF_LINE;
    return true;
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
    token.value = decimal_value(token_text(token));
    return true;
  }

  // The hot path of every data pass: an unquoted token runs to a separator or a line end.
  c = read_unquoted(reader, keep_text ? &token : nullptr);
  if (c != END_OF_FILE && is_line_end(reader, c)) reader.line_end_held = true;
  if (keep_text) {
    token.text[token.length] = '\0';
    DataTokenType type = classify_unquoted(token_text(token), token.value);
    finish_token(token, type);
  } else {
    finish_token(token, TOKEN_TEXT);
  }
  return true;
}

}  // namespace

bool read_data_token(DataReader& reader, DataToken& token) {
  return read_token(reader, token, true);
}

bool pass_data_token(DataReader& reader, DataToken& token) {
  return read_token(reader, token, false);
}

namespace {

// The longest leading decimal number of a text, by its parts.
struct DecimalPrefix {
  bool negative = false;
  const char* begin = nullptr;  // the number without its sign
  const char* end = nullptr;
  size_t digits = 0;      // mantissa digits
  uint64_t mantissa = 0;  // the mantissa's digits as an integer, while it stays exact
  bool mantissa_exact = true;
  int fraction_digits = 0;  // mantissa digits after the point
  int exponent = 0;
};

DecimalPrefix decimal_prefix(const char* p, const char* end) {
  DecimalPrefix number;
  if (p != end && (*p == '+' || *p == '-')) number.negative = *p++ == '-';
  number.begin = p;
  auto take_digit = [&](char c) {
    ++number.digits;
    if (number.mantissa >= EXACT_MANTISSA_LIMIT / 10) {
      number.mantissa_exact = false;
    } else {
      number.mantissa = number.mantissa * 10 + static_cast<uint64_t>(c - '0');
    }
  };
  for (; p != end && is_digit(*p); ++p) take_digit(*p);
  if (p != end && *p == '.') {
    for (++p; p != end && is_digit(*p); ++p) {
      take_digit(*p);
      ++number.fraction_digits;
    }
  }
  number.end = p;
  if (number.digits == 0 || p == end || (*p != 'e' && *p != 'E')) return number;
  const char* q = p + 1;
  bool exponent_negative = false;
  if (q != end && (*q == '+' || *q == '-')) exponent_negative = *q++ == '-';
  if (q == end || !is_digit(*q)) return number;
  for (; q != end && is_digit(*q); ++q)
    number.exponent = std::min(number.exponent * 10 + (*q - '0'), 100000);
  if (exponent_negative) number.exponent = -number.exponent;
  number.end = q;
  return number;
}

// A number may stand after white space (a quoted " 12" is 12), as the run time reads it.
std::string_view without_leading_space(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  return text.substr(i);
}

// The value of a prefix that from_chars and strtod read alike (plain decimal, no sign).
double general_decimal(const char* begin, const char* end) {
  double value = 0.0;
  auto [ptr, error] = std::from_chars(begin, end, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    // Beyond the double range either way: strtod tells which, and a finite value stands in.
    std::string copy(begin, end);
    value = std::strtod(copy.c_str(), nullptr);
    return std::isfinite(value) ? value : DBL_MAX;
  }
  return error == std::errc() && ptr != begin ? value : 0.0;
}

}  // namespace

double decimal_value(std::string_view text) {
  text = without_leading_space(text);
  DecimalPrefix number = decimal_prefix(text.data(), text.data() + text.size());
  if (number.digits == 0) return 0.0;
  double value = 0.0;
  if (!number.mantissa_exact ||
      !exact_decimal(number.mantissa, number.exponent - number.fraction_digits, value)) {
    // from_chars takes no sign of its own and would accept "inf" and "nan"; the prefix is plain
    // decimal, so neither can reach it.
    value = general_decimal(number.begin, number.end);
  }
  return number.negative ? -value : value;
}

int32_t integer_value(std::string_view text) {
  text = without_leading_space(text);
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

// The abort poll goes through the program's services: it is asked once every this many rows.
constexpr uint32_t ABORT_POLL_ROWS = 64;

// Counts rows and columns to the end of the file, straight from the bytes: the token rules of
// read_data_token, with nothing stored. Each state runs over its bytes in a loop of its own; a
// row ends at most once a line.
class ShapeCounter {
 public:
  // The first row holds `columns` tokens and is complete when its line end has been read
  // already.
  ShapeCounter(DataReader& reader, uint32_t columns, bool first_row_complete,
               const DataServices& services)
      : reader_(reader),
        services_(services),
        shape_{LAYOUT_COUNTED, 1, columns},
        row_(first_row_complete ? 2 : 1),
        column_(first_row_complete ? 0 : columns) {}

  DataSetShape count() {
    if (reader_.line_end_held) {
      reader_.line_end_held = false;
      if (end_row()) return shape_;
    }
    for (;;) {
      if (count_buffer()) return shape_;
      reader_.next = reader_.end;
      // Esc is seen within a buffer's bytes even in a file without line ends.
      if (data_abort_requested(services_) || !refill(reader_)) return shape_;
    }
  }

 private:
  enum State { BETWEEN, IN_TOKEN, IN_QUOTE, IN_ESCAPE, IN_COMMENT };

  // Ends the row when it holds a token; true when the user asks to stop.
  bool end_row() {
    if (column_ == 0) return false;
    ++row_;
    column_ = 0;
    return row_ % ABORT_POLL_ROWS == 0 && data_abort_requested(services_);
  }

  void add_tokens(uint32_t count) {
    if (count == 0) return;
    column_ += count;
    shape_.rows = row_;
    shape_.columns = std::max(shape_.columns, column_);
  }

  // A line end at `at`: the reader stands after it when the count stops there.
  bool row_ended_by(const unsigned char* at) {
    if (!end_row()) return false;
    reader_.next = static_cast<size_t>(at + 1 - reader_.buffer.data());
    return true;
  }

  // The bytes left in the buffer; true when the count stops within them.
  bool count_buffer() {
    const uint8_t* classes = classes_of(reader_);
    const unsigned char* p = reader_.buffer.data() + reader_.next;
    const unsigned char* end = reader_.buffer.data() + reader_.end;
    while (p != end) {
      // Between and inside plain tokens, sixteen bytes are counted at a time; a quote or a
      // backslash among them leaves them to the byte loops.
      if ((state_ == BETWEEN || state_ == IN_TOKEN) && end - p >= MASKED_BYTES) {
        ByteMasks masks = byte_masks(p, reader_.line_ends == LINE_ENDS_CR_OR_LF);
        if (masks.quotes_or_comments == 0) {
          if (count_masked(masks, p)) return true;
          p += MASKED_BYTES;
          continue;
        }
      }
      if (count_bytes(classes, p, end)) return true;
    }
    return false;
  }

  // Sixteen bytes with no quote or backslash: tokens start where an ordinary byte follows
  // another kind, and each line end among them ends the row.
  bool count_masked(const ByteMasks& masks, const unsigned char* p) {
    uint32_t before = state_ == IN_TOKEN ? 1 : 0;  // the byte before is in a token
    uint32_t starts = masks.ordinary & ~((masks.ordinary << 1) | before);
    for (uint32_t ends = masks.line_ends; ends != 0; ends &= ends - 1) {
      int at = std::countr_zero(ends);
      uint32_t earlier = (1u << at) - 1;
      add_tokens(bits_set(starts & earlier));
      starts &= ~earlier;
      if (row_ended_by(p + at)) return true;
    }
    add_tokens(bits_set(starts));
    state_ = (masks.ordinary & LAST_MASKED_BYTE) != 0 ? IN_TOKEN : BETWEEN;
    return false;
  }

  // The bytes of the current state from p, up to the next change of state at most.
  bool count_bytes(const uint8_t* classes, const unsigned char*& p, const unsigned char* end) {
    switch (state_) {
      case BETWEEN: {
        while (p != end && classes[*p] == BYTE_SEPARATOR) ++p;
        if (p == end) return false;
        unsigned char c = *p;
        if (classes[c] == BYTE_LINE_END) {
          if (row_ended_by(p)) return true;
        } else if (c == '\\') {
          state_ = IN_COMMENT;  // a comment completes its row
          if (row_ended_by(p)) return true;
        } else {
          add_tokens(1);
          state_ = c == '"' ? IN_QUOTE : IN_TOKEN;
        }
        ++p;
        return false;
      }
      case IN_TOKEN:
        p = ordinary_run_end(p, end);
        if (p == end) return false;
        state_ = BETWEEN;
        if (classes[*p] == BYTE_LINE_END && row_ended_by(p)) return true;
        ++p;
        return false;
      case IN_COMMENT:
        while (p != end && classes[*p] != BYTE_LINE_END) ++p;
        if (p == end) return false;
        state_ = BETWEEN;
        if (row_ended_by(p)) return true;
        ++p;
        return false;
      case IN_QUOTE:
      case IN_ESCAPE: {
        unsigned char c = *p;
        if (classes[c] == BYTE_LINE_END) {
          state_ = BETWEEN;
          if (row_ended_by(p)) return true;
        } else if (state_ == IN_ESCAPE) {
          state_ = IN_QUOTE;
        } else if (c == '\\') {
          state_ = IN_ESCAPE;
        } else if (c == '"') {
          state_ = BETWEEN;
        }
        ++p;
        return false;
      }
    }
    return false;
  }

  DataReader& reader_;
  const DataServices& services_;
  DataSetShape shape_;
  uint32_t row_;     // the row the next data token stands in
  uint32_t column_;  // tokens so far in that row
  State state_ = BETWEEN;
};

DataSetShape count_to_end(DataReader& reader, uint32_t columns, bool first_row_complete,
                          const DataServices& services) {
  return ShapeCounter(reader, columns, first_row_complete, services).count();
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

  if (token.type != TOKEN_INTEGER) return count_to_end(reader, 1, false, services);
  DataToken first = token;
  if (!read_data_token(reader, token)) return {LAYOUT_COUNTED, 1, 1};
  if (ends_line(token)) return count_to_end(reader, 1, true, services);
  if (token.type != TOKEN_INTEGER || !in_header_range(first) || !in_header_range(token)) {
    return count_to_end(reader, 2, false, services);
  }
  DataToken second = token;
  if (!read_data_token(reader, token)) return {LAYOUT_COUNTED, 1, 2};
  if (ends_line(token)) {
    return {LAYOUT_HEADER, static_cast<uint32_t>(integer_value(token_text(first))),
            static_cast<uint32_t>(integer_value(token_text(second)))};
  }
  return count_to_end(reader, 3, false, services);
}

bool skip_data_set(DataReader& reader, uint32_t rows, const DataServices& services) {
  if (data_abort_requested(services)) return false;
  DataToken token;
  uint32_t counted = 0;
  bool row_has_token = false;
  while (counted < rows && pass_data_token(reader, token)) {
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
