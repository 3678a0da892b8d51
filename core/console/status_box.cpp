/*
 * Status texts pass through draw_status_text, which wipes the box and then picks the font writer,
 * the BIOS writer or neither. The show functions stand in front of it and use error_standing in
 * the console's record to keep an error from being overwritten.
 */
#include "core/console/status_box.h"

#include <algorithm>
#include <string>

#include "core/console/bios_text.h"
#include "core/console/console.h"
#include "core/files/paths.h"
#include "platform/bitmap_fonts.h"
#include "platform/graphics.h"
#include "platform/video.h"

namespace {

constexpr int STATUS_BOX_COLOUR = 7;  // with the colour interface; else 0
constexpr int STATUS_TEXT_COLOUR = 12;
constexpr int MAX_STATUS_COLUMNS = 80;

void write_status_in_bios_text(const Console& console, const StatusLine& status,
                               std::string_view text) {
  // Guards the divisions below against a zero width.
  int cell_width = status.cell_width > 0 ? status.cell_width : 8;
  const PixelBox& box = status.box;
  // Rounded up so that no cell starts left of the box: x1 = 10 and x2 = 100 with 8-pixel cells
  // give first column 2 and 12 - 2 = 10 cells, pixels 16 to 95. A box narrower than a cell can
  // give a negative count, which the clamp turns into no text.
  int first_column = (box.x1 + cell_width - 1) / cell_width;
  int whole_cells = std::clamp(box.x2 / cell_width - first_column, 0, MAX_STATUS_COLUMNS);
  write_bios_string(console, first_column, status.bios_row,
                    text.substr(0, std::min<size_t>(text.size(), whole_cells)),
                    status.bios_attribute);
  set_bios_cursor(0, 0);
}

void write_status_in_font(const Console& console, const StatusLine& status, std::string_view text) {
  MouseHidden hidden{console};
  const PixelBox& box = status.box;
  set_colour(STATUS_TEXT_COLOUR);
  set_clip_region(box.x1, box.y1, box.x2, box.y2);
  move_to(box.x1 + 1, box.y1);
  draw_font_text(text);
  VideoConfig config = video_config();
  // Clipping goes back to the whole screen, not to the region the caller had.
  set_clip_region(0, 0, config.width - 1, config.height - 1);
}

}  // namespace

bool register_status_font(std::string_view home_directory) {
  if (register_fonts(build_file_path("*", home_directory, "FON")) <= 0) return false;
  return set_font(STATUS_FONT_OPTIONS) == 0;
}

void draw_status_text(const Console& console, const StatusLine& status, std::string_view text) {
  // A box given the wrong way round (a damaged request) is empty; filled as its corners would
  // read the other way, it could wipe the whole screen.
  if (status.box.x2 < status.box.x1 || status.box.y2 < status.box.y1) return;
  int saved_colour = current_colour();
  {
    // This scope ends before the text is written, as both writers hide the cursor themselves.
    MouseHidden hidden{console};
    set_fill_mask(std::nullopt);
    set_colour(status.colour_ui ? STATUS_BOX_COLOUR : 0);
    draw_rectangle(SHAPE_FILL, status.box.x1, status.box.y1, status.box.x2, status.box.y2);
  }
  if (!text.empty()) {
    // With the colour interface but neither font nor fallback, the box is just left cleared.
    if (status.colour_ui && status.status_font) {
      write_status_in_font(console, status, text);
    } else if (!status.colour_ui || status.bios_fallback) {
      write_status_in_bios_text(console, status, text);
    }
  }
  set_colour(saved_colour);
}

void show_status_message(Console& console, std::string_view text) {
  if (console.status.error_standing || console.status.full_screen) return;
  draw_status_text(console, console.status, text);
}

void show_status_error(Console& console, std::string_view text) {
  // Must come before the flag is set, or the message would suppress itself. An error arriving
  // while another stands is not drawn.
  show_status_message(console, text);
  console.status.error_standing = true;
}

void report_insufficient_memory(Console& console) {
  show_status_error(console, "Insufficient memory");
}
