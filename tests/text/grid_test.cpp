// The text grid's stored form, its lines as marked-up strings, and legends.
#include <gtest/gtest.h>

#include <string>

#include "core/text/text_block.h"
#include "core/text/text_grid.h"

using namespace std::string_literals;

namespace {

// Checks the text grid from single cells up to whole legends. A TextGrid goes through
// encode_text_grid and decode_text_grid, and build_text_line_string turns one of its lines into
// the marked-up string that is drawn. Legends are built into the same grid by
// build_legend_text_grid, so their tests decode the packed form and compare line strings again.
// Both the stored form and the line strings hold colours plus one, and a curve number of 0 puts a
// real zero byte in the data, so lengths must come from counts and not from a terminator.
void put_text(TextGrid& grid, int line, int column, std::string_view text, int colour = 15) {
  for (char c : text) {
    // The step through uint8_t keeps bytes above 127 positive; a signed char would widen to a
    // negative character code.
    grid.cells[line][column++] = {static_cast<int16_t>(static_cast<uint8_t>(c)),
                                  static_cast<int16_t>(colour)};
  }
}

GraphPart graph_with_legends(int16_t type, const std::vector<std::string>& descriptions) {
  GraphPart graph;
  graph.header.graph_type = type;
  graph.header.legend_style = 0x0A0C;  // colour 12
  graph.header.legend_box = 0x0302;    // double border on colour 3
  for (const std::string& d : descriptions) {
    CurveRecord curve;
    // An empty description is still added as a curve, so later curves keep their index.
    curve.legend_text = d;
    graph.curves.push_back(curve);
  }
  return graph;
}

}  // namespace

TEST(TextGridCoding, TheLastCellOfTheLastLine) {
  TextGrid grid;
  grid.cells[9][79] = {'x', 4};
  grid.justify[9] = TEXT_JUSTIFY_RIGHT;
  PackedText packed = encode_text_grid(grid);
  // Ten lines follow. The nine empty ones take a single 0 byte each, with no justification; the
  // last has 0x50, or 80, cells and justification 2, right. The s suffix matters in these
  // literals, since a plain C string would end at the first zero byte.
  std::string expected = "\x0a"s + std::string(9, '\0') + "\x50\x02"s;
  // Each empty cell is character 0 with colour 15 stored as 0x10, so 79 such pairs precede the x,
  // whose colour 4 is stored as 5.
  for (int k = 0; k < 79; ++k) expected += "\x00\x10"s;  // empty cells inside the line
  expected += "x\x05"s;
  EXPECT_EQ(packed.bytes, expected);
}

TEST(TextGridCoding, RoundTripKeepsCellsUpToEachLinesEnd) {
  TextGrid grid;
  put_text(grid, 0, 0, "Title", 12);
  put_text(grid, 2, 3, "a b", 0);  // colour 0 is stored as 1, never as a zero byte
  grid.justify[0] = TEXT_JUSTIFY_LEFT;
  grid.justify[1] = TEXT_JUSTIFY_RIGHT;  // an empty line's justification is not stored
  grid.justify[2] = TEXT_JUSTIFY_RIGHT;
  TextGrid back = decode_text_grid(encode_text_grid(grid));
  for (int line = 0; line < TEXT_GRID_LINES; ++line) {
    for (int k = 0; k < TEXT_GRID_COLUMNS; ++k) {
      EXPECT_EQ(back.cells[line][k].character, grid.cells[line][k].character);
      EXPECT_EQ(back.cells[line][k].colour, grid.cells[line][k].character == 0
                                                ? TEXT_CELL_DEFAULT_COLOUR
                                                : grid.cells[line][k].colour);
    }
  }
  EXPECT_EQ(back.justify[0], TEXT_JUSTIFY_LEFT);
  EXPECT_EQ(back.justify[1], TEXT_JUSTIFY_CENTRE);
  EXPECT_EQ(back.justify[2], TEXT_JUSTIFY_RIGHT);
  // An empty grid is stored as its line count alone, a single 0.
  EXPECT_EQ(encode_text_grid(TextGrid{}).bytes, "\0"s);
}

TEST(TextGridCoding, StrangeStoredTextsStayInsideTheGrid) {
  struct Case {
    const char* what;
    std::string bytes;
    int line;
    int column;
    int character;
    int colour;
    int justify;
  };
  // One line claiming 255 cells. The 80th pair fills column 79 with colour 3 - 1 = 2, and the
  // pairs after it must be dropped.
  std::string long_line = "\x01\xff\x01"s;
  for (int k = 0; k < 255; ++k) long_line += "y\x03"s;
  std::string many_lines = "\xff"s;
  for (int i = 0; i < 255; ++i) many_lines += "\x01\x01z\x02"s;
  const Case cases[] = {
      {"justification 5 reads as right", "\x01\x01\x05q\x02"s, 0, 0, 'q', 1, TEXT_JUSTIFY_RIGHT},
      {"a colour byte of 0", "\x01\x01\x00q\x00"s, 0, 0, 'q', TEXT_CELL_DEFAULT_COLOUR, 0},
      {"cut inside a pair", "\x02\x01\x00q\x02\x02\x01w"s, 1, 0, 0, TEXT_CELL_DEFAULT_COLOUR, 1},
      {"255 cells on a line", long_line, 0, 79, 'y', 2, 1},
      {"255 lines", many_lines, 9, 0, 'z', 1, 1},
      {"nothing at all", ""s, 0, 0, 0, TEXT_CELL_DEFAULT_COLOUR, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextGrid grid = decode_text_grid(PackedText{c.bytes});
    EXPECT_EQ(grid.cells[c.line][c.column].character, c.character);
    EXPECT_EQ(grid.cells[c.line][c.column].colour, c.colour);
    EXPECT_EQ(grid.justify[c.line], c.justify);
  }
}

TEST(TextLineString, ColourCodesBlanksAndSamples) {
  TextGrid grid;
  put_text(grid, 0, 0, "abc", 1);
  grid.cells[0][1].colour = 2;
  grid.cells[0][3] = {0, 1};  // an empty cell inside the line
  put_text(grid, 0, 4, "d", 1);
  TextLineString line = build_text_line_string(grid, 0);
  EXPECT_EQ(line.cell_count, 5);
  // A colour code is 1B 01 and the colour plus one, written where the colour changes. The empty
  // cell becomes a space, and as it shares colour 1 with c and d no code comes between them. The
  // literals are split because a hex escape takes in any hex digits after it: "\x02a" would be the
  // single byte 2A.
  EXPECT_EQ(line.text,
            "\x1b\x01\x02"
            "a\x1b\x01\x03"
            "b\x1b\x01\x02"
            "c d");

  // A sample of curve 0 keeps its zero byte; the cells after it start a new colour run.
  grid.cells[1][0].character = 27;
  grid.cells[1][1].character = 2;
  grid.cells[1][2].character = 0;
  put_text(grid, 1, 3, "Sine", 12);
  line = build_text_line_string(grid, 1);
  // The three sample cells are copied as they are, with no colour code before them. The code that
  // follows carries colour 12 as 0x0d.
  EXPECT_EQ(line.text, "\x1b\x02\x00\x1b\x01\x0dSine"s);

  // An escape in the last column has no room for its arguments; nothing is read past the line.
  grid.cells[2][79].character = 27;
  line = build_text_line_string(grid, 2);
  EXPECT_EQ(line.cell_count, 80);
  // The 79 blanks get a colour code for the default colour, 15 + 1 = 0x10. The lone escape still
  // counts as a cell, which makes 80.
  EXPECT_EQ(line.text, "\x1b\x01\x10"s + std::string(79, ' ') + "\x1b"s);

  EXPECT_EQ(build_text_line_string(grid, 3).cell_count, 0);
  EXPECT_TRUE(build_text_line_string(grid, 3).text.empty());
}

TEST(StringDeleteChars, RemovesTheCharactersBeforeThePosition) {
  std::string slices = "1,3,5-7";
  // The two characters before position 2 are "1,", and the result is the length that remains, 5.
  EXPECT_EQ(string_delete_chars(slices, 2, 2), 5u);
  EXPECT_EQ(slices, "3,5-7");
  std::string short_text = "ab";
  string_delete_chars(short_text, 9, 5);  // more than there is
  EXPECT_EQ(short_text, "");
}

TEST(LegendText, OneLinePerDescribedCurveWithItsSample) {
  LegendText legend = build_legend_text_grid(graph_with_legends(GRAPH_XY, {"", "Cosine", "Sine"}));
  ASSERT_EQ(legend.line_count, 2);
  EXPECT_EQ(legend.grid.justify[0], TEXT_JUSTIFY_LEFT);
  EXPECT_EQ(legend.grid.cells[0][0].character, 27);
  EXPECT_EQ(legend.grid.cells[0][1].character, ESC_LINE_SAMPLE);
  // Cells 0 to 2 hold the escape, the sample code and the curve number, so the description starts
  // in column 3.
  EXPECT_EQ(legend.grid.cells[0][2].character, 1);  // the first curve has no description
  EXPECT_EQ(legend.grid.cells[0][3].character, 'C');
  EXPECT_EQ(legend.grid.cells[0][3].colour, 12);
  EXPECT_EQ(legend.grid.cells[1][2].character, 2);
  EXPECT_EQ(legend.box.box_style, 0x0302);
  EXPECT_EQ(legend.box.border_colour, 12);
  // The stored form decodes to the same lines.
  TextGrid back = decode_text_grid(legend.packed);
  // Comparing line strings checks characters, colours and sample bytes at once.
  EXPECT_EQ(build_text_line_string(back, 1).text, build_text_line_string(legend.grid, 1).text);
}

TEST(LegendText, TheFirstCurvesLineSurvivesItsZeroByte) {
  LegendText legend = build_legend_text_grid(graph_with_legends(GRAPH_BAR, {"North", "South"}));
  ASSERT_EQ(legend.line_count, 2);
  TextGrid back = decode_text_grid(legend.packed);
  TextLineString first = build_text_line_string(back, 0);
  // Bar graphs use sample code 3, a fill, where the XY graph's line sample uses 2. Curve 0's
  // number must survive packing as a zero character inside the line.
  EXPECT_EQ(first.text, "\x1b\x03\x00\x1b\x01\x0dNorth"s);
}

TEST(LegendText, AtMostTenLinesAndNoneForAPie) {
  std::vector<std::string> twelve;
  twelve.reserve(12);
  for (int i = 0; i < 12; ++i) twelve.push_back("curve " + std::to_string(i));
  LegendText legend = build_legend_text_grid(graph_with_legends(GRAPH_XY, twelve));
  EXPECT_EQ(legend.line_count, 10);
  EXPECT_EQ(legend.grid.cells[9][2].character, 9);
  EXPECT_EQ(build_legend_text_grid(graph_with_legends(GRAPH_PIE, twelve)).line_count, 0);

  // A description longer than the line is cut at the grid's edge.
  LegendText wide = build_legend_text_grid(graph_with_legends(GRAPH_XY, {std::string(100, 'w')}));
  // Three sample cells leave room for 77 of the 100 letters.
  EXPECT_EQ(line_cell_count(wide.grid, 0), 80);
}

TEST(LegendSample, PatternsCycleBySixAndCurvesStayInsideTheGraph) {
  EXPECT_EQ(legend_fill_pattern(LEGEND_FILL_PATTERN_MODE, 0), 1);
  EXPECT_EQ(legend_fill_pattern(LEGEND_FILL_PATTERN_MODE, 5), 6);
  // The pattern is the curve number modulo 6, plus 1, so curve 6 starts again at 1.
  EXPECT_EQ(legend_fill_pattern(LEGEND_FILL_PATTERN_MODE, 6), 1);
  EXPECT_EQ(legend_fill_pattern(LEGEND_FILL_SOLID_MODE, 3), SOLID_FILL_PATTERN);
  EXPECT_EQ(legend_fill_pattern(0, 3), 0);

  GraphPart graph = graph_with_legends(GRAPH_XY, {"a", "b"});
  // The result points into the graph's own curve list, so it is valid only while that list is
  // unchanged.
  EXPECT_EQ(legend_sample_curve(graph, 1), &graph.curves[1]);
  EXPECT_EQ(legend_sample_curve(graph, 2), nullptr);
  EXPECT_EQ(legend_sample_curve(graph, -1), nullptr);

  // The box is 0.4 wide and runs from y 2 to 3. The line lies at mid height, 2.5, and spans 2.5
  // box widths, 1.0 + 2.5 * 0.4 = 2.0, with the symbol at its middle, 1.5.
  LineSampleGeometry line = line_sample_geometry({1.0, 2.0, 1.4, 3.0});
  EXPECT_DOUBLE_EQ(line.from.y, 2.5);
  EXPECT_DOUBLE_EQ(line.to.x, 2.0);
  EXPECT_DOUBLE_EQ(line.symbol.x, 1.5);
}
