// The text grid, its stored form and its lines as marked-up strings.
#include "core/text/text_grid.h"

#include <algorithm>

TextGrid cleared_text_grid(TextJustify justify) {
  TextGrid grid;
  grid.justify.fill(justify);
  return grid;
}

// Scans back from column 80, so empty cells between characters still count: "A", empty, "B" gives
// 3. The line index must be 0 to 9; it is not checked here.
int line_cell_count(const TextGrid& grid, int line) {
  const auto& cells = grid.cells[static_cast<size_t>(line)];
  for (int k = TEXT_GRID_COLUMNS; k > 0; --k) {
    if (cells[static_cast<size_t>(k - 1)].character != 0) return k;
  }
  return 0;
}

int grid_line_count(const TextGrid& grid) {
  for (int line = TEXT_GRID_LINES; line > 0; --line) {
    if (line_cell_count(grid, line - 1) != 0) return line;
  }
  return 0;
}

// Walks the bytes once through next(), which fails at the end of the string. A failed read returns
// the grid as filled so far, so an empty string gives a cleared grid.
TextGrid decode_text_grid(const PackedText& packed) {
  TextGrid grid;
  const std::string& bytes = packed.bytes;
  size_t at = 0;
  auto next = [&](uint8_t& byte) {
    if (at >= bytes.size()) return false;
    byte = static_cast<uint8_t>(bytes[at++]);
    return true;
  };
  uint8_t line_count = 0;
  if (!next(line_count)) return grid;
  for (int line = 0; line < line_count; ++line) {
    uint8_t cell_count = 0;
    if (!next(cell_count)) return grid;
    // An empty line is stored as its zero count alone, without a justification byte, so nothing
    // more may be read for it.
    if (cell_count == 0) continue;
    uint8_t justify = 0;
    if (!next(justify)) return grid;
    bool in_grid = line < TEXT_GRID_LINES;
    if (in_grid) {
      // The cast keeps the sign and the minimum caps only the top: byte 7 becomes 2, byte 255
      // becomes -1.
      grid.justify[static_cast<size_t>(line)] =
          std::min<int16_t>(static_cast<int8_t>(justify), TEXT_JUSTIFY_RIGHT);
    }
    for (int k = 0; k < cell_count; ++k) {
      uint8_t character = 0;
      uint8_t colour = 0;
      if (!next(character) || !next(colour)) return grid;
      // The two bytes are consumed before this test, so that an overlong line leaves the next one
      // starting at its own count byte.
      if (!in_grid || k >= TEXT_GRID_COLUMNS) continue;
      TextGridCell& cell = grid.cells[static_cast<size_t>(line)][static_cast<size_t>(k)];
      cell.character = character;
      cell.colour = colour == 0 ? TEXT_CELL_DEFAULT_COLOUR : static_cast<int16_t>(colour - 1);
    }
  }
  return grid;
}

// Trailing empty lines and cells are dropped, so the counts stay within 10 and 80 and fit their
// bytes. Colour 15 is written as 16, which decode_text_grid turns back into 15.
PackedText encode_text_grid(const TextGrid& grid) {
  PackedText packed;
  std::string& out = packed.bytes;
  out.clear();
  int line_count = grid_line_count(grid);
  out.push_back(static_cast<char>(line_count));
  for (int line = 0; line < line_count; ++line) {
    int cell_count = line_cell_count(grid, line);
    out.push_back(static_cast<char>(cell_count));
    if (cell_count == 0) continue;
    out.push_back(static_cast<char>(grid.justify[static_cast<size_t>(line)]));
    for (int k = 0; k < cell_count; ++k) {
      const TextGridCell& cell = grid.cells[static_cast<size_t>(line)][static_cast<size_t>(k)];
      out.push_back(static_cast<char>(cell.character));
      out.push_back(static_cast<char>(cell.colour + 1));
    }
  }
  return packed;
}

TextLineString build_text_line_string(const TextGrid& grid, int line) {
  TextLineString result;
  result.cell_count = line_cell_count(grid, line);
  const auto& cells = grid.cells[static_cast<size_t>(line)];
  std::string& out = result.text;
  // Until this is set, last_colour means nothing; without it a line starting in colour 0 would get
  // no colour code.
  bool colour_emitted = false;
  int last_colour = 0;
  for (int k = 0; k < result.cell_count; ++k) {
    const TextGridCell& cell = cells[static_cast<size_t>(k)];
    if (cell.character == MARKUP_ESC) {
      // A sample's two argument cells travel with it; near the line's end only those that exist,
      // which leaves the escape without its argument and ends the string there.
      out.push_back(static_cast<char>(MARKUP_ESC));
      // The bound is the grid's width, not cell_count: a sample of curve 0 at the end of a line
      // has a zero last cell that line_cell_count leaves out, yet the interpreter needs that byte.
      for (int a = k + 1; a <= k + 2 && a < TEXT_GRID_COLUMNS; ++a) {
        out.push_back(static_cast<char>(cells[static_cast<size_t>(a)].character));
      }
      // With the loop's own step this passes all three cells. The running colour stays valid,
      // since a sample does not change the interpreter's colour.
      k += 2;
      continue;
    }
    if (!colour_emitted || cell.colour != last_colour) {
      out.push_back(static_cast<char>(MARKUP_ESC));
      out.push_back(static_cast<char>(ESC_COLOUR));
      out.push_back(static_cast<char>(cell.colour + 1));
      last_colour = cell.colour;
      colour_emitted = true;
    }
    out.push_back(static_cast<char>(cell.character == 0 ? ' ' : cell.character));
  }
  return result;
}

// Deletes backwards from position: "abcdef" with position 4 and count 2 becomes "abef" and returns
// 4. With position 1 and count 3 just the "a" goes.
size_t string_delete_chars(std::string& text, size_t position, size_t count) {
  position = std::min(position, text.size());
  count = std::min(count, position);
  text.erase(position - count, count);
  return text.size();
}
