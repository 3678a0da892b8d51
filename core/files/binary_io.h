// Binary readers and writers of the program's files: little-endian 16-bit words, 4-byte floats,
// 8-byte doubles, bytes and NUL-ended strings, with no padding.
//
// Each reader takes its source first (a ByteCursor over bytes in memory, or an open file) and
// returns how many items it read, so that a short file shows as a smaller count and never as an
// overrun. Each writer returns how many items it wrote; writing to a std::string cannot fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

// A read position in bytes held in memory. The bytes must outlive the cursor.
struct ByteCursor {
  std::string_view bytes;
  size_t position = 0;
};

inline size_t bytes_left(const ByteCursor& cursor) { return cursor.bytes.size() - cursor.position; }
inline bool at_end(const ByteCursor& cursor) { return cursor.position >= cursor.bytes.size(); }

size_t bin_read_bytes(ByteCursor& cursor, std::span<uint8_t> out);
size_t bin_read_words(ByteCursor& cursor, std::span<int16_t> out);
size_t bin_read_floats(ByteCursor& cursor, std::span<float> out);
size_t bin_read_doubles(ByteCursor& cursor, std::span<double> out);

size_t bin_read_bytes(std::FILE* file, std::span<uint8_t> out);
size_t bin_read_words(std::FILE* file, std::span<int16_t> out);
size_t bin_read_floats(std::FILE* file, std::span<float> out);
size_t bin_read_doubles(std::FILE* file, std::span<double> out);

// Strings: the bytes up to and including a NUL, or up to the end of the source. At most
// `capacity` characters are kept (the rest of a longer string is passed over, so the next item
// is still found). The result is the number of bytes consumed, the NUL included: 0 means the
// source was already at its end.
size_t bin_read_string(ByteCursor& cursor, std::string& out, size_t capacity);
size_t bin_read_string(std::FILE* file, std::string& out, size_t capacity);
size_t bin_skip_string(ByteCursor& cursor);
size_t bin_skip_string(std::FILE* file);

size_t bin_write_bytes(std::string& out, std::span<const uint8_t> items);
size_t bin_write_words(std::string& out, std::span<const int16_t> items);
size_t bin_write_floats(std::string& out, std::span<const float> items);
size_t bin_write_doubles(std::string& out, std::span<const double> items);
// Writes the text's bytes and a NUL; a text holding a NUL is cut there, so that it reads back.
size_t bin_write_string(std::string& out, std::string_view text);

size_t bin_write_bytes(std::FILE* file, std::span<const uint8_t> items);
size_t bin_write_words(std::FILE* file, std::span<const int16_t> items);
size_t bin_write_floats(std::FILE* file, std::span<const float> items);
size_t bin_write_doubles(std::FILE* file, std::span<const double> items);
// 1 when the text and its NUL were written, else 0.
size_t bin_write_string(std::FILE* file, std::string_view text);

// Single items, for readers that go field by field. A reader that runs short gives 0 and
// clears `ok`; once `ok` is false it stays false, so a part is read whole and checked once.
struct FieldReader {
  ByteCursor cursor;
  bool ok = true;
};

uint8_t read_byte(FieldReader& reader);
int16_t read_word(FieldReader& reader);
double read_double(FieldReader& reader);
std::string read_string(FieldReader& reader, size_t capacity);

inline void write_byte(std::string& out, uint8_t value) { out.push_back(static_cast<char>(value)); }
void write_word(std::string& out, int16_t value);
void write_double(std::string& out, double value);
inline void write_string(std::string& out, std::string_view text) { bin_write_string(out, text); }
