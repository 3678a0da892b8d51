/*
 * Builds stroke fonts for the text tests and turns what they draw back into data that can be
 * checked. Synthetic glyphs are serialised to font file bytes and run through the real parser,
 * while built fonts are read from disk and parsed the same way. On the drawing side, open_capture
 * must come first; text drawn through a capture_context then lands in a temporary plot file, which
 * captured_records decodes and drawn_bars reduces to strokes.
 */
#include "text_fixtures.h"

#include <gtest/gtest.h>

#include "platform/dos_files.h"

namespace {

// Low byte first, in two's complement: 300 becomes 2C 01 and -1 becomes FF FF.
void put_word(std::string& out, int value) {
  auto word = static_cast<uint16_t>(static_cast<int16_t>(value));
  out.push_back(static_cast<char>(word & 0xFF));
  out.push_back(static_cast<char>(word >> 8));
}

}  // namespace

std::string font_bytes(int cell_units, int descent_units, const std::vector<TestGlyph>& glyphs) {
  std::string out;
  put_word(out, static_cast<int>(glyphs.size()));
  put_word(out, cell_units);
  put_word(out, descent_units);
  for (const TestGlyph& g : glyphs) {
    put_word(out, g.code);
    out.push_back(static_cast<char>(g.bearing));
    out.push_back(static_cast<char>(g.advance));
    // This is the one length stored for three arrays, so ops, xs and ys must be equally long.
    put_word(out, static_cast<int>(g.ops.size()));
    out.append(g.ops.begin(), g.ops.end());
    out.append(g.xs.begin(), g.xs.end());
    out.append(g.ys.begin(), g.ys.end());
  }
  return out;
}

TestGlyph bar_glyph(int code, int advance, int cell_units) {
  // Glyph y grows downward from the top line, so the pen moves to y = cell_units, the baseline,
  // and draws up to 0.
  return {code,      0,
          advance,   {GLYPH_MOVE, GLYPH_LINE, GLYPH_STROKE},
          {0, 0, 0}, {static_cast<uint8_t>(cell_units), 0, 0}};
}

StrokeText test_font() {
  std::vector<TestGlyph> glyphs;
  glyphs.push_back({' ', 0, 9, {}, {}, {}});
  for (int code = 33; code < 127; ++code) {
    int advance = code == 'B' ? 4 : code == 't' ? 5 : 6;
    glyphs.push_back(bar_glyph(code, advance, TEST_CELL));
  }
  glyphs.push_back(bar_glyph(225, 8, TEST_CELL));
  StrokeText text;
  EXPECT_EQ(parse_stroke_font(font_bytes(TEST_CELL, 3, glyphs), text.font), FONT_PARSED);
  text.font.current_font = FONT_SIMPLEX;
  text.text_height = 1.0;
  return text;
}

std::string built_font_path(int font) {
  return std::string("Z:") + STROKE_FONT_DIR + "/" + STROKE_FONT_NAMES[font] + ".FNT";
}

StrokeText built_font(int font) {
  StrokeText text;
  auto bytes = dos_read_file(built_font_path(font));
  EXPECT_TRUE(bytes.has_value()) << built_font_path(font);
  // EXPECT_TRUE records a failure but carries on, so this check keeps a missing file from being
  // dereferenced.
  if (bytes) {
    EXPECT_EQ(parse_stroke_font(*bytes, text.font), FONT_PARSED);
  }
  text.font.current_font = font;
  return text;
}

void open_capture(PlotCapture& capture) {
  capture.pixels.assign(640 * 480, 0);
  Surface surface;
  // The surface borrows this buffer, so pixels must not be resized while the drawing is in use.
  surface.pixels = capture.pixels.data();
  surface.stride = 640;
  surface.width = 640;
  surface.height = 480;
  ScreenMapping mapping = make_screen_mapping({0, 0, 639, 479}, ZoomState{}, 1.0);
  capture.drawing = make_drawing(mapping, surface, DrawServices{});
  // ASSERT_TRUE returns from the function on failure, which is why it returns void.
  ASSERT_TRUE(plot_open_file(capture.drawing, DosFile(std::tmpfile()), "TEXT.PLT"));
  capture.projection = Projection{};
  capture.projection.origin_x = 5000;
  capture.projection.origin_y = 20000;
  capture.projection.size_x = capture.projection.size_y = capture.projection.size_z = 1000;
}

std::vector<PlotRecord> captured_records(PlotCapture& capture) {
  PlotFile& plot = capture.drawing.plot;
  EXPECT_TRUE(plot_file_flush(plot));
  std::FILE* file = plot.file.get();
  std::rewind(file);
  std::vector<uint8_t> bytes;
  for (int c; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  // Back to the end, so that later drawing appends and another call returns the earlier records
  // too.
  std::fseek(file, 0, SEEK_END);

  std::vector<PlotRecord> records;
  for (size_t at = 0; at < bytes.size();) {
    PlotRecord record{bytes[at++], {}};
    int count = 0;
    switch (record.opcode) {
      case PLOT_MOVETO:
      case PLOT_LINETO:
        count = 2;
        break;
      case PLOT_DISC:
        count = 3;
        break;
      case PLOT_LINE_WIDTH:
      case PLOT_LINE_JOIN:
      case PLOT_LINE_CAP:
      case PLOT_DASH:
      case PLOT_COLOUR:
        count = 1;
        break;
      default:
        break;
    }
    for (int i = 0; i < count && at + 1 < bytes.size(); ++i, at += 2) {
      // Low byte first, then sign-extended: 88 13 gives 5000 and FF FF gives -1.
      record.arguments.push_back(static_cast<int16_t>(bytes[at] | (bytes[at + 1] << 8)));
    }
    records.push_back(record);
  }
  return records;
}

std::vector<DrawnBar> drawn_bars(const std::vector<PlotRecord>& records) {
  std::vector<DrawnBar> bars;
  int colour = -1;
  // Writing i + 1 < size() keeps an empty list from wrapping around; colour stays -1 until a
  // colour record is met.
  for (size_t i = 0; i + 1 < records.size(); ++i) {
    if (records[i].opcode == PLOT_COLOUR) colour = records[i].arguments[0];
    if (records[i].opcode == PLOT_MOVETO && records[i + 1].opcode == PLOT_LINETO) {
      bars.push_back(
          {records[i].arguments[0], records[i].arguments[1], records[i + 1].arguments[1], colour});
    }
  }
  return bars;
}

TextContext capture_context(StrokeText& text, PlotCapture& capture) {
  TextContext context{text};
  // The context points into the capture, which must outlive it.
  context.drawing = &capture.drawing;
  context.projection = capture.projection;
  return context;
}
