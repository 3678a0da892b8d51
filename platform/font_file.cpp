// Reading and writing bitmap font files (layout in font_file.h). Every count and length is
// checked against the bytes that are there before it is used.
#include "platform/font_file.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The fixed part of the header: 4 magic bytes, five two-byte words and three single bytes, 4 + 10
// + 3 = 17. The face name after it varies in length and is checked separately.
constexpr size_t HEADER_BYTES = 17;

// A cursor over the file's bytes. byte() and word() do not check the end themselves, so has() must
// have covered their bytes first.
struct Reader {
  std::span<const uint8_t> bytes;
  size_t at = 0;

  // Compares with what is left instead of adding to the position, so a large count cannot wrap
  // round. This relies on the position never passing the end.
  bool has(size_t count) const { return count <= bytes.size() - at; }
  int byte() { return bytes[at++]; }
  int word() {
    const int value = bytes[at] | bytes[at + 1] << 8;
    at += 2;
    return value;
  }
};

// Low byte first, as Reader::word expects: 281 (0x0119) goes out as 0x19, 0x01. Bits above the low
// 16 are dropped.
void put_word(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<BitmapFont> parse_font(std::span<const uint8_t> bytes, std::string& error) {
  Reader in{bytes};
  if (!in.has(HEADER_BYTES) || std::memcmp(bytes.data(), FONT_FILE_MAGIC, 4) != 0) {
    error = "not a font file";
    return std::nullopt;
  }
  in.at = 4;
  if (in.word() != FONT_FILE_VERSION) {
    error = "unknown font file version";
    return std::nullopt;
  }
  BitmapFont font;
  font.height = in.word();
  font.width = in.word();
  font.ascent = in.word();
  font.flags = static_cast<unsigned>(in.word());
  font.first_char = in.byte();
  font.last_char = in.byte();
  const int face_length = in.byte();
  // These limits also guarantee at least one glyph below, and keep each glyph's bitmap to at most
  // 32 x 255 = 8160 bytes.
  if (font.height < 1 || font.height > FONT_MAX_HEIGHT || font.width < 1 ||
      font.width > FONT_MAX_WIDTH || font.ascent > font.height ||
      font.last_char < font.first_char || face_length < 1 || face_length > FONT_MAX_FACE_LENGTH ||
      !in.has(face_length)) {
    error = "damaged font header";
    return std::nullopt;
  }
  font.face.assign(reinterpret_cast<const char*>(bytes.data() + in.at), face_length);
  in.at += face_length;

  const int count = font.last_char - font.first_char + 1;
  font.glyphs.reserve(count);
  for (int i = 0; i < count; ++i) {
    if (!in.has(2)) {
      error = "font file ends inside its glyphs";
      return std::nullopt;
    }
    Glyph glyph;
    glyph.advance = in.word();
    if (glyph.advance > FONT_MAX_ADVANCE) {
      error = "damaged glyph width";
      return std::nullopt;
    }
    // Rounds up to whole bytes: 9 pixels take 2. An advance of 0 gives an empty bitmap, but the
    // glyph keeps its entry so that indexing by character still works.
    glyph.row_bytes = (glyph.advance + 7) / 8;
    const size_t glyph_bytes = static_cast<size_t>(glyph.row_bytes) * font.height;
    if (!in.has(glyph_bytes)) {
      error = "font file ends inside its glyphs";
      return std::nullopt;
    }
    // An index rather than a pointer, because the insert below may move the storage.
    glyph.offset = font.bits.size();
    font.bits.insert(font.bits.end(), bytes.begin() + in.at, bytes.begin() + in.at + glyph_bytes);
    in.at += glyph_bytes;
    font.glyphs.push_back(glyph);
  }
  if (in.at != bytes.size()) {
    error = "font file has bytes after its last glyph";
    return std::nullopt;
  }
  return font;
}

std::optional<BitmapFont> read_font_file(const std::string& host_path, std::string& error) {
  std::unique_ptr<std::FILE, FileCloser> file{std::fopen(host_path.c_str(), "rb")};
  if (!file) {
    error = "cannot open " + host_path;
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got = 0;
  // fread returns 0 both at the end and on an error; the ferror check after the loop tells them
  // apart.
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
    if (static_cast<long>(bytes.size()) > FONT_MAX_FILE_BYTES) {
      error = host_path + " is too large for a font";
      return std::nullopt;
    }
  }
  if (std::ferror(file.get())) {
    error = "cannot read " + host_path;
    return std::nullopt;
  }
  std::optional<BitmapFont> font = parse_font(bytes, error);
  if (!font) error = host_path + ": " + error;
  return font;
}

std::vector<uint8_t> font_file_bytes(const BitmapFont& font) {
  std::vector<uint8_t> out(FONT_FILE_MAGIC, FONT_FILE_MAGIC + 4);
  put_word(out, FONT_FILE_VERSION);
  put_word(out, font.height);
  put_word(out, font.width);
  put_word(out, font.ascent);
  put_word(out, static_cast<int>(font.flags));
  out.push_back(static_cast<uint8_t>(font.first_char));
  out.push_back(static_cast<uint8_t>(font.last_char));
  out.push_back(static_cast<uint8_t>(font.face.size()));
  out.insert(out.end(), font.face.begin(), font.face.end());
  // Row widths are not stored, so row_bytes must equal (advance + 7) / 8 for parse_font to find
  // the next glyph.
  for (const Glyph& glyph : font.glyphs) {
    put_word(out, glyph.advance);
    const size_t glyph_bytes = static_cast<size_t>(glyph.row_bytes) * font.height;
    out.insert(out.end(), font.bits.begin() + glyph.offset,
               font.bits.begin() + glyph.offset + glyph_bytes);
  }
  return out;
}
