// The renderer's small services: projections of placements, error reports, files that must be
// there, and the hand-back to the editor.
#include "renderer/renderer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/programs.h"
#include "platform/video.h"

bool set_renderer_video_mode(int mode) {
  set_video_mode(mode);
  if (mode == MODE_EGA || mode == MODE_VGA) set_background_colour(0);
  // The mode is read back instead of assumed, which lets return_to_editor try another text mode
  // when the first was not taken.
  return video_config().mode == mode;
}

Projection projection_of(const PlacementBlock& p) {
  // The angles only decide the rotated flag; the matrix is passed on either way.
  ViewAngles angles = matrix_to_view_angles(p.matrix);
  return {.origin_x = p.origin_x,
          .origin_y = p.origin_y,
          .size_x = p.size_x,
          .size_y = p.size_y,
          .size_z = p.size_z,
          .matrix = p.matrix,
          .rotated = angles.first != 0 || angles.second != 0 || angles.third != 0,
          .perspective_distance = PERSPECTIVE_DISTANCE};
}

std::function<bool()> frequent_abort_poll(Renderer& r) {
  constexpr int QUESTIONS_PER_LOOK = 64;
  // The count lives in the closure: calls 1 to 63 return false without a look at the keyboard,
  // call 64 polls it. The renderer is held by reference and must outlive the poll.
  return [&r, questions = 0]() mutable {
    if (r.console.abort_requested) return true;
    if (++questions % QUESTIONS_PER_LOOK != 0) return false;
    return poll_abort_key(r.console) == EV_ESC;
  };
}

TextContext renderer_text_context(Renderer& r, const Projection& projection) {
  TextContext context{.text = r.text};
  // Unlike frequent_abort_poll, this looks at the keyboard on every call.
  context.poll_abort = [&r] { return poll_abort_key(r.console) == EV_ESC; };
  context.show_error = [&r](std::string_view message) { show_renderer_error(r, message); };
  context.show_status = [&r](std::string_view text) { show_status_message(r.console, text); };
  context.drawing = &r.drawing;
  context.projection = projection;
  return context;
}

void show_renderer_error(Renderer& r, std::string_view message) {
  r.console.status.error_standing = false;
  show_status_error(r.console, message);
}

DosFile open_file_or_return_to_editor(Renderer& r, std::string_view name, const char* mode,
                                      bool fatal) {
  DosFile file = dos_open(name, mode);
  // A caller that passes `fatal` never sees null, since return_to_editor does not return.
  if (file == nullptr && fatal) {
    show_renderer_error(r, "Error opening " + std::string(name));
    return_to_editor(r);
  }
  return file;
}

void return_to_editor(Renderer& r) {
  // Keys typed while the drawing ran belong to the editor.
  return_queued_keys(r.console);
  // Control comes back here only when the editor could not be started.
  dos_exec("GRAPH.PGM", {"GRAPH", "CONTINUE_GRAPH"});
  if (!set_renderer_video_mode(MODE_TEXT_COLOUR)) set_renderer_video_mode(MODE_TEXT_MONO);
  std::fputs("Error reloading GRAPH.PGM\n", stdout);
  // _Exit runs no destructors or exit handlers and need not flush streams, so the message is
  // flushed by hand.
  std::fflush(stdout);
  std::_Exit(3);
}
