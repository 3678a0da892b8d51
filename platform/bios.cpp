// The video BIOS: character cells in every mode, and the cursor.
//
// Glyphs come from the BIOS fonts (code page 437) that the build puts next to the programs:
// BIOS8X8.BFN for mode 6, BIOS8X14.BFN for modes 8, 15 and 16, BIOS8X16.BFN for mode 18 and the
// text modes. MERIDOVA_FONT_DIR names another directory to take them from (the tests run
// outside the home folder). The Hercules cell is 9 pixels wide: its ninth column repeats the
// eighth for the line-drawing characters C0h to DFh and is blank for the others, as on the
// monochrome adapter.
//
// In a graphics mode a character replaces its cell: glyph pixels in the colour, the others 0.
// With an attribute of 128 or more the glyph's pixels are combined with the screen by exclusive
// or and the others are left alone. In a text mode the high nibble is the cell's background.
#include "platform/bios.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/font_file.h"
#include "platform/graphics_state.h"

namespace {

constexpr int XOR_ATTRIBUTE = 128;
constexpr int TELETYPE_TEXT_ATTRIBUTE = 0x07;
constexpr int TELETYPE_GRAPHICS_COLOUR = 15;
constexpr unsigned char FIRST_LINE_DRAWING = 0xC0;
constexpr unsigned char LAST_LINE_DRAWING = 0xDF;

struct Cursor {
  int column = 0;
  int row = 0;
};

Cursor& cursor() {
  static Cursor position;
  return position;
}

std::string font_directory() {
  if (const char* chosen = std::getenv("MERIDOVA_FONT_DIR"); chosen != nullptr && *chosen) {
    return chosen;
  }
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string{"."} : self.parent_path().string();
}

// The BIOS font for a cell height, loaded once. Null when it cannot be had; that is said once.
const BitmapFont* bios_font(int cell_height) {
  struct Slot {
    int height;
    const char* file;
    bool tried = false;
    std::optional<BitmapFont> font;
  };
  static Slot slots[] = {{8, "BIOS8X8.BFN"}, {14, "BIOS8X14.BFN"}, {16, "BIOS8X16.BFN"}};
  for (Slot& slot : slots) {
    if (slot.height != cell_height) continue;
    if (!slot.tried) {
      slot.tried = true;
      std::string error;
      slot.font = read_font_file(font_directory() + "/" + slot.file, error);
      if (slot.font && (slot.font->height != cell_height || slot.font->first_char != 0 ||
                        slot.font->last_char != 255)) {
        error = std::string{slot.file} + " is not a BIOS font of " + std::to_string(cell_height) +
                " rows";
        slot.font.reset();
      }
      if (!slot.font) std::fprintf(stderr, "MERIDOVA: no BIOS text: %s\n", error.c_str());
    }
    return slot.font ? &*slot.font : nullptr;
  }
  return nullptr;
}

// The glyph rows of a character, as 16-bit rows with the cell's leftmost pixel in bit 15; the
// Hercules cell's ninth column repeats the eighth for the line-drawing characters.
constexpr int MAX_CELL_ROWS = 16;

struct CellRows {
  std::array<uint16_t, MAX_CELL_ROWS> rows{};
};

CellRows cell_rows(const BitmapFont* font, unsigned char character, int height) {
  CellRows cell;
  const Glyph* glyph = font != nullptr ? find_glyph(*font, character) : nullptr;
  if (glyph == nullptr || glyph->advance == 0) return cell;
  const bool extend = character >= FIRST_LINE_DRAWING && character <= LAST_LINE_DRAWING;
  for (int y = 0; y < std::min({height, font->height, MAX_CELL_ROWS}); ++y) {
    uint16_t bits = 0;
    for (int x = 0; x < std::min(glyph->advance, 16); ++x) {
      if (glyph_pixel(*font, *glyph, x, y)) bits |= static_cast<uint16_t>(0x8000 >> x);
    }
    if (extend && glyph->advance < 16 && (bits & (0x8000 >> (glyph->advance - 1)))) {
      bits |= static_cast<uint16_t>(0x8000 >> glyph->advance);
    }
    cell.rows[y] = bits;
  }
  return cell;
}

// Draws one cell. Only the screen bounds cut it: the BIOS knows no clip region.
void draw_cell(ScreenMemory& screen, const ModeInfo& mode, const CellRows& glyph, int attribute,
               int column, int row) {
  const GraphicsState& state = graphics_state();
  const int left = column * mode.cell_width;
  const int top = row * mode.cell_height;
  const bool combine = !mode.text && attribute >= XOR_ATTRIBUTE;
  const uint8_t foreground =
      mode.text ? static_cast<uint8_t>(attribute & 15) : pixel_value(state, attribute & 15);
  const uint8_t background = mode.text ? static_cast<uint8_t>((attribute >> 4) & 15) : 0;
  const int rows = std::min({mode.cell_height, state.height - top, MAX_CELL_ROWS});
  const int columns = std::min(mode.cell_width, state.width - left);
  for (int y = 0; y < rows; ++y) {
    uint8_t* pixels = screen.pixels + static_cast<size_t>(top + y) * state.width + left;
    const unsigned bits = glyph.rows[y];
    for (int x = 0; x < columns; ++x) {
      const bool on = (bits >> (15 - x)) & 1;
      if (combine) {
        if (on) pixels[x] ^= foreground;
      } else {
        pixels[x] = on ? foreground : background;
      }
    }
  }
}

// The text moves up one row; the new bottom row is blank.
void scroll_up(ScreenMemory& screen, const ModeInfo& mode) {
  const GraphicsState& state = graphics_state();
  const size_t row_bytes = static_cast<size_t>(state.width) * mode.cell_height;
  const size_t all = static_cast<size_t>(state.width) * state.height;
  if (row_bytes >= all) {
    std::memset(screen.pixels, 0, all);
    return;
  }
  std::memmove(screen.pixels, screen.pixels + row_bytes, all - row_bytes);
  std::memset(screen.pixels + all - row_bytes, 0, row_bytes);
}

// Writes count characters from the cursor along its row, cut at the row's end.
void write_cells(unsigned char character, int attribute, int count) {
  ScreenMemory& screen = screen_memory();
  const ModeInfo& mode = current_mode_info(screen);
  const Cursor at = cursor();
  if (count <= 0 || at.row < 0 || at.row >= mode.text_rows || at.column < 0 ||
      at.column >= mode.text_columns) {
    return;
  }
  count = std::min(count, mode.text_columns - at.column);
  const CellRows glyph = cell_rows(bios_font(mode.cell_height), character, mode.cell_height);
  for (int i = 0; i < count; ++i) draw_cell(screen, mode, glyph, attribute, at.column + i, at.row);
  const PixelRect cells{at.column * mode.cell_width, at.row * mode.cell_height,
                        (at.column + count) * mode.cell_width - 1,
                        (at.row + 1) * mode.cell_height - 1};
  const std::string text(static_cast<size_t>(count), static_cast<char>(character));
  record_text_run(screen, cells, text, true);
  bump_frame(screen);
}

}  // namespace

void bios_set_cursor(int column, int row) { cursor() = Cursor{column, row}; }

void bios_write_char(unsigned char character, int attribute, int count) {
  write_cells(character, attribute, count);
}

void bios_write_string(const char* text) {
  if (text == nullptr) return;
  ScreenMemory& screen = screen_memory();
  const ModeInfo& mode = current_mode_info(screen);
  const int attribute = mode.text ? TELETYPE_TEXT_ATTRIBUTE : TELETYPE_GRAPHICS_COLOUR;
  Cursor& at = cursor();
  auto next_line = [&] {
    at.column = 0;
    if (++at.row >= mode.text_rows) {
      at.row = mode.text_rows - 1;
      scroll_up(screen, mode);
      bump_frame(screen);
    }
  };
  for (const char* p = text; *p != '\0'; ++p) {
    const unsigned char character = static_cast<unsigned char>(*p);
    switch (character) {
      case '\r':
        at.column = 0;
        break;
      case '\n':
        next_line();
        break;
      case '\b':
        if (at.column > 0) --at.column;
        break;
      case '\a':
        break;
      default:
        write_cells(character, attribute, 1);
        if (++at.column >= mode.text_columns) next_line();
        break;
    }
  }
}

int bios_cell_width() { return current_mode_info(screen_memory()).cell_width; }
int bios_cell_height() { return current_mode_info(screen_memory()).cell_height; }
