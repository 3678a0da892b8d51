// BIOS text: cells in each mode, the exclusive-or attribute, teletype output, and the record of
// text on the screen that the test driver reads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/bios.h"
#include "platform/graphics.h"
#include "platform/video.h"
#include "tests/graphics/test_screen.h"

namespace {

// A video mode and the size in pixels that one character cell should have in it.
struct CellCase {
  int mode, width, height;
};
constexpr CellCase CELLS[] = {{6, 8, 8},   {8, 9, 14},  {15, 8, 14},
                              {16, 8, 14}, {18, 8, 16}, {3, 8, 16}};

// Places the cursor before each character, because bios_write_char leaves it where it was. The
// cast keeps codes above 127 from turning negative.
void write_text(int column, int row, const std::string& text, int attribute) {
  for (size_t i = 0; i < text.size(); ++i) {
    bios_set_cursor(column + static_cast<int>(i), row);
    bios_write_char(static_cast<unsigned char>(text[i]), attribute, 1);
  }
}

// The runs lie in a ring and the count goes on past its capacity, so the modulo finds the slot:
// after three runs, back 0 reads slot 2 and back 2 reads slot 0. More than back runs must have
// been recorded. The reference points into the ring, not to a copy.
const TextRun& newest_run(int back = 0) {
  const ScreenMemory& screen = test_screen();
  return screen.text_runs[(screen.text_run_count.load() - 1 - back) % TEXT_RUN_CAPACITY];
}

TEST(BiosText, CharactersFillExactlyTheirCellInEveryMode) {
  for (const CellCase& c : CELLS) {
    SCOPED_TRACE(c.mode);
    use_mode(c.mode);
    EXPECT_EQ(bios_cell_width(), c.width);
    EXPECT_EQ(bios_cell_height(), c.height);
    const int width = test_screen().width;
    // A patterned screen shows both a write outside the cell and a cell pixel that was left as it
    // was.
    scatter_pixels(c.mode);
    const std::vector<uint8_t> before = snapshot();
    bios_set_cursor(5, 3);
    bios_write_char('W', 15, 1);
    const std::vector<uint8_t> after = snapshot();
    // In mode 18, column 5 and row 3 give the cell from x 40 to 47 and y 48 to 63.
    const int x1 = 5 * c.width, y1 = 3 * c.height;
    // Modes 6, 8 and 15 hold a lit pixel as 1 even though the attribute is 15.
    const uint8_t lit = c.mode == 6 || c.mode == 8 || c.mode == 15 ? 1 : 15;
    int ink = 0, cleared = 0, changed_outside = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
      const bool in_cell = x >= x1 && x < x1 + c.width && y >= y1 && y < y1 + c.height;
      if (!in_cell) {
        changed_outside += after[i] != before[i];
      } else {
        ink += after[i] == lit;
        cleared += after[i] == 0;
      }
    }
    EXPECT_EQ(changed_outside, 0);
    EXPECT_GT(ink, c.height);  // a W has ink on most rows
    // Holds only if each pixel of the cell became either ink or 0, so the background was painted
    // too.
    EXPECT_EQ(ink + cleared, c.width * c.height);
  }
}

TEST(BiosText, GlyphsTellCharactersApart) {
  use_mode(18);
  const char* letters = "AB0O1lI";
  write_text(0, 0, letters, 15);
  const std::vector<uint8_t> screen = snapshot();
  for (int a = 0; letters[a]; ++a) {
    // Starting at a + 1 compares each pair once, 21 pairs for the seven letters.
    for (int b = a + 1; letters[b]; ++b) {
      bool differ = false;
      for (int y = 0; y < 16 && !differ; ++y) {
        for (int x = 0; x < 8; ++x)
          differ |= screen[y * 640 + a * 8 + x] != screen[y * 640 + b * 8 + x];
      }
      EXPECT_TRUE(differ) << letters[a] << " and " << letters[b];
    }
  }
}

TEST(BiosText, AttributeOf128OrMoreCombinesByExclusiveOr) {
  for (int mode : {16, 18, 6}) {
    SCOPED_TRACE(mode);
    use_mode(mode);
    set_colour(7);
    draw_rectangle(SHAPE_FILL, 0, 0, 200, 40);
    const std::vector<uint8_t> before = snapshot();
    // 135 is 128 + 7: the high bit asks for exclusive-or and 7 is the colour. The four cells end
    // at x 39 and, in the tallest mode here, y 31, inside the filled rectangle.
    write_text(1, 1, "Menu", 135);
    // Read from the screen because mode 6 does not store the colour as 7. The pixel is inside the
    // rectangle but outside the text.
    const uint8_t background = pixel_at(0, 0);
    // On a cell of colour 7 the glyph shows in 7 ^ 7 = 0 and the rest stays.
    const int ink = count_pixels(8, bios_cell_height(), 39, 2 * bios_cell_height() - 1, 0);
    EXPECT_GT(ink, 20);
    EXPECT_EQ(count_pixels(8, bios_cell_height(), 39, 2 * bios_cell_height() - 1, background) + ink,
              32 * bios_cell_height());
    // Combining twice gives back the first value, (7 ^ 7) ^ 7 = 7, so the same call removes the
    // text.
    write_text(1, 1, "Menu", 135);
    EXPECT_EQ(snapshot(), before);
  }
}

TEST(BiosText, HerculesCellsRepeatTheEighthColumnOnlyForLineDrawing) {
  use_mode(8);
  bios_set_cursor(0, 0);
  bios_write_char(0xC4, 7, 1);  // a horizontal line joins the next cell
  bios_set_cursor(1, 0);
  bios_write_char('H', 7, 1);
  // Cells are 9 wide here, so x 8 is the last column of the first cell and x 17 that of the
  // second.
  EXPECT_GT(count_lit(8, 0, 8, 13), 0);
  EXPECT_EQ(count_lit(17, 0, 17, 13), 0);
  // The 25th row runs two pixels off the 348-row screen; what fits is drawn.
  bios_set_cursor(0, 24);
  bios_write_char(0xDB, 7, 1);
  // Row 24 starts at y 24 * 14 = 336, which leaves 12 of its 14 pixel rows on the screen. The
  // block fills its ninth column as well.
  EXPECT_EQ(count_lit(0, 336, 8, 347), 9 * 12);
}

TEST(BiosText, BiosTextIgnoresTheClipRegionAndTheScreensEdge) {
  use_mode(16);
  // The region is a single pixel, so any clipping would remove the blocks drawn next.
  set_clip_region(0, 0, 0, 0);
  bios_set_cursor(10, 10);
  bios_write_char(0xDB, 4, 3);  // three full blocks, the cursor stays
  EXPECT_EQ(count_pixels(80, 140, 103, 153, 4), 24 * 14);
  // Each position is one step outside the 80 by 25 cells.
  for (auto [column, row] : {std::pair{80, 0}, {-1, 0}, {0, 25}, {0, -1}}) {
    bios_set_cursor(column, row);
    bios_write_char('X', 15, 1);
  }
  bios_set_cursor(78, 0);
  bios_write_char('Y', 15, 5);  // cut at the row's end
  // Leaves out the top text row, where the Ys are, and takes off the three blocks. Anything that
  // wrapped onto a later row would be counted.
  EXPECT_EQ(count_lit(0, 14, 639, 349) - count_lit(80, 140, 103, 153), 0);
  // Only columns 78 and 79 were left for the five characters.
  EXPECT_EQ(newest_run().length, 2);
}

TEST(BiosText, TextModesPaintTheBackgroundNibble) {
  use_mode(3);
  bios_set_cursor(0, 0);
  // In 0x1E the low nibble, 14, colours the glyph and the high nibble, 1, the background. A cell
  // has 8 * 16 = 128 pixels.
  bios_write_char(0xDB, 0x1E, 1);  // a full block: all yellow
  bios_set_cursor(1, 0);
  bios_write_char(' ', 0x1E, 1);  // a blank: all blue
  EXPECT_EQ(count_pixels(0, 0, 7, 15, 14), 128);
  EXPECT_EQ(count_pixels(8, 0, 15, 15, 1), 128);
}

TEST(BiosText, CharactersAlongARowReadBackAsOneRun) {
  use_mode(16);
  write_text(62, 24, "File: DEMO.DCF", 13);
  const TextRun& run = newest_run();
  EXPECT_STREQ(run.text, "File: DEMO.DCF");
  EXPECT_EQ(run.x1, 62 * 8);
  EXPECT_EQ(run.y1, 24 * 14);
  // Fourteen characters from column 62 end with column 75, so the last pixel is at x 607.
  EXPECT_EQ(run.x2, 76 * 8 - 1);
  EXPECT_EQ(run.y2, 349);
  EXPECT_EQ(run.pixel_hash, hash_screen_rect(test_screen(), run.x1, run.y1, run.x2, run.y2));
  // A new row or a gap starts a new run; writing over the run changes its pixels.
  write_text(0, 0, "Menu", 14);
  write_text(10, 0, "View", 14);
  EXPECT_STREQ(newest_run().text, "View");
  EXPECT_STREQ(newest_run(1).text, "Menu");
  EXPECT_STREQ(newest_run(2).text, "File: DEMO.DCF");
  // Taken before the next write, after which counting back 2 would name another run. The slot
  // keeps the hash of the old pixels.
  const TextRun& file = newest_run(2);
  write_text(62, 24, "XXXX", 13);
  EXPECT_NE(file.pixel_hash, hash_screen_rect(test_screen(), file.x1, file.y1, file.x2, file.y2));
}

TEST(BiosText, TeletypeMovesTheCursorAndScrollsAtTheBottom) {
  use_mode(18);
  write_text(0, 10, "line", 15);
  // Keeps a correct line from text row 10, pixel rows 160 to 175, to compare with after the
  // scroll.
  const std::vector<uint8_t> reference = snapshot();
  clear_screen();
  bios_set_cursor(0, 0);
  bios_write_string("first\r\n");
  // The 29 lines fill rows 1 to 29. The last feed moves everything up one row, so "first" is gone
  // and row 0 shows "line".
  for (int row = 1; row < 30; ++row) bios_write_string("line\n");  // the last feed scrolls
  const std::vector<uint8_t> now = snapshot();
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 40; ++x) {
      ASSERT_EQ(now[y * 640 + x], reference[(160 + y) * 640 + x]) << x << "," << y;
    }
  }
  EXPECT_EQ(count_lit(0, 29 * 16, 639, 479), 0);
  bios_write_string("last");
  // The text is expected in the first four cells, so a line feed without a carriage return must
  // also bring the cursor back to column 0.
  EXPECT_GT(count_lit(0, 29 * 16, 31, 479), 0);
  EXPECT_STREQ(newest_run().text, "last");
}

}  // namespace
