// Bitmap fonts: the .FON files of a directory, chosen by an option string, and text drawn with
// them at the current graphics position.
//
// An option string is a run of options: t'name' (the face), hN (height in pixels), wN (width),
// b (best fit: the nearest size when no font has exactly these), f (fixed pitch only), p
// (proportional only), nN (the Nth font registered), r (raster; all fonts are); blanks are
// passed over and anything else makes the string invalid. Without b, the first font of the face
// whose height and width equal those asked is taken. With b, the nearest of the face by
// 2 x |height difference| + |width difference|, and when the face has no font at all, the
// nearest of any face. "t'helv'h12w10b" is the status font. Heights are cell heights.
#pragma once

#include <string>
#include <string_view>

// Registers every font file matching a DOS path pattern such as "C:\DIR\*.FON" (layout in
// font_file.h); damaged files are passed over. Returns the number of fonts of the pattern now
// registered, or a negative number when none could be.
int register_fonts(std::string_view dos_pattern);
void unregister_fonts();

// 0 when a registered font fits the options, -1 otherwise (the font in use stays).
int set_font(std::string_view options);

// Draws the text in the current colour with the current font, its top left at the current
// graphics position, which then moves to the end of the text. Only the glyphs' pixels are
// written, clipped to the clip region; characters the font lacks take no room.
void draw_font_text(std::string_view text);

// Width in pixels of the text in the current font; 0 with no font set.
int font_text_width(std::string_view text);
int font_height();
