// The video BIOS: text written by character cells in any mode, and the text cursor.
#pragma once

// Moves the cursor of page 0.
void bios_set_cursor(int column, int row);

// Writes the character (code page 437) at the cursor, count times along the row (cut at its end),
// without moving the cursor. The low nibble of the attribute is the colour; in graphics modes the
// cell's other pixels become 0, or, with an attribute of 128 or more, the glyph is combined with
// the screen by exclusive or and the rest stays. In text modes the high nibble is the
// background. The clip region does not apply.
void bios_write_char(unsigned char character, int attribute, int count);

// Writes a string at the cursor, moving it, as teletype output does (standard output in a text
// mode is the same thing): CR goes to column 0, LF to the start of the next line (as the C
// library's text output writes it), BS one column back; at the end of the last row the text
// scrolls up. Characters go in attribute 7 in text modes, colour 15 in graphics modes.
void bios_write_string(const char* text);

// Text cell size in pixels of the current mode.
int bios_cell_width();
int bios_cell_height();
