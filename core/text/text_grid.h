// The text grid: a block of text as it is edited and laid out, 10 lines of 80 coloured cells
// with a justification per line, and its stored form (PackedText, core/display).
//
// A line becomes one marked-up string for the stroke-text interpreter: ESC 1 codes carry the
// cell colours, and three cells ESC, 2 or 3, curve number stand for a legend sample. The curve
// number may be 0, so these strings carry their length and may hold zero bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/display/display_records.h"
#include "core/text/markup_codes.h"

inline constexpr int TEXT_GRID_LINES = 10;
inline constexpr int TEXT_GRID_COLUMNS = 80;
inline constexpr int TEXT_CELL_DEFAULT_COLOUR = 15;

// The justification of one line of a text block.
enum TextJustify : int16_t {
  TEXT_JUSTIFY_CENTRE = 0,
  TEXT_JUSTIFY_LEFT = 1,
  TEXT_JUSTIFY_RIGHT = 2,
};

struct TextGridCell {
  int16_t character = 0;                      // 0..255; 0 is an empty cell
  int16_t colour = TEXT_CELL_DEFAULT_COLOUR;  // display colour
};

struct TextGrid {
  std::array<std::array<TextGridCell, TEXT_GRID_COLUMNS>, TEXT_GRID_LINES> cells{};
  std::array<int16_t, TEXT_GRID_LINES> justify{};  // TextJustify, all centre
};

// A cleared grid with every line justified as given (legends are left-justified).
TextGrid cleared_text_grid(TextJustify justify = TEXT_JUSTIFY_CENTRE);

// The number of cells of a line up to its last non-empty one; 0 for an empty line.
int line_cell_count(const TextGrid& grid, int line);
// The number of lines up to the last one with a non-empty cell.
int grid_line_count(const TextGrid& grid);

// From the stored form. Lines beyond 10 and cells beyond 80 are read over, a justification
// byte is signed and one above 2 reads as 2, a colour byte of 0 (never written) reads as the
// default colour, and a text cut short keeps what it held.
TextGrid decode_text_grid(const PackedText& packed);

// To the stored form; empty cells inside a line are written as character 0.
PackedText encode_text_grid(const TextGrid& grid);

// One grid line as a marked-up string: ESC 1 (colour + 1) before the first character and
// wherever the colour changes, sample cells copied as they stand, empty cells as blanks, trailing
// empty cells left out.
struct TextLineString {
  std::string text;
  int cell_count = 0;  // 0 for an empty line
};
TextLineString build_text_line_string(const TextGrid& grid, int line);

// Removes the `count` characters before `position` (those that exist); returns the new length.
// The pie chart's slice-list parser uses it.
size_t string_delete_chars(std::string& text, size_t position, size_t count);
