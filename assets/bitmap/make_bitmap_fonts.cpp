// Makes the bitmap fonts of the home folder from the system's fonts, through FreeType, at build
// time. Every font comes out in code page 437, in the layout of platform/font_file.h.
//
//   make_bitmap_fonts bios OUT HEIGHT SOURCE [FALLBACK]
//       a BIOS font of 8-pixel cells HEIGHT rows high from a bitmap font of that cell size;
//       characters SOURCE lacks come from FALLBACK (a 437 font of twice the height, its row pairs
//       merged), so that an 8 x 8 font without the upper half still has it
//   make_bitmap_fonts strike OUT FACE SOURCE
//       a proportional bold font from the fixed size of a bitmap font
//   make_bitmap_fonts scaled OUT FACE SOURCE HEIGHT STRETCH
//       a proportional bold font from an outline font, HEIGHT rows from the top of its tallest
//       letter's line to the bottom of its deepest, drawn STRETCH times as wide as tall (for a
//       mode whose pixels are STRETCH times taller than wide)
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/font_file.h"

namespace {

// Code page 437 in Unicode.
constexpr char32_t CP437[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr int BIOS_CELL_WIDTH = 8;

struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "make_bitmap_fonts: %s\n", message.c_str());
  std::exit(1);
}

FT_Library library() {
  static FT_Library made = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) fail("FreeType does not start");
    return lib;
  }();
  return made;
}

Face open_face(const std::string& path) {
  FT_Face face = nullptr;
  if (FT_New_Face(library(), path.c_str(), 0, &face) != 0) fail("cannot read " + path);
  return Face{face};
}

bool has_unicode_map(FT_Face face) { return FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0; }

// The glyph index of a code page 437 character: by Unicode when the font maps Unicode, else the
// font is taken to be in code page 437 already. 0 when the font has no such character.
FT_UInt glyph_index(FT_Face face, bool unicode, int code) {
  if (code == 0) return 0;
  if (unicode) return FT_Get_Char_Index(face, CP437[code]);
  if (face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
  return FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
}

// A glyph drawn into a cell of the font's height, cut to the advance and the cell.
struct Cell {
  int advance = 0;
  std::vector<bool> pixels;  // height x advance
};

std::optional<Cell> render(FT_Face face, FT_UInt index, int height, int ascent, int advance) {
  if (index == 0) return std::nullopt;
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return std::nullopt;
  const FT_GlyphSlot slot = face->glyph;
  if (advance < 0) advance = static_cast<int>((slot->advance.x + 32) >> 6);
  advance = std::clamp(advance, 0, FONT_MAX_ADVANCE);
  Cell cell{advance, std::vector<bool>(static_cast<size_t>(height) * advance, false)};
  const FT_Bitmap& bitmap = slot->bitmap;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = ascent - slot->bitmap_top + static_cast<int>(row);
    if (y < 0 || y >= height) continue;
    const unsigned char* bits = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
    for (unsigned column = 0; column < bitmap.width; ++column) {
      const int x = slot->bitmap_left + static_cast<int>(column);
      if (x < 0 || x >= advance) continue;
      const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                          ? ((bits[column >> 3] >> (7 - (column & 7))) & 1) != 0
                          : bits[column] >= 128;
      if (on) cell.pixels[static_cast<size_t>(y) * advance + x] = true;
    }
  }
  return cell;
}

void add_glyph(BitmapFont& font, const Cell& cell) {
  Glyph glyph;
  glyph.advance = cell.advance;
  glyph.row_bytes = (cell.advance + 7) / 8;
  glyph.offset = font.bits.size();
  font.bits.resize(font.bits.size() + static_cast<size_t>(glyph.row_bytes) * font.height, 0);
  for (int y = 0; y < font.height; ++y) {
    for (int x = 0; x < cell.advance; ++x) {
      if (cell.pixels[static_cast<size_t>(y) * cell.advance + x]) {
        font.bits[glyph.offset + static_cast<size_t>(y) * glyph.row_bytes + (x >> 3)] |=
            static_cast<uint8_t>(0x80 >> (x & 7));
      }
    }
  }
  font.glyphs.push_back(glyph);
}

BitmapFont new_font(std::string face, int height, int width, int ascent, unsigned flags) {
  BitmapFont font;
  font.face = std::move(face);
  font.height = height;
  font.width = width;
  font.ascent = ascent;
  font.flags = flags;
  font.first_char = 0;
  font.last_char = 255;
  return font;
}

// The fixed size of a bitmap font, selected; its cell height and ascent.
std::pair<int, int> select_strike(FT_Face face, const std::string& path) {
  if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0)
    fail(path + " is not a bitmap font");
  return {face->available_sizes[0].height, static_cast<int>(face->size->metrics.ascender >> 6)};
}

// Two rows made one: what a 16-row glyph leaves at 8 rows. Lines stay joined.
Cell halved(const Cell& tall) {
  const int width = tall.advance;
  const int rows = static_cast<int>(tall.pixels.size()) / std::max(width, 1);
  Cell cell{width, std::vector<bool>(static_cast<size_t>(rows / 2) * width, false)};
  for (int y = 0; y < rows / 2; ++y) {
    for (int x = 0; x < width; ++x) {
      cell.pixels[static_cast<size_t>(y) * width + x] =
          tall.pixels[static_cast<size_t>(2 * y) * width + x] ||
          tall.pixels[static_cast<size_t>(2 * y + 1) * width + x];
    }
  }
  return cell;
}

BitmapFont make_bios_font(int height, const std::string& source, const std::string& fallback) {
  Face face = open_face(source);
  const auto [cell_height, ascent] = select_strike(face.get(), source);
  if (cell_height != height)
    fail(source + " has cells of " + std::to_string(cell_height) + " rows");
  const bool unicode = has_unicode_map(face.get());
  Face spare = fallback.empty() ? Face{} : open_face(fallback);
  int spare_ascent = 0;
  bool spare_unicode = false;
  if (spare) {
    const auto [spare_height, spare_top] = select_strike(spare.get(), fallback);
    if (spare_height != 2 * height) fail(fallback + " is not twice as tall");
    spare_ascent = spare_top;
    spare_unicode = has_unicode_map(spare.get());
  }
  BitmapFont font = new_font("bios", height, BIOS_CELL_WIDTH, ascent, FONT_FIXED_PITCH);
  for (int code = 0; code < 256; ++code) {
    std::optional<Cell> cell =
        render(face.get(), glyph_index(face.get(), unicode, code), height, ascent, BIOS_CELL_WIDTH);
    if (!cell && spare) {
      std::optional<Cell> tall = render(spare.get(), glyph_index(spare.get(), spare_unicode, code),
                                        2 * height, spare_ascent, BIOS_CELL_WIDTH);
      if (tall) cell = halved(*tall);
    }
    add_glyph(font, cell ? *cell : Cell{BIOS_CELL_WIDTH, std::vector<bool>(8 * height, false)});
  }
  return font;
}

int nominal_width(int height, double stretch) {
  return static_cast<int>(height * 25.0 / 24.0 * stretch);
}

void add_proportional_glyphs(BitmapFont& font, FT_Face face) {
  const bool unicode = has_unicode_map(face);
  for (int code = 0; code < 256; ++code) {
    std::optional<Cell> cell =
        render(face, glyph_index(face, unicode, code), font.height, font.ascent, -1);
    add_glyph(font, cell ? *cell : Cell{});
  }
}

BitmapFont make_strike_font(const std::string& face_name, const std::string& source) {
  Face face = open_face(source);
  const auto [height, ascent] = select_strike(face.get(), source);
  BitmapFont font = new_font(face_name, height, nominal_width(height, 1.0), ascent, FONT_BOLD);
  add_proportional_glyphs(font, face.get());
  return font;
}

BitmapFont make_scaled_font(const std::string& face_name, const std::string& source, int height,
                            double stretch) {
  Face face = open_face(source);
  if (!FT_IS_SCALABLE(face.get())) fail(source + " is not an outline font");
  const double line_units = static_cast<double>(face->ascender) - face->descender;
  const double em_pixels = height * face->units_per_EM / line_units;
  const FT_F26Dot6 em_height = std::lround(em_pixels * 64);
  const FT_F26Dot6 em_width = std::lround(em_pixels * stretch * 64);
  if (FT_Set_Char_Size(face.get(), em_width, em_height, 72, 72) != 0) fail("cannot size " + source);
  const int ascent = static_cast<int>(std::lround(face->ascender * em_pixels / face->units_per_EM));
  BitmapFont font = new_font(face_name, height, nominal_width(height, stretch), ascent, FONT_BOLD);
  add_proportional_glyphs(font, face.get());
  return font;
}

void write_font(const BitmapFont& font, const std::string& path) {
  const std::vector<uint8_t> bytes = font_file_bytes(font);
  std::string error;
  if (!parse_font(bytes, error)) fail("made a bad font for " + path + ": " + error);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) fail("cannot create " + path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written) {
    std::remove(path.c_str());
    fail("cannot write " + path);
  }
}

int number_argument(const char* text, int low, int high) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < low || value > high) {
    fail(std::string{"bad number "} + text);
  }
  return static_cast<int>(value);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() >= 4 && args.size() <= 5 && args[0] == "bios") {
    const int height = number_argument(args[2].c_str(), 1, FONT_MAX_HEIGHT);
    write_font(make_bios_font(height, args[3], args.size() == 5 ? args[4] : ""), args[1]);
  } else if (args.size() == 4 && args[0] == "strike") {
    write_font(make_strike_font(args[2], args[3]), args[1]);
  } else if (args.size() == 6 && args[0] == "scaled") {
    const int height = number_argument(args[4].c_str(), 1, FONT_MAX_HEIGHT);
    const double stretch = std::strtod(args[5].c_str(), nullptr);
    if (!(stretch >= 0.25 && stretch <= 8)) fail("bad stretch " + args[5]);
    write_font(make_scaled_font(args[2], args[3], height, stretch), args[1]);
  } else {
    fail(
        "usage: bios OUT HEIGHT SOURCE [FALLBACK] | strike OUT FACE SOURCE | "
        "scaled OUT FACE SOURCE HEIGHT STRETCH");
  }
  return 0;
}
