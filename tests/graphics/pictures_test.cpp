// Pictures to look at: a test pattern in each mode, the BIOS fonts, the status font and the
// title, saved under graphics-pictures/. Each also checks the little that a picture must hold.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/bios.h"
#include "platform/bitmap_fonts.h"
#include "platform/graphics.h"
#include "platform/video.h"
#include "tests/graphics/test_screen.h"

namespace {

// One bit per row, a step further right each time, gives diagonal lines.
constexpr std::array<uint8_t, 8> HATCH = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
// Full rows four apart, and 0x88 sets columns 0 and 4, so the cells are 4 x 4.
constexpr std::array<uint8_t, 8> GRID = {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88};

// The cursor is set before each character, so the text does not rely on bios_write_char to move
// it. The cast keeps codes above 0x7F, such as \xC4, from turning negative where char is signed.
void write_at(int column, int row, const std::string& text, int attribute) {
  for (size_t i = 0; i < text.size(); ++i) {
    bios_set_cursor(column + static_cast<int>(i), row);
    bios_write_char(static_cast<unsigned char>(text[i]), attribute, 1);
  }
}

void expect_saved(const std::string& path) {
  std::error_code error;
  EXPECT_GT(std::filesystem::file_size(path, error), 100u) << path;
}

TEST(Pictures, TestPatternInEveryMode) {
  for (int mode : GRAPHICS_MODES) {
    SCOPED_TRACE(mode);
    use_mode(mode);
    const VideoConfig config = video_config();
    const int w = config.width, h = config.height;
    // Colour bars along the top.
    for (int c = 0; c < 16; ++c) {
      set_colour(c);
      // Multiplying before dividing leaves no gap between bars: at a width of 720, bar 1 runs from
      // 45 to 89 and bar 2 starts at 90.
      draw_rectangle(SHAPE_FILL, c * w / 16, 0, (c + 1) * w / 16 - 1, h / 10);
    }
    set_colour(15);
    draw_rectangle(SHAPE_BORDER, 0, 0, w - 1, h - 1);
    // Line styles, one a row.
    const uint16_t styles[] = {0xFFFF, 0xFF00, 0xF0F0, 0xAAAA, 0xE4E4};
    for (int i = 0; i < 5; ++i) {
      set_line_style(styles[i]);
      move_to(10, h / 8 + 4 + 4 * i);
      line_to(w / 2 - 10, h / 8 + 4 + 4 * i);
    }
    set_line_style(0xFFFF);
    // A fan of lines, an ellipse with a hatched fill, an arc, a polygon on a grid fill.
    for (int i = 0; i <= 8; ++i) {
      set_colour(9 + i % 6);
      move_to(w / 4, h * 3 / 4);
      // The ends spread w / 10 to either side of the fan's foot: at a width of 640, from column 96
      // to 224.
      line_to(w / 4 + (i - 4) * w / 40, h / 3);
    }
    set_colour(14);
    set_fill_mask(HATCH);
    draw_ellipse(SHAPE_FILL, w / 2, h / 4, w * 3 / 4, h * 3 / 5);
    set_fill_mask(std::nullopt);
    set_colour(11);
    // The same box as the fill, drawn after it so that the outline lies on top of the hatching.
    draw_ellipse(SHAPE_BORDER, w / 2, h / 4, w * 3 / 4, h * 3 / 5);
    set_colour(13);
    // Starts a little below the right-hand side and runs anticlockwise over the top to the upper
    // left.
    draw_arc(w * 3 / 4 + 10, h / 4, w - 20, h * 3 / 5, w, h / 2, w * 3 / 4, 0);
    set_colour(10);
    set_fill_mask(GRID);
    // The corners are joined in an order that makes the sides cross, so the even-odd rule leaves
    // the middle of the star open.
    const PixelPoint star[] = {{w / 2, h * 2 / 3},
                               {w / 2 + 40, h - 20},
                               {w / 2 - 50, h * 3 / 4},
                               {w / 2 + 50, h * 3 / 4},
                               {w / 2 - 40, h - 20}};
    draw_polygon(SHAPE_FILL, star);
    set_fill_mask(std::nullopt);
    set_colour(12);
    set_write_mode(WRITE_XOR);
    // Fills overwrite even in exclusive-or mode, so this bar is solid. The outline drawn next does
    // flip: over the bar it gives 12 ^ 12 = 0 and shows dark.
    draw_rectangle(SHAPE_FILL, w / 2 - 60, h * 2 / 3 + 10, w / 2 + 60, h * 2 / 3 + 20);
    draw_polygon(SHAPE_BORDER, star);
    set_write_mode(WRITE_REPLACE);
    write_at(2, config.text_rows - 2,
             "Mode " + std::to_string(mode) + ": BIOS text \xC4\xC4\xC2\xC4\xC4", 15);
    // 135 is 0x80 + 7: colour 7 with the high bit set, which asks the BIOS for exclusive-or.
    write_at(40, config.text_rows - 2, "exclusive-or attribute", 135);
    expect_saved(save_picture("pattern-mode-" + std::to_string(mode)));
  }
}

TEST(Pictures, BiosFontsShowAllOfCodePage437) {
  for (int mode : {6, 8, 16, 18}) {
    SCOPED_TRACE(mode);
    use_mode(mode);
    for (int code = 0; code < 256; ++code) {
      // Eight rows of 32 codes with a blank cell between neighbours. Code 200 goes to column 8 + 8
      // * 2 = 24 and row 2 + 6 * 2 = 14.
      bios_set_cursor(8 + (code % 32) * 2, 2 + code / 32 * 2);
      bios_write_char(static_cast<unsigned char>(code), 15, 1);
    }
    write_at(8, 20, "The quick brown fox jumps over the lazy dog. 0123456789", 14);
    const int cw = bios_cell_width(), ch = bios_cell_height();
    // Text row 8 is 2 + 3 * 2 and holds codes 96 to 127.
    EXPECT_GT(count_lit(8 * cw, 8 * ch, 72 * cw, 9 * ch - 1), 100);  // the upper half has glyphs
    expect_saved(save_picture("bios-font-mode-" + std::to_string(mode)));
  }
}

TEST(Pictures, StatusFontInTheMessageBox) {
  use_mode(16);
  // Fonts are registered after use_mode, which drops the ones registered before.
  ASSERT_GT(register_fonts(home_fonts_pattern()), 0);
  ASSERT_EQ(set_font("t'helv'h12w10b"), 0);
  const char* lines[] = {"Select Redraw to view edits", "File PAGE.DCF corrupted",
                         "Error: can't set font  0123456789 (%) [x,y]",
                         "\x80\x81\x82\x83\x84 \xE0\xE1\xE6\xF8"};
  for (int i = 0; i < 4; ++i) {
    set_colour(7);
    draw_rectangle(SHAPE_FILL, 125, 40 + 24 * i, 488, 53 + 24 * i);
    set_colour(12);
    // Text too long for its box is cut at the edge. The region is opened again after the text, or
    // the next box, 24 rows lower, could not be filled.
    set_clip_region(125, 40 + 24 * i, 488, 53 + 24 * i);
    move_to(126, 40 + 24 * i);
    draw_font_text(lines[i]);
    set_clip_region(0, 0, 639, 349);
  }
  EXPECT_GT(count_pixels(125, 40, 488, 53, 12), 80);
  expect_saved(save_picture("status-font"));
}

TEST(Pictures, TitleInEveryMode) {
  for (int mode : GRAPHICS_MODES) {
    SCOPED_TRACE(mode);
    use_mode(mode);
    ASSERT_GT(register_fonts(home_fonts_pattern()), 0);
    const VideoConfig config = video_config();
    const int w = config.width, h = config.height;
    const int height = h / 6;
    const int cell_width = height * 5 / 4;
    // Widens the cell by the screen's shape so the title takes a like share of it in each mode:
    // mode 18 gives 100 * 0.83 = 83 pixels, mode 6 gives 41 * 2 = 82.
    const int width = static_cast<int>(cell_width * (static_cast<double>(w) / h * 0.625));
    char options[64];
    std::snprintf(options, sizeof options, "t'tmsrmn'h%dw%db", height, width);
    ASSERT_EQ(set_font(options), 0);
    // Measured with the font just set, so this has to follow set_font.
    const int x = (w - font_text_width("MERIDOVA")) / 2;
    const int y = h / 3;
    if (config.colours > 15) {
      set_colour(7);
      draw_rectangle(SHAPE_FILL, w / 8, h / 3 - h / 6, w - w / 8, h / 5 + h / 3);
      // The order matters: the last layer has the colour of the box and covers most of the others,
      // leaving a dark rim above and to the left and a bright one below.
      const std::pair<int, PixelPoint> layers[] = {
          {8, {x, y - 1}}, {8, {x - 1, y}}, {15, {x, y + 1}}, {7, {x, y}}};
      for (const auto& [colour, at] : layers) {
        set_colour(colour);
        move_to(at.x, at.y);
        draw_font_text("MERIDOVA");
      }
    } else {
      set_colour(15);
      move_to(x, y);
      draw_font_text("MERIDOVA");
    }
    // All of the title's ink lies in its row of text.
    const int ink = count_lit(0, 0, w - 1, h - 1);
    EXPECT_GT(ink, 0);
    // With 16 colours the filled box counts as ink too, so the row check is made in the two-colour
    // modes.
    if (config.colours <= 15) {
      EXPECT_EQ(count_lit(0, y, w - 1, y + height - 1), ink);
    }
    expect_saved(save_picture("title-mode-" + std::to_string(mode)));
  }
}

}  // namespace
