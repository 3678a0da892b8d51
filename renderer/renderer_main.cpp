// MVIMAGE: started by the editor with the name of a render request, it sets itself up from the
// request and the settings files, draws the display and replaces itself with the editor again.
// Every way out, Ctrl-Break and every failure included, is that hand-back.
#include <cstdlib>
#include <new>

#include "core/display/display_records.h"
#include "core/files/home_directory.h"
#include "platform/ctrl_break.h"
#include "platform/video.h"
#include "renderer/display_pass.h"
#include "renderer/renderer.h"

namespace {

// The run the handlers hand back from. Ctrl-Break arrives at a console call, outside any signal
// handler.
Renderer* running_renderer = nullptr;

void ctrl_break_handler() {
  set_break_handler(ctrl_break_handler);
  if (running_renderer != nullptr) return_to_editor(*running_renderer);
}

// Memory that cannot be had ends the drawing like every other failure: the message stands in the
// status box and the editor takes over. Without this the run would end with no editor to come
// back to.
void out_of_memory() {
  std::set_new_handler(nullptr);  // a second failure on the way out ends the program
  if (running_renderer == nullptr) std::abort();
  report_insufficient_memory(running_renderer->console);
  return_to_editor(*running_renderer);
}

// A full-screen drawing sets the mode of the video settings first and lays itself out on the
// screen that mode gives; otherwise the screen stays as the editor left it.
void set_renderer_geometry(Renderer& r) {
  const RenderRequest& request = r.request;
  if (request.full_screen != 0) set_renderer_video_mode(r.video.video_mode);

  VideoConfig config = video_config();
  int rows = (config.mode == MODE_EGA_MONO || config.mode == MODE_EGA) ? 25 : config.text_rows;
  r.text_cell_width =
      config.text_columns > 0 ? (config.width + config.text_columns - 1) / config.text_columns : 8;
  r.text_cell_height = rows > 0 ? (config.height + rows - 1) / rows : 14;
  r.aspect = config.height > 0 ? r.video.aspect / (config.height / 350.0) : r.video.aspect;

  if (request.full_screen != 0) {
    // A band centred across the screen, as tall as the screen.
    double w = 0.89 * (config.width - 1);
    r.view = {static_cast<int>((config.width - w) * 0.5), 0,
              static_cast<int>((config.width + w) * 0.5), config.height - 1};
  } else {
    r.view = request.view;
  }
  // The row is the last of the screen in force: the editor may run in another mode than the
  // settings name, and a row below the screen would show nothing.
  r.status_text_row = config.mode == MODE_VGA ? 29 : 24;

  StatusLine& status = r.console.status;
  status.box = request.message;
  status.colour_ui = request.colour_ui != 0;
  status.status_font = r.status_font_ok;
  status.bios_row = r.status_text_row;
  status.cell_width = r.text_cell_width;
  status.full_screen = request.full_screen != 0;

  ScreenMapping mapping = make_screen_mapping(r.view, request.zoom, r.aspect);
  DrawServices services;
  services.poll_abort = frequent_abort_poll(r);
  services.report = [&r](std::string_view message) { show_renderer_error(r, message); };
  r.drawing = make_drawing(mapping, screen_surface(), std::move(services));
}

}  // namespace

int main(int argc, char** argv) {
  static Renderer renderer;
  Renderer& r = renderer;
  running_renderer = &r;
  set_break_handler(ctrl_break_handler);
  std::set_new_handler(out_of_memory);

  r.home_directory = find_home_directory();
  r.data_directory = read_stored_data_directory(r.home_directory).value_or(dos_current_directory());

  // Started without a request (the editor always passes one) there is nothing to draw.
  if (argc < 2) return_to_editor(r);
  std::optional<RenderRequest> request = read_render_request(argv[1], RENDERER_READS);
  if (!request) return_to_editor(r);
  r.request = std::move(*request);

  r.status_font_ok = register_status_font(r.home_directory);
  r.video = read_video_settings(r.home_directory);
  set_renderer_geometry(r);
  init_mouse_hourglass(r.console, r.video.mouse_enabled != 0);

  int font = r.request.plot_output != 0 ? r.request.plot_font : r.request.screen_font;
  load_stroke_font(r.text, font, r.home_directory,
                   [&r](std::string_view message) { show_renderer_error(r, message); });

  render_display_file(r);
  return_to_editor(r);
}
