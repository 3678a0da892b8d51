// The stroke fonts as the build makes them, and the reading and loading of .FNT files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

#include "core/text/stroke_font.h"
#include "platform/dos_files.h"
#include "text_fixtures.h"

namespace {

// The highest and lowest y of a glyph's points, in font units down from the top line.
struct GlyphExtent {
  int top = 1 << 20;
  int bottom = -(1 << 20);
};
GlyphExtent extent_of(const Glyph& glyph) {
  GlyphExtent extent;
  for (size_t s = 0; s < glyph.ops.size(); ++s) {
    int op = glyph.ops[s] & GLYPH_OP_MASK;
    if (op != GLYPH_MOVE && op != GLYPH_LINE) continue;
    int y = glyph_element_y(glyph.ops[s], glyph.ys[s]);
    extent.top = std::min(extent.top, y);
    extent.bottom = std::max(extent.bottom, y);
  }
  return extent;
}

bool same_strokes(const Glyph& a, const Glyph& b) {
  return a.ops == b.ops && a.xs == b.xs && a.ys == b.ys;
}

constexpr int DEGREE_SIGN = 128 + '#';
constexpr int greek_code(char key) { return 128 + key; }

}  // namespace

TEST(BuiltFonts, HoldAsciiGreekAndTheDegreeSign) {
  for (int font = 0; font < STROKE_FONT_COUNT; ++font) {
    SCOPED_TRACE(STROKE_FONT_NAMES[font]);
    StrokeText text = built_font(font);
    const GlyphTable& table = text.font;
    EXPECT_GT(table.cell_units, 0);
    EXPECT_GT(table.descent_units, 0);
    for (int code = 33; code < 127; ++code) EXPECT_GT(stroke_count(table.glyphs[code]), 0) << code;
    EXPECT_EQ(stroke_count(table.glyphs[' ']), 0);
    for (char key : std::string("abgdezhqiklmnxoprstufcywABGDEZHQIKLMNXOPRSTUFCYW")) {
      EXPECT_GT(stroke_count(table.glyphs[greek_code(key)]), 0) << key;
    }
    // Letters with no Greek counterpart stay empty.
    for (char key : std::string("jvJV")) EXPECT_EQ(stroke_count(table.glyphs[greek_code(key)]), 0);
    for (int code = 0; code < 32; ++code) EXPECT_EQ(stroke_count(table.glyphs[code]), 0);
    EXPECT_EQ(stroke_count(table.glyphs[127]), 0);

    // The Greek letters are not the Latin ones.
    EXPECT_FALSE(same_strokes(table.glyphs[greek_code('a')], table.glyphs['a']));
    EXPECT_FALSE(same_strokes(table.glyphs[greek_code('p')], table.glyphs['p']));

    // The degree sign is a small ring in the upper half of a capital; Omega stands on the
    // baseline.
    GlyphExtent degree = extent_of(table.glyphs[DEGREE_SIGN]);
    int cap_top = extent_of(table.glyphs['H']).top;
    EXPECT_GE(degree.top, cap_top);
    EXPECT_LT(degree.bottom, (cap_top + table.cell_units) / 2);
    const Glyph& ring = table.glyphs[DEGREE_SIGN];
    size_t last_point = ring.ops.size() - 2;  // before the closing stroke op
    EXPECT_EQ(ring.xs[0], ring.xs[last_point]);
    EXPECT_EQ(ring.ys[0], ring.ys[last_point]);
    EXPECT_EQ(extent_of(table.glyphs[greek_code('W')]).bottom, table.cell_units);
    // mu has a descender, pi does not.
    EXPECT_GT(extent_of(table.glyphs[greek_code('m')]).bottom, table.cell_units);
    EXPECT_EQ(extent_of(table.glyphs[greek_code('p')]).bottom, table.cell_units);
  }
}

TEST(BuiltFonts, LinesOneCellApartNeverTouch) {
  for (int font = 0; font < STROKE_FONT_COUNT; ++font) {
    SCOPED_TRACE(STROKE_FONT_NAMES[font]);
    StrokeText text = built_font(font);
    int highest = 1 << 20;
    int deepest = -(1 << 20);
    for (const Glyph& glyph : text.font.glyphs) {
      if (glyph.ops.empty()) continue;
      GlyphExtent extent = extent_of(glyph);
      highest = std::min(highest, extent.top);
      deepest = std::max(deepest, extent.bottom);
    }
    // The next line's cell starts one cell lower: its highest stroke must lie below this
    // line's deepest one, and the descent must cover the deepest descender.
    EXPECT_GT(highest + text.font.cell_units, deepest);
    EXPECT_EQ(deepest - text.font.cell_units, text.font.descent_units);
  }
}

TEST(StrokeFontFile, OpBitsDoubleOrNegateY) {
  EXPECT_EQ(glyph_element_y(GLYPH_LINE, 7), 7);
  EXPECT_EQ(glyph_element_y(GLYPH_LINE | GLYPH_Y_DOUBLED, 7), 14);
  EXPECT_EQ(glyph_element_y(GLYPH_LINE | GLYPH_Y_NEGATED, 7), -7);
  EXPECT_EQ(glyph_element_y(GLYPH_LINE | GLYPH_Y_DOUBLED | GLYPH_Y_NEGATED, 7), 14);
}

TEST(StrokeFontFile, ReadsRecordsInAnyOrderAndPassesOverStrangeCodes) {
  std::vector<TestGlyph> glyphs = {bar_glyph('b', 7, 10),
                                   bar_glyph(300, 5, 10),
                                   bar_glyph(-4, 5, 10),
                                   {'a', -128, 255, {1}, {255}, {3}}};
  GlyphTable table;
  ASSERT_EQ(parse_stroke_font(font_bytes(10, 4, glyphs), table), FONT_PARSED);
  EXPECT_EQ(table.cell_units, 10);
  EXPECT_EQ(table.descent_units, 4);
  EXPECT_EQ(table.glyphs['b'].advance, 7);
  EXPECT_EQ(stroke_count(table.glyphs['b']), 3);
  EXPECT_EQ(table.glyphs['a'].left_bearing, -128);
  EXPECT_EQ(table.glyphs['a'].advance, 255);
  EXPECT_EQ(table.glyphs['a'].xs[0], 255);
}

TEST(StrokeFontFile, DamagedFilesKeepWhatCameBeforeTheDamage) {
  std::string whole = font_bytes(10, 3, {bar_glyph('a', 6, 10), bar_glyph('b', 6, 10)});
  struct Case {
    const char* what;
    std::string bytes;
    bool keeps_a;
  };
  std::string negative_count = font_bytes(10, 3, {bar_glyph('a', 6, 10), {'b', 0, 6, {}, {}, {}}});
  negative_count[negative_count.size() - 2] = static_cast<char>(0xFF);  // stroke count -1
  negative_count[negative_count.size() - 1] = static_cast<char>(0xFF);
  std::string too_many = whole;
  too_many[0] = 50;  // a glyph count beyond the records
  const Case cases[] = {
      {"cut inside the second record", whole.substr(0, whole.size() - 2), true},
      {"cut inside the header", whole.substr(0, 3), false},
      {"negative stroke count", negative_count, true},
      {"more glyphs announced than held", too_many, true},
      {"negative cell", font_bytes(-10, 3, {bar_glyph('a', 6, 10)}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlyphTable table;
    EXPECT_EQ(parse_stroke_font(c.bytes, table), FONT_DAMAGED);
    EXPECT_EQ(stroke_count(table.glyphs['a']) == 3, c.keeps_a);
    // What was read stays consistent: the arrays agree in length.
    for (const Glyph& g : table.glyphs) {
      EXPECT_EQ(g.xs.size(), g.ops.size());
      EXPECT_EQ(g.ys.size(), g.ops.size());
    }
  }
}

TEST(StrokeFontLoading, MissingFontIsReportedOnceAndCountsAsCurrent) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("text-font-missing-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string home = "Z:" + folder.string();
  std::vector<std::string> messages;
  TextMessageSink sink = [&](std::string_view m) { messages.emplace_back(m); };

  StrokeText text = test_font();
  EXPECT_EQ(load_stroke_font(text, FONT_TIMES, home, sink), FONT_NOT_FOUND);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Error finding " + stroke_font_path(home, FONT_TIMES));
  EXPECT_NE(messages[0].find("TIMES22.FNT"), std::string::npos);
  EXPECT_EQ(text.font.cell_units, 0);
  EXPECT_EQ(stroke_count(text.font.glyphs['A']), 0);

  // Asked again, nothing is read or reported, even though the file has appeared meanwhile.
  ASSERT_TRUE(dos_write_file(stroke_font_path(home, FONT_TIMES),
                             font_bytes(10, 3, {bar_glyph('A', 6, 10)})));
  EXPECT_EQ(load_stroke_font(text, FONT_TIMES, home, sink), FONT_ALREADY_CURRENT);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(stroke_count(text.font.glyphs['A']), 0);

  // Another number loads, and the old glyphs are gone.
  EXPECT_EQ(load_stroke_font(text, FONT_SIMPLEX, home, sink), FONT_NOT_FOUND);
  EXPECT_EQ(load_stroke_font(text, FONT_TIMES, home, sink), FONT_LOADED);
  EXPECT_EQ(stroke_count(text.font.glyphs['A']), 3);
  EXPECT_EQ(stroke_count(text.font.glyphs['B']), 0);

  // A number that names no font is missing too, and reads no file.
  EXPECT_EQ(load_stroke_font(text, 7, home, sink), FONT_NOT_FOUND);
  EXPECT_EQ(text.font.current_font, 7);
  std::filesystem::remove_all(folder);
}

TEST(StrokeFontLoading, DamagedFileSaysSoAndKeepsItsGoodGlyphs) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("text-font-damaged-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::string home = "Z:" + folder.string();
  std::string bytes = font_bytes(10, 3, {bar_glyph('A', 6, 10), bar_glyph('B', 6, 10)});
  ASSERT_TRUE(
      dos_write_file(stroke_font_path(home, FONT_MODERN), bytes.substr(0, bytes.size() - 1)));
  std::vector<std::string> messages;
  StrokeText text;
  EXPECT_EQ(load_stroke_font(text, FONT_MODERN, home,
                             [&](std::string_view m) { messages.emplace_back(m); }),
            FONT_LOADED);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "File " + stroke_font_path(home, FONT_MODERN) + " corrupted");
  EXPECT_EQ(stroke_count(text.font.glyphs['A']), 3);
  EXPECT_EQ(stroke_count(text.font.glyphs['B']), 0);
  std::filesystem::remove_all(folder);
}

TEST(TextHeight, PointsBecomeObjectUnitsAndTheDescentFollowsTheFont) {
  StrokeText text;
  set_text_height_points(text, 72.0);
  EXPECT_DOUBLE_EQ(text.text_height, 0.16);
  EXPECT_EQ(text.text_descent, 0.0);  // no font loaded
  text = test_font();
  set_text_height_points(text, 72.0);
  EXPECT_DOUBLE_EQ(text.text_descent, 0.16 * 3 / 10);
  EXPECT_DOUBLE_EQ(points_to_page_units(30.0), 30.0 / 72.0 * 0.16);
}

TEST(StrokeFontFile, AnyBytesLeaveAConsistentTable) {
  // A real font with seeded damage: bytes changed, or the file cut, at random places.
  auto original = dos_read_file(built_font_path(FONT_TIMES));
  ASSERT_TRUE(original);
  uint32_t seed = 99;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 300; ++round) {
    std::string bytes = *original;
    for (int k = next() % 8; k >= 0; --k) bytes[next() % bytes.size()] = static_cast<char>(next());
    if (round % 3 == 0) bytes.resize(next() % bytes.size());
    GlyphTable table;
    parse_stroke_font(bytes, table);
    EXPECT_GE(table.cell_units, 0);
    for (const Glyph& g : table.glyphs) {
      ASSERT_EQ(g.xs.size(), g.ops.size());
      ASSERT_EQ(g.ys.size(), g.ops.size());
    }
  }
}

TEST(BuiltFonts, SimplexADrawsHersheysStrokesInTheCell) {
  // Hershey's simplex A: apex (0, -12), feet (-8, 9) and (8, 9), bar from (-5, 2) to (5, 2),
  // left edge -9, baseline 9. The cell's top line lies 34 units above the baseline, so in a
  // frame of 1000 plot units a cell, x = (hx + 9) / 34 and the height is (9 - hy) / 34.
  StrokeText text = built_font(FONT_SIMPLEX);
  ASSERT_EQ(text.font.cell_units, 34);
  PlotCapture capture;
  open_capture(capture);
  TextContext context = capture_context(text, capture);
  TextFrame frame = upright_text_frame(0, 0, 1);
  draw_marked_up_text(context, "A", frame, 15);
  std::vector<std::array<int, 2>> points;
  for (const PlotRecord& r : captured_records(capture)) {
    if (r.opcode == PLOT_MOVETO || r.opcode == PLOT_LINETO) {
      points.push_back({r.arguments[0], r.arguments[1]});
    }
  }
  auto at = [](double hx, double hy) {
    return std::array<int, 2>{static_cast<int>(5000 + (hx + 9) / 34 * 1000),
                              static_cast<int>(20000 - (9 - hy) / 34 * 1000)};
  };
  std::vector<std::array<int, 2>> expected = {at(0, -12), at(-8, 9), at(0, -12),
                                              at(8, 9),   at(-5, 2), at(5, 2)};
  EXPECT_EQ(points, expected);
  EXPECT_DOUBLE_EQ(frame.baseline.x, 18.0 / 34);  // the advance: right edge 9 less left -9
}
