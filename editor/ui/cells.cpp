#include "editor/ui/cells.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/console/bevels.h"
#include "core/console/bios_text.h"
#include "platform/bios.h"
#include "platform/graphics.h"
#include "platform/video.h"

void set_text_background(EditorUi& ui, int colour) { ui.text_background = colour; }

void fill_pixel_rect(const PixelRect& rect, int colour) {
  const int saved = current_colour();
  set_colour(colour);
  draw_rectangle(SHAPE_FILL, rect.x1, rect.y1, rect.x2, rect.y2);
  set_colour(saved);
}

PixelRect cells_to_pixels(const ScreenLayout& layout, int column1, int row1, int column2,
                          int row2) {
  return {column1 * layout.cw, row1 * layout.ch, (column2 + 1) * layout.cw - 1,
          (row2 + 1) * layout.ch - 1};
}

namespace {

struct CgaGlyph {
  unsigned char code;
  std::array<uint8_t, 8> rows;  // top to bottom, bit 7 the leftmost pixel
};

constexpr CgaGlyph CGA_GLYPHS[] = {
    {226, {0xFE, 0x62, 0x60, 0x60, 0x60, 0x60, 0xF0, 0x00}},  // capital gamma
    {227, {0x00, 0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x00}},  // pi
    {228, {0xFC, 0xCC, 0x60, 0x30, 0x60, 0xCC, 0xFC, 0x00}},  // capital sigma
    {232, {0x7C, 0x10, 0x7C, 0xD6, 0x7C, 0x10, 0x7C, 0x00}},  // capital phi
    {233, {0x3C, 0x66, 0xC6, 0xFE, 0xC6, 0xCC, 0x78, 0x00}},  // capital theta
    {235, {0x3E, 0x60, 0x3C, 0x66, 0xC6, 0xCC, 0x78, 0x00}},  // delta
};

// The text look writes every attribute in the one lit colour; exclusive-or ones stay so.
int attribute_for_look(const EditorUi& ui, int attribute) {
  if (ui.colour_ui || attribute == 0) return attribute;
  return attribute >= 128 ? 131 : 7;
}

}  // namespace

void draw_cga_glyph(EditorUi& ui, int column, int row, unsigned char code, int colour) {
  const auto* glyph = std::find_if(std::begin(CGA_GLYPHS), std::end(CGA_GLYPHS),
                                   [code](const CgaGlyph& g) { return g.code == code; });
  if (glyph == std::end(CGA_GLYPHS)) return;
  MouseHidden hidden{ui.console};
  // Mode 6 has 8 x 8 cells, so a cell's pattern lines up with the fill pattern's grid.
  const int x = column * ui.layout.cw;
  const int y = row * ui.layout.ch;
  const int saved = current_colour();
  set_colour(colour);
  set_fill_mask(glyph->rows);
  draw_rectangle(SHAPE_FILL, x, y, x + 7, y + 7);
  set_fill_mask(std::nullopt);
  set_colour(saved);
}

void editor_write_bios_string(EditorUi& ui, int column, int row, std::string_view text,
                              int attribute) {
  attribute = attribute_for_look(ui, attribute);
  MouseHidden hidden{ui.console};
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (attribute >= 128) {
      fill_pixel_rect(cells_to_pixels(ui.layout, column, row, column, row), ui.text_background);
    }
    if (code >= 128 && ui.layout.mode == MODE_CGA) {
      // As the BIOS would: an exclusive-or glyph over the filled cell shows lit exactly where
      // one of the two is lit (mode 6 has two colours).
      const bool lit = (attribute & 15) != 0;
      const bool combined = attribute >= 128 ? lit != (ui.text_background != 0) : lit;
      draw_cga_glyph(ui, column, row, code, combined ? 15 : 0);
    } else {
      bios_set_cursor(column, row);
      bios_write_char(code, attribute, 1);
    }
    ++column;
  }
}

void editor_write_bios_string_at(EditorUi& ui, PixelPoint at, std::string_view text, int attribute,
                                 int advance) {
  const int cw = ui.layout.cw;
  const int ch = ui.layout.ch;
  MouseHidden hidden{ui.console};
  // The BIOS writes only into whole cells: each character is written into the top-left cell,
  // taken from there and put where it belongs, and the cell gets its pixels back.
  const std::vector<uint8_t> scratch = get_image(0, 0, cw - 1, ch - 1);
  int x = at.x;
  for (const char c : text) {
    editor_write_bios_string(ui, 0, 0, std::string_view(&c, 1), attribute);
    const std::vector<uint8_t> glyph = get_image(0, 0, std::min(advance, cw) - 1, ch - 1);
    put_image(0, 0, scratch, PUT_REPLACE);
    put_image(x, at.y, glyph, PUT_REPLACE);
    x += advance;
  }
}

void fill_text_cells(EditorUi& ui, int column1, int row1, int column2, int row2) {
  MouseHidden hidden{ui.console};
  const PixelRect rect = cells_to_pixels(ui.layout, column1, row1, column2, row2);
  draw_rectangle(SHAPE_FILL, rect.x1, rect.y1, rect.x2, rect.y2);
}

void xor_fill_rect(EditorUi& ui, const PixelRect& rect, int colour) {
  MouseHidden hidden{ui.console};
  // Lines honour the write mode where fills do not, so the rectangle goes row by row.
  const int saved_colour = current_colour();
  const int saved_mode = current_write_mode();
  const uint16_t saved_style = current_line_style();
  set_colour(colour);
  set_write_mode(WRITE_XOR);
  set_line_style(0xFFFF);
  for (int y = rect.y1; y <= rect.y2; ++y) {
    move_to(rect.x1, y);
    line_to(rect.x2, y);
  }
  set_line_style(saved_style);
  set_write_mode(saved_mode);
  set_colour(saved_colour);
}

void xor_fill_cells(EditorUi& ui, int column1, int row1, int column2, int row2, int colour) {
  const PixelRect rect =
      cells_to_pixels(ui.layout, std::min(column1, column2), std::min(row1, row2),
                      std::max(column1, column2), std::max(row1, row2));
  xor_fill_rect(ui, rect, colour ^ ui.colours.popup_background);
}

void xor_highlight_text(EditorUi& ui, int column, int row, std::string_view text) {
  if (text.empty()) return;
  xor_fill_cells(ui, column, row, column + static_cast<int>(text.size()) - 1, row,
                 XOR_HIGHLIGHT_COLOUR);
}

void toggle_item_highlight(EditorUi& ui, int row, int column, std::string_view text) {
  if (!ui.colour_ui) {
    xor_highlight_text(ui, column, row, text);
    return;
  }
  const int cw = ui.layout.cw;
  const int ch = ui.layout.ch;
  const int x1 = column * cw - 2;
  // Inside its own row: one pixel higher would mark the bottom of the row above, an edit box's
  // light fill or another option's highlight.
  const int y1 = row * ch;
  const int x2 = cw * (column + static_cast<int>(text.size()));
  const int y2 = row * ch + ch - 1;
  MouseHidden hidden{ui.console};
  const int saved_colour = current_colour();
  const int saved_mode = current_write_mode();
  const uint16_t saved_style = current_line_style();
  set_colour(15);
  set_write_mode(WRITE_XOR);
  set_line_style(0xAAAA);
  // Each edge once, so that no corner pixel is toggled twice and left off.
  move_to(x1, y1);
  line_to(x2, y1);
  move_to(x2, y1 + 1);
  line_to(x2, y2);
  move_to(x2 - 1, y2);
  line_to(x1, y2);
  move_to(x1, y2 - 1);
  line_to(x1, y1 + 1);
  set_line_style(saved_style);
  set_write_mode(saved_mode);
  set_colour(saved_colour);
}

void toggle_text_cursor(EditorUi& ui, int column, int row) {
  const int cw = ui.layout.cw;
  const int ch = ui.layout.ch;
  xor_fill_rect(ui, {column * cw, row * ch + 1, column * cw + cw - 1, row * ch + ch - 3},
                TEXT_CURSOR_COLOUR);
}

void draw_double_frame(EditorUi& ui, const PixelRect& rect, int colour) {
  MouseHidden hidden{ui.console};
  const int saved = current_colour();
  set_colour(colour);
  draw_rectangle(SHAPE_BORDER, rect.x1, rect.y1, rect.x2, rect.y2);
  if (ui.layout.mode != MODE_VGA) {
    draw_rectangle(SHAPE_BORDER, rect.x1 + 1, rect.y1, rect.x2 - 1, rect.y2);
  }
  set_colour(saved);
}

void draw_cell_box(EditorUi& ui, int column1, int row1, int column2, int row2) {
  fill_text_cells(ui, column1, row1, column2, row2);
  if (ui.colour_ui) {
    MouseHidden hidden{ui.console};
    const PixelRect rect = cells_to_pixels(ui.layout, column1, row1, column2, row2);
    draw_sunken_border_edge(rect.x1, rect.y1, rect.x2, rect.y2, true, true);
  }
}

void ui_beep(EditorUi& ui) {
  if (ui.beep) {
    ui.beep();
  } else {
    beep();
  }
}
