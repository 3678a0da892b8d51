// Bitmap font files: the .FON fonts that option strings choose, and the BIOS fonts (.BFN, the
// same layout) that character cells are drawn with. Inside the platform layer.
//
// The layout is ours, little-endian throughout:
//
//   offset  size  field
//   0       4     magic "MVBF"
//   4       2     layout version, 1
//   6       2     height: rows of every glyph, the font's cell height in pixels (1..255)
//   8       2     nominal width: what an option string's wN is matched with (1..1000); the
//                 converter writes trunc(height x 25/24 x stretch), stretch being how many times
//                 wider than tall the font was drawn (the pixel aspect of the mode it is for)
//   10      2     ascent: rows from the top of the cell to the baseline (0..height)
//   12      2     flags: bit 0 fixed pitch, bit 1 bold
//   14      1     first character code (code page 437)
//   15      1     last character code, not below the first
//   16      1     length n of the face name (1..31)
//   17      n     face name, ASCII, compared without regard to case
//   then for each character from the first to the last:
//           2     advance width w in pixels (0..255)
//           h*b   its bitmap: h rows of b = (w + 7) / 8 bytes, leftmost pixel in the top bit
//
// The file ends with the last glyph; a file of any other length is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char FONT_FILE_MAGIC[4] = {'M', 'V', 'B', 'F'};
inline constexpr int FONT_FILE_VERSION = 1;
inline constexpr int FONT_MAX_HEIGHT = 255;
inline constexpr int FONT_MAX_WIDTH = 1000;
inline constexpr int FONT_MAX_ADVANCE = 255;
inline constexpr int FONT_MAX_FACE_LENGTH = 31;
// No font of ours comes near this; a larger file is not a font.
inline constexpr long FONT_MAX_FILE_BYTES = 8L << 20;

enum FontFlag : unsigned {
  FONT_FIXED_PITCH = 1,
  FONT_BOLD = 2,
};

struct Glyph {
  int advance = 0;    // pixels
  size_t offset = 0;  // of its first row in BitmapFont::bits
  int row_bytes = 0;
};

struct BitmapFont {
  std::string face;
  int height = 0;
  int width = 0;
  int ascent = 0;
  unsigned flags = 0;
  int first_char = 0;
  int last_char = -1;
  std::vector<Glyph> glyphs;  // first_char .. last_char
  std::vector<uint8_t> bits;
};

// The glyph of a character; null when the font has none.
inline const Glyph* find_glyph(const BitmapFont& font, unsigned char character) {
  if (character < font.first_char || character > font.last_char) return nullptr;
  return &font.glyphs[character - font.first_char];
}

// Whether pixel (x, y) of a glyph is set; x below its advance, y below the font's height.
inline bool glyph_pixel(const BitmapFont& font, const Glyph& glyph, int x, int y) {
  const uint8_t byte =
      font.bits[glyph.offset + static_cast<size_t>(y) * glyph.row_bytes + (x >> 3)];
  return (byte >> (7 - (x & 7))) & 1;
}

// Reads a font from the bytes of a file. On failure, the reason goes into error.
std::optional<BitmapFont> parse_font(std::span<const uint8_t> bytes, std::string& error);

// Reads a font file by host path.
std::optional<BitmapFont> read_font_file(const std::string& host_path, std::string& error);

// The bytes of a font file for the font (what the converter writes).
std::vector<uint8_t> font_file_bytes(const BitmapFont& font);
