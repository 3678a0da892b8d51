// Drawing on text cells of the graphics screen: the editor's BIOS text writer, filled and
// exclusive-or cells, item highlights, the block text cursor and the double frame of the text
// look. Every routine here hides the mouse cursor while it draws.
#pragma once

#include <string_view>

#include "editor/ui/ui.h"
#include "platform/graphics.h"

// The colour a cell is filled with before a character is written in exclusive-or mode.
void set_text_background(EditorUi& ui, int colour);

// Writes the text into consecutive cells from (column, row). An attribute of 128 or more fills
// each cell with the text background first and combines the glyph by exclusive or. In the text
// look every other attribute is 7 (131 for exclusive-or ones).
void editor_write_bios_string(EditorUi& ui, int column, int row, std::string_view text,
                              int attribute);

// The same with the top-left pixel of the first character at a pixel position, each next one
// `advance` pixels (at most a cell) to the right: text that lines up with boxes that do not
// lie on the cell grid, or that is set closer than the cells to fit a box.
void editor_write_bios_string_at(EditorUi& ui, PixelPoint at, std::string_view text, int attribute,
                                 int advance);

// The six Greek letters that mode 6's BIOS cannot draw, as 8 x 8 patterns; other codes of 128 and
// above draw nothing.
void draw_cga_glyph(EditorUi& ui, int column, int row, unsigned char code, int colour);

// The pixel rectangle of a block of cells.
PixelRect cells_to_pixels(const ScreenLayout& layout, int column1, int row1, int column2, int row2);

void fill_text_cells(EditorUi& ui, int column1, int row1, int column2, int row2);
void xor_fill_rect(EditorUi& ui, const PixelRect& rect, int colour);
// Cells given by two opposite corners in any order; the colour is combined with the popup
// background so that background pixels take the colour.
void xor_fill_cells(EditorUi& ui, int column1, int row1, int column2, int row2, int colour);
void xor_highlight_text(EditorUi& ui, int column, int row, std::string_view text);
// A second call with the same arguments removes what the first drew.
void toggle_item_highlight(EditorUi& ui, int row, int column, std::string_view text);
void toggle_text_cursor(EditorUi& ui, int column, int row);

// An outline in the colour; outside mode 18 a second one inside it doubles the upright edges.
void draw_double_frame(EditorUi& ui, const PixelRect& rect, int colour);

// Fills the cells with the current colour; in the 3-D look a sunken frame goes about them.
void draw_cell_box(EditorUi& ui, int column1, int row1, int column2, int row2);

// Fills a pixel rectangle with a colour and leaves the current colour as it was.
void fill_pixel_rect(const PixelRect& rect, int colour);

// Exclusive-or highlight colour of the toolkit, and the text cursor's (9 ^ 7).
inline constexpr int XOR_HIGHLIGHT_COLOUR = 9;
inline constexpr int TEXT_CURSOR_COLOUR = 14;
