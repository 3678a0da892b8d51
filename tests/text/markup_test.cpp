// The markup interpreter: what a string draws, where its pen ends, and how measuring and drawing
// agree. The test font's glyphs are single upright bars, so each glyph shows in the plot file as
// one moveto at its baseline and one lineto at its top.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/text/text_markup.h"
#include "text_fixtures.h"

using namespace std::string_literals;

namespace {

constexpr double CELL = 1000.0;  // plot units per frame unit in the capture
constexpr int ORIGIN_X = 5000;
constexpr int ORIGIN_Y = 20000;

double pen_end_x(StrokeText& text, std::string_view s, int colour) {
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  TextFrame frame = upright_text_frame(0, 0, 1);
  walk_marked_up_text(context, s, frame, colour, FRAME_END_AT_PEN);
  EXPECT_DOUBLE_EQ(frame.origin.x, 0.0);
  EXPECT_DOUBLE_EQ(frame.up.x, frame.baseline.x);
  EXPECT_DOUBLE_EQ(frame.up.y, frame.baseline.y + 1.0);
  return frame.baseline.x;
}

std::vector<DrawnBar> draw(StrokeText& text, std::string_view s, int colour = 7) {
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  TextFrame frame = upright_text_frame(0, 0, 1);
  draw_marked_up_text(context, s, frame, colour);
  return drawn_bars(captured_records(capture));
}

// A bar's place in frame units: x of its start, its foot above the baseline and its height.
struct Place {
  double x, foot, height;
};
Place place_of(const DrawnBar& bar) {
  return {(bar.x - ORIGIN_X) / CELL, (ORIGIN_Y - bar.bottom) / CELL, (bar.bottom - bar.top) / CELL};
}

}  // namespace

TEST(Markup, MeasuringAndDrawingEndAtTheSamePoint) {
  StrokeText text = test_font();
  // Advances: 0.6 a character, 0.4 for B, 0.5 for a blank (the advance of t), 0.8 for alpha.
  struct Case {
    std::string text;
    double end;
  };
  const Case cases[] = {
      {"AB", 1.0},
      {"A B", 1.5},
      {"10{U-3}", 1.2 + 0.667 * 1.2},
      {"{Ga}b", 0.8 + 0.6},
      {"\\{}", 1.2},          // a quoted brace and a brace outside any group
      {"{H6A}B", 1.2 + 0.4},  // twice the height
      {"{H", 0.0},            // opens a group at size 1 and draws nothing
      {"{}A}B", 1.0},         // the closing brace is the group's letter
      {"{", 0.6},             // a brace at the end is drawn
      {"A\\", 0.6},           // a backslash at the end ends the string
      {"A\x1b", 0.6},
      {"A\x1b\x01", 0.6},
      {"A\x1b\x01\x05"
       "B",
       1.0},  // colour codes take no room
      {"\x1b\x02\x00"
       "Curve"s,
       1.5 + 5 * 0.6},  // the sample of curve 0 and its text
      {"\x1b\x03\x07", 1.5},
      {"{U{U{U{U{U{U{U{U{U{UA}}}}}}}}}}", 0.6 * std::pow(0.667, 9) + 0.6},
      {"\x1b\x09Q", 0.6},  // an unknown escape takes its code byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double measured = pen_end_x(text, c.text, MEASURE_ONLY);
    EXPECT_NEAR(measured, c.end, 1e-6);
    EXPECT_DOUBLE_EQ(pen_end_x(text, c.text, 7), measured);
  }
}

TEST(Markup, ExponentIsRaisedHalfACharacterAtTwoThirdsSize) {
  StrokeText text = test_font();
  auto bars = draw(text, "10{U-3}x");
  ASSERT_EQ(bars.size(), 5u);
  const double small = 0.667;
  const Place expected[] = {{0.0, 0.0, 1.0},
                            {0.6, 0.0, 1.0},
                            {1.2, 0.5, small},
                            {1.2 + 0.6 * small, 0.5, small},
                            {1.2 + 1.2 * small, 0.0, 1.0}};
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(i);
    Place p = place_of(bars[i]);
    EXPECT_NEAR(p.x, expected[i].x, 0.002);
    EXPECT_NEAR(p.foot, expected[i].foot, 0.002);
    EXPECT_NEAR(p.height, expected[i].height, 0.002);
  }
}

TEST(Markup, GroupsSetHeightGreekAndSubscript) {
  StrokeText text = test_font();
  auto tall = draw(text, "{H6A}B");
  ASSERT_EQ(tall.size(), 2u);
  EXPECT_NEAR(place_of(tall[0]).height, 2.0, 0.002);
  EXPECT_NEAR(place_of(tall[1]).height, 1.0, 0.002);
  EXPECT_NEAR(place_of(tall[1]).x, 1.2, 0.002);

  auto low = draw(text, "{La}");
  ASSERT_EQ(low.size(), 1u);
  EXPECT_NEAR(place_of(low[0]).foot, -0.5, 0.002);

  // Only the Greek alpha exists at 225 in the test font; the Greek b (226) has no glyph and
  // advances as a blank.
  auto greek = draw(text, "{Gab}c");
  ASSERT_EQ(greek.size(), 2u);
  EXPECT_NEAR(place_of(greek[1]).x, 0.8 + 0.5, 0.002);

  // A Greek code beyond the table has no glyph.
  auto beyond = draw(text, "{G\xe1}c");
  ASSERT_EQ(beyond.size(), 1u);
  EXPECT_NEAR(place_of(beyond[0]).x, 0.5, 0.002);
}

TEST(Markup, NestingBeyondNineIsReportedAndTheGroupRefused) {
  StrokeText text = test_font();
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  std::vector<std::string> messages;
  context.show_error = [&](std::string_view m) { messages.emplace_back(m); };
  TextFrame frame = upright_text_frame(0, 0, 1);
  draw_marked_up_text(context, "{U{U{U{U{U{U{U{U{U{UA}}}}}}}}}}", frame, 7);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Character format stack level exceeded");

  auto bars = drawn_bars(captured_records(capture));
  ASSERT_EQ(bars.size(), 2u);  // A, then the tenth closing brace drawn as a character
  double raised = 0.0;
  double size = 1.0;
  for (int k = 0; k < 9; ++k) {
    raised += 0.5 * size;
    size *= 0.667;
  }
  EXPECT_NEAR(place_of(bars[0]).foot, raised, 0.002);
  EXPECT_NEAR(place_of(bars[0]).height, size, 0.002);
  EXPECT_NEAR(place_of(bars[1]).foot, 0.0, 0.002);
  EXPECT_NEAR(place_of(bars[1]).height, 1.0, 0.002);
}

TEST(Markup, EscapeOneSetsTheColourOfWhatFollows) {
  StrokeText text = test_font();
  auto bars = draw(text,
                   "A\x1b\x01\x05"
                   "B\x1b\x01\x01"
                   "C",
                   7);
  ASSERT_EQ(bars.size(), 3u);
  EXPECT_EQ(bars[0].colour, 7);
  EXPECT_EQ(bars[1].colour, 4);
  EXPECT_EQ(bars[2].colour, 0);
}

TEST(Markup, LegendSamplesGoToThePainterWithTheirCurve) {
  StrokeText text = test_font();
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  struct Call {
    LegendSampleBox box;
    LegendSampleKind kind;
    int curve;
  };
  std::vector<Call> calls;
  context.paint_sample = [&](const LegendSampleBox& box, LegendSampleKind kind, int curve) {
    calls.push_back({box, kind, curve});
  };
  TextFrame frame = upright_text_frame(2, 3, 1);
  std::string line =
      "\x1b\x02\x00"
      "Sine {H6\x1b\x03\xff}"s;
  draw_marked_up_text(context, line, frame, 7);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, SAMPLE_LINE);
  EXPECT_EQ(calls[0].curve, 0);
  EXPECT_DOUBLE_EQ(calls[0].box.x1, 2.0);
  EXPECT_DOUBLE_EQ(calls[0].box.x2, 2.5);  // one default advance
  EXPECT_DOUBLE_EQ(calls[0].box.y1, 3.1);
  EXPECT_DOUBLE_EQ(calls[0].box.y2, 3.9);
  EXPECT_EQ(calls[1].kind, SAMPLE_FILL);
  EXPECT_EQ(calls[1].curve, -1);                                 // the curve byte is signed
  EXPECT_DOUBLE_EQ(calls[1].box.x2 - calls[1].box.x1, 2 * 0.5);  // at twice the size
  // The description starts after the sample's whole gap.
  auto bars = drawn_bars(captured_records(capture));
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_NEAR(place_of(bars[0]).x, 2 + 1.5, 0.002);

  // Measuring calls no painter.
  calls.clear();
  frame = upright_text_frame(2, 3, 1);
  walk_marked_up_text(context, line, frame, MEASURE_ONLY, FRAME_END_AT_PEN);
  EXPECT_TRUE(calls.empty());
}

TEST(Markup, WithoutAFontEveryCharacterTakesOneCell) {
  StrokeText text;
  text.text_height = 1.0;
  EXPECT_DOUBLE_EQ(pen_end_x(text, "AB C", 7), 4.0);
  EXPECT_TRUE(draw(text, "AB C").empty());
}

TEST(Markup, AnAbortLeavesTheFrameAndTheScreenAlone) {
  StrokeText text = test_font();
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  context.poll_abort = [] { return true; };
  TextFrame frame = upright_text_frame(1, 2, 1);
  draw_marked_up_text(context, "ABC", frame, 7);
  EXPECT_DOUBLE_EQ(frame.baseline.x, 2.0);
  EXPECT_TRUE(captured_records(capture).empty());
}

TEST(Markup, TheEditorsMeasureEndsAtTheLastCell) {
  StrokeText text = test_font();
  TextContext context{text};  // no drawing at all
  TextFrame frame = upright_text_frame(0, 0, 1);
  walk_marked_up_text(context, "AB", frame, MEASURE_ONLY, FRAME_END_AT_LAST_CELL);
  EXPECT_DOUBLE_EQ(frame.baseline.x, 0.6 + 1.0);  // B starts at 0.6 and its cell is 1 wide
  EXPECT_DOUBLE_EQ(frame.up.x, 1.0);              // the pen
  EXPECT_DOUBLE_EQ(frame.up.y, 0.0);

  frame = upright_text_frame(0, 0, 1);
  walk_marked_up_text(context, "{U}", frame, MEASURE_ONLY, FRAME_END_AT_LAST_CELL);
  EXPECT_DOUBLE_EQ(frame.baseline.x, 1.0);  // no character: P1 as passed in

  frame = upright_text_frame(0, 0, 1);
  walk_marked_up_text(context, "A{UB}", frame, MEASURE_ONLY, FRAME_END_AT_LAST_CELL);
  EXPECT_NEAR(frame.up.x, 0.6 + 0.667 * 0.4, 1e-9);  // superscripts advance at their size
}

TEST(Markup, JustificationPutsTheStringOnItsOrigin) {
  StrokeText text = test_font();
  TextContext context{text};
  struct Case {
    int justify;
    double start;
  };
  for (Case c : {Case{STRING_JUSTIFY_LEFT, 3.0}, Case{STRING_JUSTIFY_CENTRE, 3.0 - 0.5},
                 Case{STRING_JUSTIFY_RIGHT, 3.0 - 1.0}}) {
    TextFrame frame = upright_text_frame(3, 4, 1);
    place_text_justified(context, "AB", frame, c.justify);
    EXPECT_DOUBLE_EQ(frame.origin.x, c.start);
    EXPECT_DOUBLE_EQ(frame.baseline.x, c.start + 1);
    EXPECT_DOUBLE_EQ(frame.up.x, c.start);
    EXPECT_DOUBLE_EQ(frame.origin.y, 4.0);
    EXPECT_DOUBLE_EQ(frame.up.y, 5.0);
    if (c.justify == STRING_JUSTIFY_RIGHT) {
      EXPECT_DOUBLE_EQ(measure_text_end(context, "AB", frame).x, 3.0);
    }
  }
}

TEST(GlyphDrawing, OnlyTheFormatsOpsActAndAnUnstrokedPathLeavesNoTrace) {
  StrokeText text;
  // Element y 6 doubled is 12, two units below the baseline of a 10-unit cell. The ops between
  // are not of the format and must not disturb the line.
  std::vector<TestGlyph> glyphs = {
      {'a',
       0,
       6,
       {GLYPH_MOVE, 0, 5, 13, 19, 63, GLYPH_LINE | GLYPH_Y_DOUBLED, GLYPH_STROKE},
       {0, 9, 9, 9, 9, 9, 4, 0},
       {0, 9, 9, 9, 9, 9, 6, 0}},
      {'b', 0, 6, {GLYPH_MOVE, GLYPH_LINE}, {0, 5}, {0, 10}},
  };
  ASSERT_EQ(parse_stroke_font(font_bytes(10, 3, glyphs), text.font), FONT_PARSED);
  text.font.current_font = 0;

  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  TextFrame frame = upright_text_frame(0, 0, 1);
  draw_marked_up_text(context, "a", frame, 9);
  auto records = captured_records(capture);
  int strokes = 0;
  for (const PlotRecord& r : records) strokes += r.opcode == PLOT_STROKE;
  EXPECT_EQ(strokes, 1);
  auto bars = drawn_bars(records);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].bottom, ORIGIN_Y - 1000);  // y 0: the top line
  EXPECT_EQ(bars[0].top, ORIGIN_Y + 200);      // two tenths below the baseline
  EXPECT_EQ(bars[0].colour, 9);

  PlotCapture unstroked;
  open_capture(unstroked);
  TextContext quiet = capture_context(text, unstroked);
  frame = upright_text_frame(0, 0, 1);
  draw_marked_up_text(quiet, "b", frame, 9);
  for (const PlotRecord& r : captured_records(unstroked)) {
    EXPECT_NE(r.opcode, PLOT_STROKE);
    EXPECT_NE(r.opcode, PLOT_FILL_GLYPH);
  }
  for (uint8_t pixel : unstroked.pixels) ASSERT_EQ(pixel, 0);
}

TEST(BackgroundBox, GrowsTheStringsRectangleByTheMargin) {
  StrokeText text = test_font();
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  TextFrame frame = upright_text_frame(0, 0, 1);
  fill_text_background_box(context, "AB", frame, 0.1);
  EXPECT_DOUBLE_EQ(frame.baseline.x, 1.0);  // the caller's frame is not changed
  std::vector<std::pair<int, int>> corners;
  int fill_colour = -1;
  for (const PlotRecord& r : captured_records(capture)) {
    if (r.opcode == PLOT_MOVETO || r.opcode == PLOT_LINETO) {
      corners.emplace_back(r.arguments[0], r.arguments[1]);
    }
    if (r.opcode == PLOT_COLOUR) fill_colour = r.arguments[0];
  }
  std::vector<std::pair<int, int>> expected = {{ORIGIN_X - 100, ORIGIN_Y + 100},
                                               {ORIGIN_X + 1100, ORIGIN_Y + 100},
                                               {ORIGIN_X + 1100, ORIGIN_Y - 1100},
                                               {ORIGIN_X - 100, ORIGIN_Y - 1100}};
  ASSERT_EQ(corners.size(), expected.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(corners[i].first, expected[i].first, 1);
    EXPECT_NEAR(corners[i].second, expected[i].second, 1);
  }
  EXPECT_EQ(fill_colour, 0);
}

TEST(BackgroundBox, TurnedTextGrowsByTheMarginOnEverySide) {
  // "AB" is one frame unit long and one high. Corners in frame units: the origin, the end of the
  // baseline, the top of the end and the top of the start, each grown by 0.1 outwards.
  struct Case {
    const char* turn;
    TextFrame frame;
    std::pair<double, double> corners[4];
  };
  const Case cases[] = {
      {"a quarter turn left",
       {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
       {{0.1, -0.1}, {0.1, 1.1}, {-1.1, 1.1}, {-1.1, -0.1}}},
      {"upside down",
       {{0, 0, 0}, {-1, 0, 0}, {0, -1, 0}},
       {{0.1, 0.1}, {-1.1, 0.1}, {-1.1, -1.1}, {0.1, -1.1}}},
      {"a quarter turn right",
       {{0, 0, 0}, {0, -1, 0}, {1, 0, 0}},
       {{-0.1, 0.1}, {-0.1, -1.1}, {1.1, -1.1}, {1.1, 0.1}}},
  };
  StrokeText text = test_font();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    PlotCapture capture;
    open_capture(capture);
    TextContext context = capture_context(text, capture);
    fill_text_background_box(context, "AB", c.frame, 0.1);
    std::vector<std::pair<int, int>> corners;
    for (const PlotRecord& r : captured_records(capture)) {
      if (r.opcode == PLOT_MOVETO || r.opcode == PLOT_LINETO) {
        corners.emplace_back(r.arguments[0], r.arguments[1]);
      }
    }
    ASSERT_EQ(corners.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(corners[i].first, ORIGIN_X + CELL * c.corners[i].first, 1) << "corner " << i;
      EXPECT_NEAR(corners[i].second, ORIGIN_Y - CELL * c.corners[i].second, 1) << "corner " << i;
    }
  }
}

TEST(Markup, AnyBytesDrawSafelyAndMeasureAsTheyDraw) {
  // Seeded random strings of markup-heavy bytes, zero bytes included, in a font whose glyphs
  // use every op bit.
  StrokeText text = test_font();
  Glyph& odd = text.font.glyphs['{' + 128];
  odd.ops = {GLYPH_MOVE | GLYPH_Y_NEGATED,
             GLYPH_LINE | GLYPH_Y_DOUBLED,
             GLYPH_CLOSEPATH,
             GLYPH_FILL,
             63,
             GLYPH_NEWPATH};
  odd.xs = {255, 0, 0, 0, 0, 0};
  odd.ys = {255, 255, 0, 0, 0, 0};
  const std::string alphabet = "{}\\\x1b\x01\x02\x03\x00UuLlGgHh0369aAB t#\xff\x80"s;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  int samples = 0;
  context.paint_sample = [&](const LegendSampleBox&, LegendSampleKind, int) { ++samples; };
  for (int round = 0; round < 2000; ++round) {
    std::string s;
    for (size_t n = next() % 40; n > 0; --n) s += alphabet[next() % alphabet.size()];
    TextFrame drawn = upright_text_frame(0, 0, 1);
    TextFrame measured = drawn;
    draw_marked_up_text(context, s, drawn, 7);
    walk_marked_up_text(context, s, measured, MEASURE_ONLY, FRAME_END_AT_PEN);
    ASSERT_TRUE(std::isfinite(drawn.baseline.x)) << round;
    ASSERT_DOUBLE_EQ(drawn.baseline.x, measured.baseline.x) << round;
    ASSERT_DOUBLE_EQ(drawn.up.y, measured.up.y) << round;
  }
  EXPECT_GT(samples, 0);
}
