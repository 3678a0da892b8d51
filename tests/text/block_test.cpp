// Text blocks: their extents, where each line of a text object is drawn, axis titles on planes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/text/text_block.h"
#include "text_fixtures.h"

namespace {

constexpr double CELL = 1000.0;
constexpr int ORIGIN_X = 5000;
constexpr int ORIGIN_Y = 20000;

void put_text(TextGrid& grid, int line, std::string_view text, int colour = 15) {
  for (size_t k = 0; k < text.size(); ++k) {
    grid.cells[line][k] = {static_cast<int16_t>(static_cast<uint8_t>(text[k])),
                           static_cast<int16_t>(colour)};
  }
}

struct BoxCall {
  TextBlockLayout box;
  int border_type;
  int border_colour;
  int16_t fill_word;
};

}  // namespace

TEST(TextBlockLayout, ExtentsOfTheWidestLineAndTheLastNonEmptyOne) {
  StrokeText text = test_font();  // height 1, descent 0.3
  TextContext context{text};
  TextGrid grid;
  put_text(grid, 1, "AB");
  put_text(grid, 4, "ABAB");  // width 2.0; lines 0, 2 and 3 are empty but count
  auto layout = measure_text_block(context, grid, WIDTH_TO_PEN);
  ASSERT_TRUE(layout);
  EXPECT_DOUBLE_EQ(layout->text_box_left, -(2.0 + 0.5) / 2);
  EXPECT_DOUBLE_EQ(layout->text_box_right, (2.0 + 0.5) / 2);
  EXPECT_DOUBLE_EQ(layout->text_box_top, (5 + 2 * 0.3) / 2);
  EXPECT_DOUBLE_EQ(layout->text_box_bottom, -(5 + 2 * 0.3) / 2);

  // The editor's lines reach the end of the last character's cell: wider by one cell less the
  // advance of B.
  auto editor = measure_text_block(context, grid, WIDTH_TO_LAST_CELL);
  ASSERT_TRUE(editor);
  EXPECT_DOUBLE_EQ(editor->text_box_right - layout->text_box_right, (1.0 - 0.4) / 2);
  EXPECT_DOUBLE_EQ(editor->text_box_top, layout->text_box_top);
}

TEST(TextBlockLayout, BlanksHaveAWidthAndAnEmptyBlockHasNone) {
  StrokeText text = test_font();
  TextContext context{text};
  TextGrid blanks;
  put_text(blanks, 0, "   ");
  auto layout = measure_text_block(context, blanks, WIDTH_TO_PEN);
  ASSERT_TRUE(layout);
  EXPECT_DOUBLE_EQ(layout->text_box_right, (1.5 + 0.5) / 2);
  EXPECT_FALSE(measure_text_block(context, TextGrid{}, WIDTH_TO_PEN));
}

TEST(TextObject, LinesKeepTheirPlacesAndFollowTheirJustification) {
  StrokeText text = test_font();
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  std::vector<std::string> statuses;
  context.show_status = [&](std::string_view m) { statuses.emplace_back(m); };
  std::vector<BoxCall> boxes;
  TextBoxPainter paint = [&](const TextBlockLayout& box, int type, int colour, int16_t fill) {
    boxes.push_back({box, type, colour, fill});
  };

  TextGrid grid;
  put_text(grid, 0, "AAAA", 4);  // width 2.4: the widest
  put_text(grid, 2, "A");        // after an empty line
  put_text(grid, 3, "AB");
  grid.justify[0] = TEXT_JUSTIFY_CENTRE;
  grid.justify[2] = TEXT_JUSTIFY_LEFT;
  grid.justify[3] = TEXT_JUSTIFY_RIGHT;
  draw_text_object(context, encode_text_grid(grid), {0x0502, 9}, paint);

  EXPECT_EQ(statuses, std::vector<std::string>{"Drawing text..."});
  const double h = points_to_page_units(30.0);
  EXPECT_DOUBLE_EQ(text.text_height, h);  // a text object is laid out at 30 points
  const double d = 0.3 * h;
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].border_type, 2);
  EXPECT_EQ(boxes[0].border_colour, 9);
  EXPECT_EQ(boxes[0].fill_word, 5 * 256 + 1);  // always filled, in the background colour
  const TextBlockLayout& box = boxes[0].box;
  EXPECT_DOUBLE_EQ(box.text_box_right, (2.4 * h + 0.5 * h) / 2);
  EXPECT_DOUBLE_EQ(box.text_box_top, (4 * h + 2 * d) / 2);

  auto bars = drawn_bars(captured_records(capture));
  ASSERT_EQ(bars.size(), 7u);
  auto x_of = [&](const DrawnBar& bar) { return (bar.x - ORIGIN_X) / CELL; };
  auto baseline_of = [&](const DrawnBar& bar) { return (ORIGIN_Y - bar.bottom) / CELL; };
  const double tolerance = 0.002;
  EXPECT_NEAR(x_of(bars[0]), -1.2 * h, tolerance);  // centred
  EXPECT_NEAR(baseline_of(bars[0]), box.text_box_top - (h + 0.5 * d), tolerance);
  EXPECT_EQ(bars[0].colour, 4);                                         // the cell colour
  EXPECT_NEAR(x_of(bars[4]), box.text_box_left + 0.25 * h, tolerance);  // left
  EXPECT_NEAR(baseline_of(bars[4]), box.text_box_top - (3 * h + 0.5 * d), tolerance);
  EXPECT_NEAR(x_of(bars[5]), box.text_box_right - 1.0 * h - 0.25 * h, tolerance);  // right
  EXPECT_NEAR(baseline_of(bars[5]), box.text_box_top - (4 * h + 0.5 * d), tolerance);
}

TEST(TextObject, AnEmptyBlockDrawsNoBox) {
  StrokeText text = test_font();
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  int boxes = 0;
  draw_text_object(context, PackedText{}, {0x0101, 15},
                   [&](const TextBlockLayout&, int, int, int16_t) { ++boxes; });
  EXPECT_EQ(boxes, 0);
  EXPECT_TRUE(drawn_bars(captured_records(capture)).empty());
}

TEST(TextBlock3d, StandsOnTheLineOrHangsFromItAndReadsFromTheFront) {
  StrokeText text = test_font();
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  TextGrid grid;
  put_text(grid, 0, "AB");
  put_text(grid, 1, "A");
  PackedText packed = encode_text_grid(grid);

  struct Case {
    bool above;
    bool mirrored;
    double first_x;
    double first_base;
  };
  // The axis runs from (-1, 0) to (3, 0): its middle is x = 1; up is +y. The first line (width
  // 1.0) is centred on it; standing on the line, its baseline is one line above the line.
  const Case cases[] = {
      {true, false, 1.0 - 0.5, 1.0},
      {false, false, 1.0 - 0.5, -1.0},
      {true, true, 1.0 + 0.5, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.above * 2 + c.mirrored);
    PlotCapture run;
    open_capture(run);
    TextContext ctx = capture_context(text, run);
    draw_text_block_3d(ctx, packed, {-1, 0, 0}, {3, 0, 0}, {-1, 5, 0}, c.above,
                       [&](const TextFrame&) { return c.mirrored; });
    auto bars = drawn_bars(captured_records(run));
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_NEAR((bars[0].x - ORIGIN_X) / CELL, c.first_x, 0.002);
    EXPECT_NEAR((ORIGIN_Y - bars[0].bottom) / CELL, c.first_base, 0.002);
    // Mirrored lines run right to left: the second character lies left of the first.
    EXPECT_EQ(bars[1].x < bars[0].x, c.mirrored);
  }
  // A line of no length, or one with no finite end, gives no plane: nothing is drawn.
  draw_text_block_3d(context, packed, {1, 1, 0}, {1, 1, 0}, {1, 2, 0}, true, {});
  draw_text_block_3d(context, packed, {1, 1, 0}, {NAN, 1, 0}, {1, 2, 0}, true, {});
  EXPECT_TRUE(drawn_bars(captured_records(capture)).empty());
}

TEST(TextBlock3d, KeepsProportionsOnAnUnequalObject) {
  StrokeText text = test_font();
  PlotCapture capture;
  open_capture(capture);
  capture.projection.size_x = 2000;  // twice as wide as high
  TextContext context = capture_context(text, capture);
  TextGrid grid;
  put_text(grid, 0, "AA");
  draw_text_block_3d(context, encode_text_grid(grid), {-1, 0, 0}, {1, 0, 0}, {-1, 1, 0}, true, {});
  auto bars = drawn_bars(captured_records(capture));
  ASSERT_EQ(bars.size(), 2u);
  // On the page the advance (0.6 of the height) and the height stay in proportion.
  EXPECT_NEAR(bars[1].x - bars[0].x, 0.6 * (bars[0].bottom - bars[0].top), 2);
}
