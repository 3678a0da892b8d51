// Video modes, the video configuration and the palette, as the graphics library offers them.
#pragma once

#include <cstdint>

enum VideoModeNumber : int {
  MODE_DEFAULT = -1,          // back to the mode the machine started in (text 3)
  MODE_BEST_RESOLUTION = -3,  // the best graphics mode this screen has: 18
  MODE_TEXT_COLOUR = 3,       // 80 x 25 text
  MODE_CGA = 6,               // 640 x 200, 2 colours
  MODE_TEXT_MONO = 7,
  MODE_HERCULES = 8,   // 720 x 348, 2 colours
  MODE_EGA_MONO = 15,  // 640 x 350, 2 colours
  MODE_EGA = 16,       // 640 x 350, 16 colours
  MODE_VGA = 18,       // 640 x 480, 16 colours
};

struct VideoConfig {
  int mode;
  int width;   // pixels; 0 in a text mode
  int height;  // pixels; 0 in a text mode
  int colours;
  int text_columns;
  int text_rows;
};

// One of the five graphics modes; a text mode or any other number is not.
bool is_graphics_mode(int mode);

// Sets a mode. A graphics mode starts the window on first use; false when the mode does not
// exist or no window can be shown (no display). Clears the screen and resets the palette.
bool set_video_mode(int mode);

VideoConfig video_config();

// A palette entry: red in bits 0-5, green in 8-13, blue in 16-21, each 0..63. False outside a
// 16-colour mode or for an index outside 0..15.
bool remap_palette(int index, uint32_t colour);

// The BIOS background colour (palette entry 0).
void set_background_colour(int colour);

// Asks the window to fill the whole display ("/full") or to be an ordinary window.
void set_full_window(bool full);
