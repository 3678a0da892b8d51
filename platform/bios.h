// The video BIOS: text written by character cells in any mode, and the text cursor.
#pragma once

// Moves the cursor of page 0.
void bios_set_cursor(int column, int row);

// Writes the character (code page 437) at the cursor, count times along the row, without
// moving the cursor. The low nibble of the attribute is the colour; in graphics modes an
// attribute of 128 or more combines the glyph by exclusive or. In text modes the high nibble
// is the background.
void bios_write_char(unsigned char character, int attribute, int count);

// Writes a string at the cursor, moving it, as teletype output does (standard output in a text
// mode is the same thing).
void bios_write_string(const char* text);

// Text cell size in pixels of the current mode.
int bios_cell_width();
int bios_cell_height();
