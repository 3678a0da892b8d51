// Small fonts and a plot-file capture for the text tests.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/draw/drawing.h"
#include "core/text/stroke_font.h"
#include "core/text/text_markup.h"

// One glyph record of a .FNT file.
struct TestGlyph {
  int code;
  int bearing;
  int advance;
  std::vector<uint8_t> ops;
  std::vector<uint8_t> xs;
  std::vector<uint8_t> ys;
};

std::string font_bytes(int cell_units, int descent_units, const std::vector<TestGlyph>& glyphs);

// A glyph that is one upright stroke from the baseline to the top line, at its origin.
TestGlyph bar_glyph(int code, int advance, int cell_units);

// The test font: cell 10, descent 3; every printable character but the blank a bar of advance 6,
// except "B" (4), "t" (5, so a blank advances by half a cell) and the Greek alpha at 225 (8).
// The blank has no strokes and a stored advance of 9, which is never used.
constexpr int TEST_CELL = 10;
StrokeText test_font();

// The real fonts that the build made.
std::string built_font_path(int font);
StrokeText built_font(int font);

// A drawing whose plot file is kept in memory, so that a test can read what was drawn. Object
// units map to 1000 plot units, y up, from (5000, 20000).
struct PlotCapture {
  std::vector<uint8_t> pixels;
  Drawing drawing;
  Projection projection;
};
void open_capture(PlotCapture& capture);

struct PlotRecord {
  int opcode;
  std::vector<int> arguments;
};
std::vector<PlotRecord> captured_records(PlotCapture& capture);

// Each moveto followed by a lineto in the records: one bar glyph as drawn.
struct DrawnBar {
  int x;       // plot units
  int bottom;  // the moveto's y (the baseline; plot y grows downward)
  int top;     // the lineto's y
  int colour;  // the pen colour when it was stroked
};
std::vector<DrawnBar> drawn_bars(const std::vector<PlotRecord>& records);

TextContext capture_context(StrokeText& text, PlotCapture& capture);
