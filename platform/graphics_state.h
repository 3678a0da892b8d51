// Inside the graphics half of the platform layer: the modes as data, the drawing state of this
// program, and what video, graphics, BIOS text and bitmap fonts share. Not for the programs.
//
// The screen (pixels, palette, mode) lives in shared memory and outlives a program; the drawing
// state (colour, line style, write mode, fill mask, clip region, position) belongs to the program,
// as the graphics library's did: a new program starts with the defaults over the screen it finds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/graphics.h"
#include "platform/screen_memory.h"

// What a mode number means. Text modes are shown as pixels too, so that the window can show
// them: 640 x 400 in cells of 8 x 16.
struct ModeInfo {
  int mode;
  int width;  // pixels
  int height;
  int colours;
  int text_columns;
  int text_rows;
  int cell_width;  // BIOS text cell, pixels
  int cell_height;
  bool text;
};

// Null for a mode that does not exist.
const ModeInfo* find_mode(int mode);
// The mode the screen is in; never null (a screen in an unknown mode counts as mode 18).
const ModeInfo& current_mode_info(const ScreenMemory& screen);

// Inclusive pixel rectangle; empty when x1 > x2 or y1 > y2.
struct PixelRect {
  int x1, y1, x2, y2;
};

struct GraphicsState {
  ScreenMemory* screen = nullptr;
  int width = 0;  // pixels of the mode, checked against the block's size
  int height = 0;
  bool text_mode = false;   // the graphics calls draw nothing in a text mode
  int colour_number = 15;   // as the program set it
  uint8_t colour = 15;      // the pixel value it gives: 0 or 1 in 2-colour modes
  uint8_t pixel_mask = 15;  // every pixel value fits in it: 1 or 15
  uint16_t line_style = 0xFFFF;
  int write_mode = WRITE_REPLACE;
  bool fill_masked = false;
  std::array<uint8_t, 8> fill_mask{};
  PixelRect clip{0, 0, -1, -1};
  PixelPoint position{0, 0};
  // Where the chain of line_to calls began, so that a closed figure drawn in exclusive-or does
  // not flip its first point twice; -1 segments when the last call was not a line_to.
  PixelPoint chain_start{0, 0};
  int chain_segments = 0;
};

// The state of this program, made on first use for the screen as it is.
GraphicsState& graphics_state();
// Back to the defaults of the screen's current mode (a mode change, or a new program).
void reset_graphics_state(GraphicsState& state, ScreenMemory& screen);

// The pixel value a colour number gives in the current mode.
uint8_t pixel_value(const GraphicsState& state, int colour);

// Tells the window that the screen changed. Once a call, never once a pixel.
inline void bump_frame(ScreenMemory& screen) {
  screen.frame.store(screen.frame.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

// Records text just drawn in the rectangle (inclusive pixels) for the test driver. With merge,
// text that continues the newest run on its row (it starts one pixel right of the run's end, on
// the same rows) is appended to it.
void record_text_run(ScreenMemory& screen, PixelRect rect, std::string_view text, bool merge);

// The standard palette of a mode: the 16 EGA colours, or black and white for 2 colours.
std::array<uint32_t, 16> standard_palette(const ModeInfo& mode);
