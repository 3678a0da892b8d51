// Little-endian encoding is done byte by byte, so the files read the same on any host.
#include "core/files/binary_io.h"

#include <array>
#include <bit>
#include <cstring>

namespace {

// The unsigned type that carries the bits of T. A T of any size but 2, 4 or 8 bytes fails to
// compile, since bit_cast requires equal sizes.
template <typename T>
using Unsigned = std::conditional_t<sizeof(T) == 2, uint16_t,
                                    std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;

template <typename T>
T decode(const uint8_t* bytes) {
  // Byte i supplies the bits from 8 * i up: the bytes 0x34 0x12 give 0x1234. Each byte is widened
  // before the shift, because shifting an int by 32 or more is undefined and an 8-byte item needs
  // shifts up to 56.
  Unsigned<T> bits = 0;
  for (size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Unsigned<T>>(bytes[i]) << (8 * i);
  return std::bit_cast<T>(bits);
}

template <typename T>
void encode(T value, uint8_t* bytes) {
  // The mirror of decode: the lowest byte goes first, so 0x1234 is stored as 0x34 0x12.
  auto bits = std::bit_cast<Unsigned<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

template <typename T>
size_t read_items(ByteCursor& cursor, std::span<T> out) {
  // Only whole items count. With 7 bytes left and room for 4 words, 3 are read, the position moves
  // by 6 and the odd byte stays unread. The position must not lie beyond the end, as bytes_left
  // subtracts unsigned numbers.
  size_t count = std::min(out.size(), bytes_left(cursor) / sizeof(T));
  const auto* bytes = reinterpret_cast<const uint8_t*>(cursor.bytes.data() + cursor.position);
  for (size_t i = 0; i < count; ++i) out[i] = decode<T>(bytes + i * sizeof(T));
  cursor.position += count * sizeof(T);
  return count;
}

template <typename T>
size_t read_items(std::FILE* file, std::span<T> out) {
  size_t count = 0;
  std::array<uint8_t, sizeof(T)> bytes;
  for (; count < out.size(); ++count) {
    // Unlike the cursor version, a partial item at the end of the file has its bytes consumed,
    // though it is not counted. Elements of out from count onwards keep their old values.
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) break;
    out[count] = decode<T>(bytes.data());
  }
  return count;
}

template <typename T>
size_t write_items(std::string& out, std::span<const T> items) {
  std::array<uint8_t, sizeof(T)> bytes;
  for (T item : items) {
    encode(item, bytes.data());
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  return items.size();
}

template <typename T>
size_t write_items(std::FILE* file, std::span<const T> items) {
  std::array<uint8_t, sizeof(T)> bytes;
  size_t count = 0;
  for (; count < items.size(); ++count) {
    encode(items[count], bytes.data());
    // The count stops at the first item not written in full; some of that item's bytes may already
    // have gone to the file.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) break;
  }
  return count;
}

}  // namespace

size_t bin_read_bytes(ByteCursor& cursor, std::span<uint8_t> out) {
  size_t count = std::min(out.size(), bytes_left(cursor));
  if (count == 0) return 0;  // an empty span may carry a null pointer, which memcpy must not see
  std::memcpy(out.data(), cursor.bytes.data() + cursor.position, count);
  cursor.position += count;
  return count;
}
// The element type of the span selects the item width: 2 bytes for words, 4 for floats and 8 for
// doubles.
size_t bin_read_words(ByteCursor& cursor, std::span<int16_t> out) {
  return read_items(cursor, out);
}
size_t bin_read_floats(ByteCursor& cursor, std::span<float> out) { return read_items(cursor, out); }
size_t bin_read_doubles(ByteCursor& cursor, std::span<double> out) {
  return read_items(cursor, out);
}

// Single bytes have no order to convert, so they go straight to fread, whose count is already the
// number of items.
size_t bin_read_bytes(std::FILE* file, std::span<uint8_t> out) {
  return std::fread(out.data(), 1, out.size(), file);
}
size_t bin_read_words(std::FILE* file, std::span<int16_t> out) { return read_items(file, out); }
size_t bin_read_floats(std::FILE* file, std::span<float> out) { return read_items(file, out); }
size_t bin_read_doubles(std::FILE* file, std::span<double> out) { return read_items(file, out); }

// With a capacity of 2, the bytes "abcd" and a NUL leave "ab" in out and return 5, with the cursor
// on the next item. The return value can therefore exceed the length of out.
size_t bin_read_string(ByteCursor& cursor, std::string& out, size_t capacity) {
  out.clear();
  size_t consumed = 0;
  while (!at_end(cursor)) {
    char c = cursor.bytes[cursor.position++];
    ++consumed;
    if (c == '\0') break;
    if (out.size() < capacity) out.push_back(c);
  }
  return consumed;
}

size_t bin_read_string(std::FILE* file, std::string& out, size_t capacity) {
  out.clear();
  size_t consumed = 0;
  // c stays an int until it is stored, so that a 0xFF byte is not mistaken for EOF.
  for (int c; (c = std::fgetc(file)) != EOF;) {
    ++consumed;
    if (c == '\0') break;
    if (out.size() < capacity) out.push_back(static_cast<char>(c));
  }
  return consumed;
}

size_t bin_skip_string(ByteCursor& cursor) {
  std::string ignored;
  // A capacity of 0 keeps no characters but still moves past the NUL, and the result is the same
  // byte count as a real read.
  return bin_read_string(cursor, ignored, 0);
}

size_t bin_skip_string(std::FILE* file) {
  std::string ignored;
  return bin_read_string(file, ignored, 0);
}

size_t bin_write_bytes(std::string& out, std::span<const uint8_t> items) {
  out.append(reinterpret_cast<const char*>(items.data()), items.size());
  return items.size();
}
size_t bin_write_words(std::string& out, std::span<const int16_t> items) {
  return write_items(out, items);
}
size_t bin_write_floats(std::string& out, std::span<const float> items) {
  return write_items(out, items);
}
size_t bin_write_doubles(std::string& out, std::span<const double> items) {
  return write_items(out, items);
}
size_t bin_write_string(std::string& out, std::string_view text) {
  // Without a NUL, find returns npos and substr keeps the whole text.
  text = text.substr(0, text.find('\0'));
  out.append(text);
  out.push_back('\0');
  // The result counts strings, not bytes, as the other writers count items.
  return 1;
}

size_t bin_write_bytes(std::FILE* file, std::span<const uint8_t> items) {
  return std::fwrite(items.data(), 1, items.size(), file);
}
size_t bin_write_words(std::FILE* file, std::span<const int16_t> items) {
  return write_items(file, items);
}
size_t bin_write_floats(std::FILE* file, std::span<const float> items) {
  return write_items(file, items);
}
size_t bin_write_doubles(std::FILE* file, std::span<const double> items) {
  return write_items(file, items);
}
size_t bin_write_string(std::FILE* file, std::string_view text) {
  // Building the bytes first applies the same cut at a NUL and lets one comparison cover both text
  // and terminator. After a failed write, part of the string may still be in the file.
  std::string bytes;
  bin_write_string(bytes, text);
  return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() ? 1 : 0;
}

uint8_t read_byte(FieldReader& reader) {
  uint8_t value = 0;
  // The read goes ahead even after an earlier failure, and the cursor may still move, but the
  // value is replaced by 0. If a word fails with one byte left, a later read_byte consumes that
  // byte and still returns 0.
  if (bin_read_bytes(reader.cursor, {&value, 1}) != 1) reader.ok = false;
  return reader.ok ? value : 0;
}

int16_t read_word(FieldReader& reader) {
  int16_t value = 0;
  if (bin_read_words(reader.cursor, {&value, 1}) != 1) reader.ok = false;
  return reader.ok ? value : 0;
}

double read_double(FieldReader& reader) {
  double value = 0;
  if (bin_read_doubles(reader.cursor, {&value, 1}) != 1) reader.ok = false;
  return reader.ok ? value : 0;
}

std::string read_string(FieldReader& reader, size_t capacity) {
  std::string text;
  // A string cut off by the end of the bytes is as short as a missing one.
  size_t consumed = bin_read_string(reader.cursor, text, capacity);
  // The zero test must come first: it guarantees that position is at least 1 before the last
  // consumed byte is examined. An empty string consumes its NUL and so counts as present. Unlike
  // the numeric readers, a failed read here still returns the characters it found.
  if (consumed == 0 || reader.cursor.bytes[reader.cursor.position - 1] != '\0') reader.ok = false;
  return text;
}

// The parameter itself serves as a span of one item, so single fields share the byte order of the
// array writers.
void write_word(std::string& out, int16_t value) { bin_write_words(out, {&value, 1}); }
void write_double(std::string& out, double value) { bin_write_doubles(out, {&value, 1}); }
