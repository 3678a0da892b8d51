// Video modes, the video configuration and the palette.
//
// The five graphics modes and the two text modes are a table. In the 2-colour modes (6, 8, 15)
// a pixel holds 0 or 1: every colour but 0 is stored as 1, so that an image taken with one bit
// plane puts back exactly what was there. Text modes are drawn as pixels (640 x 400, cells of
// 8 x 16) so that the window shows them; the video configuration reports them as text only.
#include "platform/video.h"

#include <cstring>

#include "platform/graphics_state.h"
#include "platform/monitor_link.h"

namespace {

constexpr ModeInfo MODES[] = {
    {MODE_TEXT_COLOUR, 640, 400, 16, 80, 25, 8, 16, true},
    {MODE_CGA, 640, 200, 2, 80, 25, 8, 8, false},
    {MODE_TEXT_MONO, 640, 400, 16, 80, 25, 8, 16, true},
    {MODE_HERCULES, 720, 348, 2, 80, 25, 9, 14, false},
    {MODE_EGA_MONO, 640, 350, 2, 80, 25, 8, 14, false},
    {MODE_EGA, 640, 350, 16, 80, 25, 8, 14, false},
    {MODE_VGA, 640, 480, 16, 80, 30, 8, 16, false},
};

constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return red | green << 8 | blue << 16;
}

// The EGA's 16 colours in 6-bit components.
constexpr std::array<uint32_t, 16> EGA_COLOURS = {
    rgb(0, 0, 0),    rgb(0, 0, 42),   rgb(0, 42, 0),   rgb(0, 42, 42),
    rgb(42, 0, 0),   rgb(42, 0, 42),  rgb(42, 21, 0),  rgb(42, 42, 42),
    rgb(21, 21, 21), rgb(21, 21, 63), rgb(21, 63, 21), rgb(21, 63, 63),
    rgb(63, 21, 21), rgb(63, 21, 63), rgb(63, 63, 21), rgb(63, 63, 63),
};

// The monochrome text mode knows black, normal and bright; bright black (8) shows dim.
constexpr std::array<uint32_t, 16> MONO_TEXT_COLOURS = {
    rgb(0, 0, 0),    rgb(42, 42, 42), rgb(42, 42, 42), rgb(42, 42, 42),
    rgb(42, 42, 42), rgb(42, 42, 42), rgb(42, 42, 42), rgb(42, 42, 42),
    rgb(21, 21, 21), rgb(63, 63, 63), rgb(63, 63, 63), rgb(63, 63, 63),
    rgb(63, 63, 63), rgb(63, 63, 63), rgb(63, 63, 63), rgb(63, 63, 63),
};

constexpr uint32_t PALETTE_COMPONENT_BITS = 0x3F3F3F;

int resolve_mode_number(int mode) {
  if (mode == MODE_DEFAULT) return MODE_TEXT_COLOUR;
  if (mode == MODE_BEST_RESOLUTION) return MODE_VGA;
  return mode;
}

bool has_sixteen_colours(const ScreenMemory& screen) {
  return screen.colours == 16 && !current_mode_info(screen).text;
}

}  // namespace

const ModeInfo* find_mode(int mode) {
  for (const ModeInfo& info : MODES) {
    if (info.mode == mode) return &info;
  }
  return nullptr;
}

const ModeInfo& current_mode_info(const ScreenMemory& screen) {
  const ModeInfo* info = find_mode(screen.mode);
  return info != nullptr ? *info : *find_mode(MODE_VGA);
}

std::array<uint32_t, 16> standard_palette(const ModeInfo& mode) {
  if (mode.mode == MODE_TEXT_MONO) return MONO_TEXT_COLOURS;
  if (mode.colours == 2) {
    std::array<uint32_t, 16> palette;
    palette.fill(EGA_COLOURS[15]);
    palette[0] = EGA_COLOURS[0];
    return palette;
  }
  return EGA_COLOURS;
}

bool is_graphics_mode(int mode) {
  const ModeInfo* info = find_mode(mode);
  return info != nullptr && !info->text;
}

bool set_video_mode(int mode) {
  const ModeInfo* info = find_mode(resolve_mode_number(mode));
  if (info == nullptr) return false;
  // A graphics mode needs somewhere to be seen; without it the screen stays as it was.
  if (!info->text && !ensure_monitor()) return false;

  ScreenMemory& screen = screen_memory();
  screen.mode = info->mode;
  screen.width = info->width;
  screen.height = info->height;
  screen.colours = info->colours;
  screen.text_columns = info->text_columns;
  screen.text_rows = info->text_rows;
  const std::array<uint32_t, 16> palette = standard_palette(*info);
  std::memcpy(screen.palette, palette.data(), sizeof screen.palette);
  std::memset(screen.pixels, 0, sizeof screen.pixels);
  reset_graphics_state(graphics_state(), screen);
  bump_frame(screen);
  return true;
}

VideoConfig video_config() {
  const ScreenMemory& screen = screen_memory();
  const ModeInfo& info = current_mode_info(screen);
  return VideoConfig{
      .mode = info.mode,
      .width = info.text ? 0 : info.width,
      .height = info.text ? 0 : info.height,
      .colours = info.colours,
      .text_columns = info.text_columns,
      .text_rows = info.text_rows,
  };
}

bool remap_palette(int index, uint32_t colour) {
  ScreenMemory& screen = screen_memory();
  if (!has_sixteen_colours(screen) || index < 0 || index > 15) return false;
  screen.palette[index] = colour & PALETTE_COMPONENT_BITS;
  bump_frame(screen);
  return true;
}

// The BIOS takes a colour number of the standard set for the background.
void set_background_colour(int colour) {
  ScreenMemory& screen = screen_memory();
  if (!has_sixteen_colours(screen)) return;
  screen.palette[0] = EGA_COLOURS[colour & 15];
  bump_frame(screen);
}

void set_full_window(bool full) {
  ScreenMemory& screen = screen_memory();
  screen.full_window = full ? 1 : 0;
  bump_frame(screen);
}
