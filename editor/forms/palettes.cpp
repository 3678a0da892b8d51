// The palettes beside the forms and the value conversions they share.
#include "editor/forms/palettes.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/console/bevels.h"
#include "core/data/curve_data.h"
#include "editor/ui/cells.h"
#include "platform/graphics.h"

namespace {

// The position in this array is the digit the user types and the palette shows. The drawing and
// both text conversions depend on that order.
constexpr std::array<uint16_t, 6> STANDARD_TEXTURES = {0x0000, 0xFFFF, 0xFF00,
                                                       0x8888, 0xFF88, 0xFE38};

// The left text column of colour swatch column q.
constexpr int SWATCH_COLUMNS[4] = {1, 5, 10, 15};

void write_rows(EditorUi& ui, int column, int row, std::initializer_list<const char*> lines) {
  for (const char* line : lines) {
    // The row is advanced before writing, so the first line lands just below the title that
    // callers write at the given row.
    editor_write_bios_string(ui, column, ++row, line, ui.colours.form_text_attribute);
  }
}

// The sample of symbol s (1..17) inside its rectangle, in the colour already set.
void draw_symbol_sample(int s, const PixelRect& r) {
  const int w = r.x2 - r.x1, h = r.y2 - r.y1;
  const int mx = (r.x1 + r.x2) / 2, my = (r.y1 + r.y2) / 2;
  // Symbols 6 to 10 are the filled forms of 1 to 5, so each pair shares one case and differs only
  // in this kind.
  const FillKind kind = (s >= 6 && s <= 10) ? SHAPE_FILL : SHAPE_BORDER;
  switch (s) {
    case 1:
    case 6:
      draw_ellipse(kind, r.x1, r.y1, r.x2, r.y2);
      break;
    case 2:
    case 7: {
      const PixelPoint p[] = {{mx, r.y1}, {r.x2, my}, {mx, r.y2}, {r.x1, my}};
      draw_polygon(kind, p);
      break;
    }
    case 3:
    case 8:
      draw_rectangle(kind, r.x1, r.y1, r.x2, r.y2);
      break;
    case 4:
    case 9: {
      const PixelPoint p[] = {{mx, r.y1}, {r.x2, r.y2}, {r.x1, r.y2}};
      draw_polygon(kind, p);
      break;
    }
    case 5:
    case 10: {
      const PixelPoint p[] = {{r.x1, r.y1}, {r.x2, r.y1}, {mx, r.y2}};
      draw_polygon(kind, p);
      break;
    }
    case 11:
      move_to(r.x1, r.y1);
      line_to(r.x2, r.y2);
      move_to(r.x1, r.y2);
      line_to(r.x2, r.y1);
      break;
    case 12:
      move_to(mx, r.y1);
      line_to(mx, r.y2);
      move_to(r.x1, my);
      line_to(r.x2, my);
      break;
    case 13: {
      move_to(mx, r.y1);
      line_to(mx, r.y2);
      move_to(r.x1 + w / 3, r.y1);
      line_to(r.x1 + 2 * w / 3, r.y1);
      move_to(r.x1 + w / 3, r.y2);
      line_to(r.x1 + 2 * w / 3, r.y2);
      // The centre dot reaches an eighth of the sample each way, so it scales with the text cell.
      const int dx = w / 8, dy = h / 8;
      draw_ellipse(SHAPE_FILL, mx - dx, my - dy, mx + dx, my + dy);
      break;
    }
    case 14: {
      move_to(r.x1, my);
      line_to(r.x2, my);
      move_to(r.x1, r.y1 + h / 3);
      line_to(r.x1, r.y1 + 2 * h / 3);
      move_to(r.x2, r.y1 + h / 3);
      line_to(r.x2, r.y1 + 2 * h / 3);
      const int dx = w / 8, dy = h / 8;
      draw_ellipse(SHAPE_FILL, mx - dx, my - dy, mx + dx, my + dy);
      break;
    }
    case 16:
    case 17:
      move_to(r.x1, r.y2);
      line_to(r.x2, r.y1);
      // Symbol 17 is the diagonal of 16 with a hook added at its upper right end.
      if (s == 17) {
        move_to(r.x1 + 3 * w / 4, r.y1);
        line_to(r.x2, r.y1);
        line_to(r.x2, r.y1 + h / 6);
      }
      break;
    // Symbol 15 has no shape here; draw_symbol_palette writes it as text.
    default:
      break;
  }
}

}  // namespace

void draw_colour_palette(EditorUi& ui, FieldTable& table, int column, int row) {
  set_text_background(ui, ui.colours.popup_background);
  const ScreenLayout& l = ui.layout;
  editor_write_bios_string(ui, column, row, "Color Selection", ui.colours.popup_title_attribute);
  write_rows(ui, column, row,
             {"0   4    8   12", "1   5    9   13", "2   6   10   14", "3   7   11   15"});
  // Emptied first, so that drawing the palette again does not add to the old rectangles and the
  // index of each one stays its colour number.
  table.palettes.colours.clear();
  for (int j = 0; j < 16; ++j) {
    // Swatches run down columns of four to match the printed numbers: swatch 6 falls in the second
    // column, on the third row below the title.
    const int r = row + 1 + j % 4;
    const int x = (column + SWATCH_COLUMNS[j / 4]) * l.cw + l.cw / 2;
    const PixelRect swatch{x, r * l.ch + 1, x + 2 * l.cw, (r + 1) * l.ch - 1};
    fill_pixel_rect(swatch, COLOUR_TABLE[static_cast<size_t>(j)]);
    if (ui.colour_ui) {
      draw_sunken_border(swatch.x1 + 2, swatch.y1 + 2, swatch.x2 - 2, swatch.y2 - 2);
    } else {
      set_colour(15);
      draw_rectangle(SHAPE_BORDER, swatch.x1, swatch.y1, swatch.x2, swatch.y2);
    }
    table.palettes.colours.push_back(swatch);
  }
}

void draw_texture_palette(EditorUi& ui, FieldTable& table, int column, int row) {
  set_text_background(ui, ui.colours.popup_background);
  const ScreenLayout& l = ui.layout;
  editor_write_bios_string(ui, column, row, "Line Textures", ui.colours.popup_title_attribute);
  write_rows(ui, column, row,
             {"0     2     4", "1     3     5", "or (0000-FFFF) for", "16-dot hex pattern"});
  // Refilled in digit order, so that index k is texture k.
  table.palettes.textures.clear();
  const int ink = ui.colour_ui ? 0 : 15;
  for (int k = 0; k < 6; ++k) {
    // Two textures to a column, six cells apart: texture 3 starts at column + 8 on the second row,
    // just right of its digit.
    const int x = (column + 2 + 6 * (k / 2)) * l.cw;
    const int r = row + 1 + k % 2;
    const int y = r * l.ch + l.ch / 2;
    set_colour(ink);
    set_write_mode(WRITE_REPLACE);
    // An all-zero mask would draw no dots, so texture 0 is shown by its two end points.
    if (k == 0) {
      set_pixel(x, y);
      set_pixel(x + 23, y);
    } else {
      set_line_style(STANDARD_TEXTURES[static_cast<size_t>(k)]);
      move_to(x, y);
      line_to(x + 23, y);
      // The line style outlasts this call, so it is put back to solid for whatever is drawn next.
      set_line_style(0xFFFF);
    }
    const PixelRect sample{x - 2, y - l.ch / 2 + 3, x + 25, y + l.ch / 2 - 3};
    if (ui.colour_ui) draw_sunken_border(sample.x1, sample.y1, sample.x2, sample.y2);
    table.palettes.textures.push_back(sample);
  }
}

void draw_symbol_palette(EditorUi& ui, FieldTable& table, double aspect, int column, int row) {
  set_text_background(ui, ui.colours.popup_background);
  const ScreenLayout& l = ui.layout;
  editor_write_bios_string(ui, column, row, "Symbol Selection", ui.colours.popup_title_attribute);
  write_rows(ui, column, row,
             {"1     6    11", "2     7    12", "3     8    13", "4     9    14", "5    10    15",
              "  16    17   "});
  table.palettes.symbols.clear();
  const int h = std::max(l.ch - 4, 2);
  // The aspect sets the width from the height, rounded: a height of 12 and an aspect of 1.2 give
  // 14.4, so 14 pixels. Both sizes are held to at least 2.
  const int w = std::max(static_cast<int>(std::trunc(h * aspect + 0.5)), 2);
  const int ink = ui.colour_ui ? 0 : 15;
  for (int s = 1; s <= 17; ++s) {
    int c = 0, r = 0;
    // The first fifteen run down three columns of five: symbol 8 stands at column + 8, row + 3.
    // Symbols 16 and 17 share a sixth row with spacing of their own.
    if (s <= 15) {
      c = column + 2 + 6 * ((s - 1) / 5);
      r = row + 1 + (s - 1) % 5;
    } else {
      c = column + (s == 16 ? 5 : 11);
      r = row + 6;
    }
    const PixelRect sample{c * l.cw, r * l.ch + 1, c * l.cw + w - 1, r * l.ch + h};
    // The drawing state is set again for each symbol, because draw_symbol_sample relies on it and
    // sets none itself.
    set_colour(ink);
    set_write_mode(WRITE_REPLACE);
    set_line_style(0xFFFF);
    set_fill_mask(std::nullopt);
    if (s == 15) {
      editor_write_bios_string(ui, c, r, "123", ui.colours.form_text_attribute);
    } else {
      draw_symbol_sample(s, sample);
    }
    // Symbol 15 is recorded too, although it is text, so that symbol s is always at index s - 1.
    table.palettes.symbols.push_back(sample);
  }
}

int colour_to_swatch(int colour) {
  for (size_t j = 0; j < COLOUR_TABLE.size(); ++j) {
    if (COLOUR_TABLE[j] == colour) return static_cast<int>(j);
  }
  // One past the last swatch. The clamped lookup turns it into swatch 15 and the wrapped one into
  // swatch 0.
  return 16;
}

int swatch_colour_clamped(int n) { return COLOUR_TABLE[static_cast<size_t>(std::clamp(n, 0, 15))]; }

// The remainder of a negative number is negative in C++, so 16 is added before the second one: -1
// gives 15.
int swatch_colour_wrapped(int n) { return COLOUR_TABLE[static_cast<size_t>(((n % 16) + 16) % 16)]; }

int width_to_steps(double width) {
  if (!std::isfinite(width)) return 0;
  // The factor is 1 / 0.0007. The limit of a million keeps the product near 1.43e9, within the
  // range of an int.
  return static_cast<int>(std::trunc(std::clamp(width, -1e6, 1e6) * 1428.5714 + 0.5));
}

double steps_to_width(int steps) { return std::max(steps, 0) * 0.0007; }

std::string texture_to_text(uint16_t mask) {
  char text[8];
  // Standard masks are tried first, so 0xFFFF is shown as 1 and not as FFFF.
  for (size_t k = 0; k < STANDARD_TEXTURES.size(); ++k) {
    if (STANDARD_TEXTURES[k] == mask) {
      std::snprintf(text, sizeof text, "%d", static_cast<int>(k));
      return text;
    }
  }
  // Padding to four digits keeps the text from being one character long, which text_to_texture
  // would take for a standard digit.
  std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(mask));
  return text;
}

uint16_t text_to_texture(std::string_view text) {
  // A single character from 0 to 5 picks a standard texture, and one that is no digit counts as 0.
  // The digits 6 to 9 go on to be read as hexadecimal.
  if (text.size() == 1) {
    const int digit = std::isdigit(static_cast<unsigned char>(text[0])) ? text[0] - '0' : 0;
    if (digit <= 5) return STANDARD_TEXTURES[static_cast<size_t>(digit)];
  }
  uint16_t mask = 0;
  for (size_t i = 0; i < 4; ++i) {
    // A missing or unreadable digit counts as F: "12" becomes 0x12FF and "7" becomes 0x7FFF.
    // Characters after the fourth are ignored.
    int nibble = 15;
    if (i < text.size()) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if (std::isxdigit(c)) nibble = std::isdigit(c) ? c - '0' : std::toupper(c) - 'A' + 10;
    }
    mask = static_cast<uint16_t>((mask << 4) | nibble);
  }
  return mask;
}
