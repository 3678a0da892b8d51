// msgline: writes its command-line words into the message box of the screen the editor left, so
// that a batch file run beside the editor can tell the user something where the editor would.
// It sets no video mode and touches nothing outside the box.
#include <algorithm>
#include <string>

#include "core/console/console.h"
#include "core/console/status_box.h"
#include "core/files/home_directory.h"
#include "core/files/render_request.h"
#include "platform/mouse.h"
#include "platform/screen_memory.h"
#include "platform/video.h"

namespace {

constexpr size_t MAX_MESSAGE_LENGTH = 127;
constexpr int COLOUR_UI_ATTRIBUTE = 135;  // colour 7 by exclusive or on the box's colour 7
constexpr int PLAIN_ATTRIBUTE = 14;

struct CellSize {
  int width;
  int height;
};

CellSize message_tool_cell_size(const VideoConfig& config) {
  int rows = config.mode == MODE_EGA_MONO || config.mode == MODE_EGA ? 25 : config.text_rows;
  int columns = config.text_columns;
  return {columns > 0 ? (config.width + columns - 1) / columns : 8,
          rows > 0 ? (config.height + rows - 1) / rows : 14};
}

std::string joined_words(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text.substr(0, MAX_MESSAGE_LENGTH);
}

// A damaged request may name any box: what is drawn stays on the screen.
PixelBox box_on_screen(PixelBox box, const VideoConfig& config) {
  const int right = std::max(config.width - 1, 0);
  const int bottom = std::max(config.height - 1, 0);
  return {std::clamp(box.x1, 0, right), std::clamp(box.y1, 0, bottom), std::clamp(box.x2, 0, right),
          std::clamp(box.y2, 0, bottom)};
}

}  // namespace

int message_tool_main(int argc, char** argv) {
  if (argc < 2) return 0;
  // The screen of the program that runs here, shared rather than taken over; with none there
  // is no message box to write into.
  if (attach_existing_screen() == nullptr) return 0;
  HomeSearch search = program_home_search();
  search.program_directory.clear();  // only the current directory and PATH
  std::optional<std::string> home = search_home_directory(search);
  if (!home) return 0;
  std::optional<RenderRequest> request =
      read_render_request(RENDER_REQUEST_FILE, MESSAGE_TOOL_READS);
  if (!request) return 0;

  const VideoConfig config = video_config();
  if (config.width == 0) return 0;  // a text screen has no message box
  CellSize cell = message_tool_cell_size(config);
  const PixelBox box = box_on_screen(request->message, config);
  bool colour_ui = request->colour_ui == 1;
  Console console;
  console.mouse_ready = request->mouse_present != 0 && mouse_driver_installed();
  StatusLine status{
      .box = box,
      .colour_ui = colour_ui,
      .status_font = register_status_font(*home),
      .bios_fallback = true,
      .bios_row = (box.y1 + cell.height - 1) / cell.height,
      .cell_width = cell.width,
      .bios_attribute = colour_ui ? COLOUR_UI_ATTRIBUTE : PLAIN_ATTRIBUTE,
  };
  draw_status_text(console, status, joined_words(argc, argv));
  return 0;
}

int main(int argc, char** argv) { return message_tool_main(argc, argv); }
