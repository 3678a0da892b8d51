// Text through the video BIOS: strings written cell by cell in any graphics mode, the cursor, the
// background colour, and the beep.
#pragma once

#include <string_view>

struct Console;

// Writes the text from (column, row) with the attribute, hiding the mouse cursor meanwhile.
// Outside the 16-colour modes a non-zero attribute becomes 7, or 131 from 128 up (exclusive or);
// in mode 6 a character of code 128 or more leaves a gap, since that mode has no glyphs for them.
void write_bios_string(const Console& console, int column, int row, std::string_view text,
                       int attribute);

void set_bios_cursor(int column, int row);
void set_bios_background(int colour);

// The cursor goes home and a BEL goes to standard output.
void beep();
