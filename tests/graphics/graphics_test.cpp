// Modes, palette and the drawing calls of the graphics library.
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "platform/graphics.h"
#include "platform/video.h"
#include "tests/graphics/test_screen.h"

namespace {

// One row of the table: the number asked for, then what video_config must report. The two differ
// for the named modes: MODE_BEST_RESOLUTION is asked for and 18 comes back. Text modes have a
// width and height of 0.
struct ModeCase {
  int asked;
  int mode, width, height, colours, rows;
};

TEST(VideoModes, EachModeHasItsSizeAndStartsBlank) {
  const ModeCase cases[] = {
      {6, 6, 640, 200, 2, 25},         {8, 8, 720, 348, 2, 25},
      {15, 15, 640, 350, 2, 25},       {16, 16, 640, 350, 16, 25},
      {18, 18, 640, 480, 16, 30},      {MODE_BEST_RESOLUTION, 18, 640, 480, 16, 30},
      {MODE_DEFAULT, 3, 0, 0, 16, 25}, {7, 7, 0, 0, 16, 25},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.asked);
    // Start from a scribbled screen and a changed palette entry, so that the blank screen and the
    // cyan entry checked below must come from the mode change.
    use_mode(18);
    scatter_pixels(1);
    remap_palette(3, 0x3F0000);
    use_mode(c.asked);
    const VideoConfig config = video_config();
    EXPECT_EQ(config.mode, c.mode);
    EXPECT_EQ(config.width, c.width);
    EXPECT_EQ(config.height, c.height);
    EXPECT_EQ(config.colours, c.colours);
    EXPECT_EQ(config.text_columns, 80);
    EXPECT_EQ(config.text_rows, c.rows);
    const ScreenMemory& screen = test_screen();
    EXPECT_EQ(count_lit(0, 0, screen.width - 1, screen.height - 1), 0);
    // Mode 7 reports 16 colours too, but is kept out of the palette check.
    if (c.colours == 16 && c.mode != 7) {
      EXPECT_EQ(screen.palette[3], 0x2A2A00u);  // cyan again
    }
  }
}

TEST(VideoModes, UnknownModesAreRefusedAndChangeNothing) {
  use_mode(16);
  set_colour(4);
  set_pixel(5, 5);
  // A refused mode returns false and must leave mode 16 running with its picture; the pixel at 5,5
  // is the witness.
  for (int mode : {0, 1, 2, 4, 5, 9, 13, 14, 17, 19, -2, 1000}) EXPECT_FALSE(set_video_mode(mode));
  EXPECT_EQ(video_config().mode, 16);
  EXPECT_EQ(pixel_at(5, 5), 4);
}

TEST(VideoModes, PaletteTakesSixBitComponentsInSixteenColourModesOnly) {
  use_mode(18);
  // Each component is cut to its low six bits and the top byte is dropped, so 0xFFFFFFFF is stored
  // as 0x3F3F3F.
  EXPECT_TRUE(remap_palette(9, 0xFFFFFFFF));
  EXPECT_EQ(test_screen().palette[9], 0x3F3F3Fu);
  EXPECT_FALSE(remap_palette(16, 0));
  EXPECT_FALSE(remap_palette(-1, 0));
  // The argument is a colour number, not a palette value: entry 0 takes on the value of colour 1.
  set_background_colour(1);
  EXPECT_EQ(test_screen().palette[0], 0x2A0000u);  // blue: red in bits 0-5, blue in 16-21
  for (int mode : {6, 8, 15}) {
    use_mode(mode);
    EXPECT_FALSE(remap_palette(1, 0x3F));
  }
}

TEST(VideoModes, EveryChangeMovesTheFrame) {
  use_mode(16);
  // The counter is compared for inequality alone, so a call may move it by any step. The rectangle
  // is checked against the value after the pixel, so it has to move the counter by itself.
  const uint32_t before = test_screen().frame.load();
  set_pixel(1, 1);
  const uint32_t after_pixel = test_screen().frame.load();
  EXPECT_NE(after_pixel, before);
  draw_rectangle(SHAPE_FILL, 0, 0, 10, 0);
  EXPECT_NE(test_screen().frame.load(), after_pixel);
}

TEST(Colours, TwoColourModesLightEveryColourButZero) {
  for (int mode : {6, 8, 15}) {
    SCOPED_TRACE(mode);
    use_mode(mode);
    for (int colour : {1, 2, 7, 14, 15}) {
      set_colour(colour);
      // The colour doubles as the column, so each turn lights a pixel that was dark before.
      set_pixel(colour, 0);
      EXPECT_EQ(get_pixel(colour, 0), 1);
    }
    set_colour(0);
    set_pixel(1, 0);
    EXPECT_EQ(get_pixel(1, 0), 0);
    EXPECT_EQ(current_colour(), 0);
  }
  use_mode(16);
  // 18 modulo 16 is 2. The two-colour modes above do not work that way: colour 2 would become 0 by
  // modulo, yet it must light the pixel.
  set_colour(18);
  set_pixel(0, 0);
  EXPECT_EQ(get_pixel(0, 0), 2);  // modulo the colour count
  EXPECT_EQ(get_pixel(-1, 0), -1);
  EXPECT_EQ(get_pixel(640, 0), -1);
  EXPECT_EQ(get_pixel(0, 350), -1);
}

TEST(Lines, StyleStartsAtBitFifteenOnEveryLine) {
  use_mode(18);
  set_colour(15);
  // Four pixels on and four off, twice over, read from the high bit. Column 100 takes bit 15 and
  // is lit, column 104 takes bit 11 and is dark. The 32 pixels of a row run through the pattern
  // twice.
  set_line_style(0xF0F0);
  for (int row : {10, 11}) {
    move_to(100, row);
    line_to(131, row);
  }
  for (int row : {10, 11}) {
    for (int i = 0; i < 32; ++i) EXPECT_EQ(pixel_at(100 + i, row), (i / 4) % 2 == 0 ? 15 : 0) << i;
  }
  EXPECT_EQ(pixel_at(132, 10), 0);
  set_line_style(0xFFFF);
  move_to(10, 100);
  line_to(10, 90);  // upwards, ends included
  EXPECT_EQ(count_lit(10, 90, 10, 100), 11);
  EXPECT_EQ(current_position().x, 10);
  EXPECT_EQ(current_position().y, 90);
}

TEST(Lines, DiagonalsStepOnePixelPerColumn) {
  use_mode(16);
  set_colour(2);
  move_to(0, 0);
  line_to(20, 10);
  // The longer side sets the steps: 21 columns hold one pixel each while the row goes from 0 to
  // 10.
  for (int x = 0; x <= 20; ++x) EXPECT_EQ(count_pixels(x, 0, x, 10, 2), 1) << x;
  EXPECT_EQ(pixel_at(0, 0), 2);
  EXPECT_EQ(pixel_at(20, 10), 2);
}

TEST(Lines, ExclusiveOrTwiceRestoresInEveryMode) {
  for (int mode : GRAPHICS_MODES) {
    SCOPED_TRACE(mode);
    use_mode(mode);
    scatter_pixels(mode);
    const std::vector<uint8_t> before = snapshot();
    set_write_mode(WRITE_XOR);
    set_colour(15);
    set_line_style(0xAAAA);
    const PixelPoint quad[] = {{30, 20}, {300, 40}, {250, 180}, {20, 150}};
    // A pixel flipped an even number of times is back where it began, so two equal passes must
    // give the first snapshot again, even where figures cross. That needs each call to touch the
    // same pixels both times. The figures stop at row 190 to fit the 200 rows of mode 6.
    for (int pass = 0; pass < 2; ++pass) {
      // Starting from the last corner makes the four lines below a closed outline.
      move_to(quad[3].x, quad[3].y);
      for (const PixelPoint& p : quad) line_to(p.x, p.y);
      draw_rectangle(SHAPE_BORDER, 400, 10, 600, 190);
      draw_ellipse(SHAPE_BORDER, 410, 20, 590, 180);
      draw_arc(100, 50, 200, 150, 200, 100, 100, 100);
      draw_polygon(SHAPE_BORDER, quad);
      set_pixel(5, 5);
    }
    EXPECT_EQ(snapshot(), before);
  }
}

TEST(Lines, ClosedFiguresInExclusiveOrShowEveryCorner) {
  use_mode(18);
  set_write_mode(WRITE_XOR);
  set_colour(15);
  // A 11 x 6 box drawn as four lines from its corner: 30 distinct pixels, each flipped once.
  move_to(10, 10);
  line_to(20, 10);
  line_to(20, 15);
  line_to(10, 15);
  line_to(10, 10);
  // 2 * 11 + 2 * 6 - 4 = 30. Two sides meet at each corner; if both flipped it, it would go dark
  // again and the count would be 26.
  EXPECT_EQ(count_pixels(0, 0, 30, 30, 15), 30);
  draw_rectangle(SHAPE_BORDER, 50, 10, 60, 15);
  EXPECT_EQ(count_pixels(40, 0, 70, 30, 15), 30);
  // The first corner is repeated at the end, and the repeat must not flip it back.
  const PixelPoint box[] = {{80, 10}, {90, 10}, {90, 15}, {80, 15}, {80, 10}};
  draw_polygon(SHAPE_BORDER, box);
  EXPECT_EQ(count_pixels(75, 0, 100, 30, 15), 30);
  // A single point drawn as a line to itself still shows.
  move_to(200, 200);
  line_to(200, 200);
  EXPECT_EQ(pixel_at(200, 200), 15);
}

TEST(Fills, MaskLeavesZeroBitsAsTheyWere) {
  use_mode(16);
  set_colour(3);
  // A ground of colour 3 shows where the mask holds the paint back.
  draw_rectangle(SHAPE_FILL, 0, 0, 63, 63);
  set_colour(12);
  // One byte per row, high bit leftmost, repeating every 8 pixels. Row 8 uses 0xAA and paints the
  // even columns, row 9 uses 0x55 and paints the odd ones, so the painted pixels are those with x
  // + y even.
  set_fill_mask(std::array<uint8_t, 8>{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55});
  draw_rectangle(SHAPE_FILL, 8, 8, 23, 23);
  for (int y = 8; y <= 23; ++y) {
    for (int x = 8; x <= 23; ++x) EXPECT_EQ(pixel_at(x, y), (x + y) % 2 == 0 ? 12 : 3);
  }
  EXPECT_EQ(pixel_at(7, 8), 3);
  // 24 + 8 is even, so the mask would let this pixel through; it stays 3 because the rectangle
  // ends at column 23.
  EXPECT_EQ(pixel_at(24, 8), 3);
  // The pattern is fixed to the screen, not to the shape.
  draw_ellipse(SHAPE_FILL, 31, 31, 50, 50);
  EXPECT_EQ(pixel_at(40, 40), 12);
  EXPECT_EQ(pixel_at(41, 40), 3);
  set_fill_mask(std::nullopt);
  draw_rectangle(SHAPE_FILL, 23, 8, 8, 23);  // corners in any order
  EXPECT_EQ(count_pixels(8, 8, 23, 23, 12), 256);
}

TEST(Fills, FillsReplaceEvenInExclusiveOrMode) {
  use_mode(18);
  set_colour(6);
  set_write_mode(WRITE_XOR);
  // Exclusive-or would leave 6 ^ 6 = 0 after the second fill.
  draw_rectangle(SHAPE_FILL, 0, 0, 9, 9);
  draw_rectangle(SHAPE_FILL, 0, 0, 9, 9);
  EXPECT_EQ(count_pixels(0, 0, 9, 9, 6), 100);
}

TEST(Shapes, EllipseFillsItsBoxAndItsBorderIsItsEdge) {
  use_mode(18);
  set_colour(5);
  draw_ellipse(SHAPE_FILL, 100, 100, 200, 160);
  // Touches the middle of each side of the box, never leaves it.
  EXPECT_EQ(pixel_at(150, 100), 5);
  EXPECT_EQ(pixel_at(150, 160), 5);
  EXPECT_EQ(pixel_at(100, 130), 5);
  EXPECT_EQ(pixel_at(200, 130), 5);
  // The four bands above, below, left and right of the box make up the rest of the screen.
  EXPECT_EQ(count_lit(0, 0, 639, 99) + count_lit(0, 161, 639, 479), 0);
  EXPECT_EQ(count_lit(0, 100, 99, 160) + count_lit(201, 100, 639, 160), 0);
  EXPECT_EQ(pixel_at(100, 100), 0);  // corners lie outside
  // Symmetric about both axes.
  for (int y = 100; y <= 160; ++y) {
    // The box is centred on 150,130, so x mirrors to 300 - x and y to 260 - y; 100,130 is paired
    // with 200,130.
    for (int x = 100; x <= 200; ++x) EXPECT_EQ(pixel_at(x, y), pixel_at(300 - x, 260 - y));
  }
  // The border is exactly the filled pixels that touch the outside.
  const std::vector<uint8_t> filled = snapshot();
  clear_screen();
  set_colour(9);
  draw_ellipse(SHAPE_BORDER, 100, 100, 200, 160);
  // Reads the saved fill, since the screen now holds the border. 640 is the width of mode 18.
  auto inside = [&](int x, int y) { return filled[y * 640 + x] == 5; };
  // The loops go one pixel past the box on each side, to catch border pixels drawn outside it.
  for (int y = 99; y <= 161; ++y) {
    for (int x = 99; x <= 201; ++x) {
      const bool edge = inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) ||
                                         !inside(x, y - 1) || !inside(x, y + 1));
      EXPECT_EQ(pixel_at(x, y) == 9, edge) << x << "," << y;
    }
  }
  // A 3 x 3 box is a plus; a one-pixel box a pixel.
  clear_screen();
  draw_ellipse(SHAPE_FILL, 10, 10, 12, 12);
  EXPECT_EQ(count_lit(10, 10, 12, 12), 5);
  draw_ellipse(SHAPE_FILL, 20, 20, 20, 20);
  EXPECT_EQ(count_lit(19, 19, 21, 21), 1);
}

TEST(Shapes, ArcRunsAnticlockwiseFromTheFirstRayToTheSecond) {
  use_mode(16);
  set_colour(14);
  // From the ray to the right round to the ray upward: the upper right quarter.
  draw_arc(100, 100, 200, 200, 300, 150, 150, 0);
  EXPECT_GT(count_lit(150, 100, 200, 150), 40);
  EXPECT_EQ(count_lit(100, 100, 149, 200) + count_lit(151, 151, 200, 200), 0);
  clear_screen();
  // The other way round is the other three quarters.
  draw_arc(100, 100, 200, 200, 150, 0, 300, 150);
  // The quarter is checked from row 101 and column 151 to row 149, clear of the arc's two ends at
  // the top and the right.
  EXPECT_EQ(count_lit(151, 101, 200, 149), 0);
  EXPECT_GT(count_lit(100, 100, 149, 200), 80);
  clear_screen();
  // The same ray twice draws the whole ellipse.
  draw_arc(100, 100, 200, 200, 300, 150, 300, 150);
  const int whole = count_lit(0, 0, 639, 349);
  // Drawn over the arc without clearing: the count stays the same only if the border has no pixel
  // that the arc lacks.
  draw_ellipse(SHAPE_BORDER, 100, 100, 200, 200);
  EXPECT_EQ(count_lit(0, 0, 639, 349), whole);
}

TEST(Shapes, PolygonFillCoversItsEdgesAndLeavesTheOutside) {
  use_mode(18);
  set_colour(10);
  const PixelPoint square[] = {{10, 10}, {29, 10}, {29, 29}, {10, 29}};
  draw_polygon(SHAPE_FILL, square);
  // First and last rows and columns belong to the fill: 20 x 20 = 400.
  EXPECT_EQ(count_pixels(0, 0, 40, 40, 10), 400);
  const PixelPoint triangle[] = {{100, 100}, {140, 100}, {120, 60}};
  draw_polygon(SHAPE_FILL, triangle);
  for (const PixelPoint& p : triangle) EXPECT_EQ(pixel_at(p.x, p.y), 10);
  EXPECT_EQ(count_lit(99, 55, 141, 59) + count_lit(99, 101, 141, 110), 0);
  EXPECT_EQ(pixel_at(120, 90), 10);
  // On row 62 the left edge is at column 119, so this point is outside although it lies in the
  // triangle's bounding box.
  EXPECT_EQ(pixel_at(102, 62), 0);
  // A bow tie: the even-odd rule fills both lobes, and the edges are part of the fill.
  const PixelPoint bow[] = {{200, 200}, {260, 240}, {260, 200}, {200, 240}};
  draw_polygon(SHAPE_FILL, bow);
  EXPECT_EQ(pixel_at(205, 220), 10);
  EXPECT_EQ(pixel_at(255, 220), 10);
  // Left of this point, row 203 crosses the side at column 200 and a diagonal near 204. Two
  // crossings are even, so the gap between the lobes stays dark.
  EXPECT_EQ(pixel_at(230, 203), 0);
  // Degenerate polygons draw what they are.
  clear_screen();
  const PixelPoint dot[] = {{300, 300}};
  draw_polygon(SHAPE_FILL, dot);
  draw_polygon(SHAPE_BORDER, std::span<const PixelPoint>{});
  EXPECT_EQ(count_lit(0, 0, 639, 479), 1);
}

TEST(Clipping, NothingIsDrawnOutsideTheClipRegion) {
  use_mode(16);
  set_clip_region(200, 100, 100, 50);  // corners in any order
  set_colour(7);
  draw_rectangle(SHAPE_FILL, 0, 0, 639, 349);
  EXPECT_EQ(count_pixels(100, 50, 200, 100, 7), 101 * 51);
  EXPECT_EQ(count_lit(0, 0, 639, 349), 101 * 51);
  clear_screen();
  move_to(-30000, -30000);
  line_to(30000, 30000);
  draw_ellipse(SHAPE_BORDER, -5000, -5000, 5000, 5000);
  set_pixel(99, 50);
  // Corners far beyond the screen, so the fill's edges have to be cut without shifting or
  // overflowing.
  const PixelPoint far[] = {{-32767, 0}, {32767, 75}, {0, 32767}};
  draw_polygon(SHAPE_FILL, far);
  EXPECT_EQ(count_lit(0, 0, 639, 49) + count_lit(0, 101, 639, 349), 0);
  EXPECT_EQ(count_lit(0, 50, 99, 100) + count_lit(201, 50, 639, 100), 0);
  // A region off the screen is cut to it; a mode change gives the whole screen back.
  set_clip_region(600, 300, 2000, 2000);
  draw_rectangle(SHAPE_FILL, 0, 0, 639, 349);
  EXPECT_EQ(count_pixels(600, 300, 639, 349, 7), 40 * 50);
  use_mode(16);
  draw_rectangle(SHAPE_FILL, 0, 0, 639, 349);
  EXPECT_EQ(count_pixels(0, 0, 639, 349, 15), 640 * 350);  // the default colour is the highest
}

TEST(Clipping, ACutLineKeepsTheVeryPixelsAndPatternOfTheWholeOne) {
  use_mode(18);
  set_line_style(0xF0F0);
  const std::pair<PixelPoint, PixelPoint> lines[] = {
      {{-1000, -300}, {1500, 700}}, {{639, -5000}, {0, 4000}}, {{-20000, 470}, {20000, 10}}};
  // Draw the line uncut, keep a copy, then draw it again through a small window. Inside the window
  // both must agree pixel for pixel; a slope or a style restarted at the window's edge would show
  // as a shift.
  for (const auto& [from, to] : lines) {
    clear_screen();
    // The previous turn leaves the small window set, so the full screen is put back first.
    set_clip_region(0, 0, 639, 479);
    move_to(from.x, from.y);
    line_to(to.x, to.y);
    const std::vector<uint8_t> whole = snapshot();
    // Guards the comparison below, which an empty picture would pass without proving anything.
    ASSERT_GT(count_lit(0, 0, 639, 479), 100);
    clear_screen();
    set_clip_region(200, 150, 420, 330);
    move_to(from.x, from.y);
    line_to(to.x, to.y);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const bool inside = x >= 200 && x <= 420 && y >= 150 && y <= 330;
        ASSERT_EQ(pixel_at(x, y), inside ? whole[y * 640 + x] : 0) << x << "," << y;
      }
    }
  }
  // Across the whole of int range the line still ends at once, on the screen's diagonal.
  set_line_style(0xFFFF);
  set_clip_region(0, 0, 639, 479);
  clear_screen();
  move_to(INT_MIN, INT_MIN);
  // The difference between the ends does not fit an int, and walking the line pixel by pixel would
  // take over four billion steps. On the screen it lights one pixel in each of the 480 rows.
  line_to(INT_MAX, INT_MAX);
  EXPECT_EQ(count_lit(0, 0, 639, 479), 480);
  EXPECT_EQ(pixel_at(100, 100), 15);
}

TEST(Clipping, TextModesDrawNoGraphics) {
  use_mode(3);
  set_colour(7);
  draw_rectangle(SHAPE_FILL, 0, 0, 639, 399);
  set_pixel(3, 3);
  EXPECT_EQ(count_lit(0, 0, 639, 399), 0);
}

}  // namespace
