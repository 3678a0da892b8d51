// A program on the console layer as the renderer uses it: sets a mode, sets up the mouse with
// the arrow, shows an error in the status box and then a progress text, and writes every event
// of wait_key_or_click to EVENTS.TXT until Esc.
#include <cstdio>
#include <string_view>

#include "core/console/console.h"
#include "core/console/status_box.h"
#include "platform/video.h"

int main(int argc, char** argv) {
  set_video_mode(MODE_VGA);
  Console console;
  console.status = {.box = {8, 446, 631, 466}, .bios_row = 28, .cell_width = 8};
  bool mouse = init_mouse_arrow(console, argc < 2 || std::string_view(argv[1]) != "nomouse");
  report_insufficient_memory(console);
  show_status_message(console, "Drawing object 2");  // kept off while the error stands

  std::FILE* events = std::fopen("EVENTS.TXT", "w");
  if (events == nullptr) return 1;
  std::fprintf(events, "mouse %d\n", mouse ? 1 : 0);
  std::fflush(events);
  EventCode event;
  do {
    event = wait_key_or_click(console);
    std::optional<TextCell> cell = text_cell_at_mouse(console);
    std::fprintf(events, "%d at %d %d cell %d %d\n", event, console.last_mouse.x,
                 console.last_mouse.y, cell ? cell->row : -1, cell ? cell->column : -1);
    std::fflush(events);
    show_status_message(console, "Drawing object 3");
  } while (event != EV_ESC);
  return std::fclose(events) == 0 ? 0 : 1;
}
