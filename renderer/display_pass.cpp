// The whole work file is read into memory first: it is small, and reading it from a buffer makes
// every count and length from the file checkable against what is there.
#include "renderer/display_pass.h"

#include "core/display/display_io.h"
#include "renderer/page_objects.h"

namespace {

void draw_object(Renderer& r, const DisplayObject& object) {
  r.projection = projection_of(object.placement);
  switch (object.kind) {
    case OBJECT_GRAPH:
      // The plot frame's width is the line width of the legend box.
      r.line_width = decode_width_colour(object.graph.header.plot_frame_style).width;
      draw_graph(r, object.graph);
      break;
    case OBJECT_TEXT:
      draw_text_part(r, object.text);
      break;
    case OBJECT_ARROW:
      draw_arrow(r, object.arrow);
      break;
    case OBJECT_FRAME:
      r.line_width = decode_line_width(object.frame.frame_width);
      draw_frame(r, object.frame);
      break;
  }
}

// Draws what the request asks for; false when the file turned out damaged before the drawing
// was done.
bool draw_display(Renderer& r, std::string_view bytes) {
  const RenderRequest& request = r.request;
  bool single = request.single_object != 0;
  DisplayStream stream = start_display_stream(bytes);
  if (!stream.backdrop_read) return false;
  r.backdrop = stream.backdrop;
  if (!single || request.object_index == -1) draw_backdrop(r, stream.backdrop);
  while (std::optional<DisplayObject> object = read_next_object(stream)) {
    int index = stream.objects_read - 1;
    bool drawn = !single || index == request.object_index;
    if (!drawn) continue;
    draw_object(r, *object);
    // Whatever follows the one object is not read, so it cannot be found damaged.
    if (single) return true;
  }
  return stream.status == DISPLAY_READ_OK;
}

}  // namespace

bool render_display_file(Renderer& r) {
  const RenderRequest& request = r.request;
  if (request.single_object == 0) clear_viewport(r);
  if (!plot_open(r.drawing, request.plot_output != 0, request.plot_file)) return false;

  std::optional<std::string> bytes = read_display_file_bytes(request.display_work_file);
  if (!bytes) {
    show_renderer_error(r, "Error opening " + request.display_work_file);
  } else if (!draw_display(r, *bytes)) {
    show_renderer_error(r, "File " + request.display_work_file + " corrupted");
  }

  plot_end(r.drawing);  // reports a failed write itself
  show_status_message(r.console, "");
  return true;
}
