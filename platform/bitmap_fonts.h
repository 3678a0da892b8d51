// Bitmap fonts: the .FON files of a directory, chosen by an option string, and text drawn with
// them at the current graphics position.
//
// An option string is a run of options: t'name' (the face), hN (height in pixels), wN (width),
// b (best fit: the nearest size when no font has exactly these), f (fixed pitch only), p
// (proportional only). "t'helv'h12w10b" is the status font.
#pragma once

#include <string>
#include <string_view>

// Registers every font file matching a DOS path pattern such as "C:\DIR\*.FON". Returns the
// number of fonts registered, or a negative number when none could be.
int register_fonts(std::string_view dos_pattern);
void unregister_fonts();

// 0 when a registered font fits the options, -1 otherwise (the font in use stays).
int set_font(std::string_view options);

// Draws the text in the current colour with the current font, its top left at the current
// graphics position, which then moves to the end of the text.
void draw_font_text(std::string_view text);

// Width in pixels of the text in the current font; 0 with no font set.
int font_text_width(std::string_view text);
int font_height();
