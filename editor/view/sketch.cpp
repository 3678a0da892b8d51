/*
 * Draws outlines of a display's objects through the exclusive-or helpers, so a second call with
 * unchanged state erases a sketch. sketch_display reads the work file, makes each object in turn
 * the current one in editor.doc and hands it to sketch_object, which picks the figure by kind. The
 * figures take no object argument: they read doc.current, the angles and, for texts and legends,
 * editor.text.block, so these must describe the object before the call. The pending flag in
 * editor.view is raised at the end and lowered when the display area is cleared.
 */
#include "editor/view/sketch.h"

#include "editor/document/document.h"
#include "editor/ui/message.h"
#include "editor/view/object_table.h"
#include "editor/view/view_geometry.h"
#include "editor/view/xor_outlines.h"
#include "platform/graphics.h"

namespace {

// The three quadrant squares of a parametric or transfer graph, side 0.45.
struct Quadrant {
  double x1, y1, x2, y2;
};
constexpr Quadrant UPPER_LEFT{-0.5, 0.05, -0.05, 0.5};
constexpr Quadrant UPPER_RIGHT{0.05, 0.05, 0.5, 0.5};
constexpr Quadrant LOWER_RIGHT{0.05, -0.5, 0.5, -0.05};
constexpr Quadrant LOWER_LEFT{-0.5, -0.5, -0.05, -0.05};

void sketch_quadrants(Editor& editor, std::initializer_list<Quadrant> quadrants) {
  for (const Quadrant& q : quadrants) xor_world_rect(editor, false, q.x1, q.y1, q.x2, q.y2);
}

void sketch_graph(Editor& editor) {
  switch (editor.doc.current.graph.header.graph_type) {
    case GRAPH_XY:
    case GRAPH_HISTO_1:
    case GRAPH_COLUMN:
    case GRAPH_BAR:
    case GRAPH_EYE:
    case GRAPH_TOPOGRAPH:
      xor_world_rect(editor, false, -0.5, -0.5, 0.5, 0.5);
      break;
    // These two types are outlined with depth; the other graph figures lie flat at local z 0.
    case GRAPH_SURFACE:
    case GRAPH_HISTO_2:
      xor_world_box3d(editor, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5});
      break;
    case GRAPH_POLAR:
    case GRAPH_PIE:
    case GRAPH_SMITH:
      xor_circle_outline(editor, 0.5);
      break;
    case GRAPH_PARAMETRIC:
      sketch_quadrants(editor, {UPPER_LEFT, UPPER_RIGHT, LOWER_RIGHT});
      break;
    case GRAPH_TRANSFER:
      sketch_quadrants(editor, {LOWER_LEFT, UPPER_LEFT, UPPER_RIGHT});
      break;
    default:
      break;  // a type this editor does not know draws nothing
  }
}

// Nothing is laid out here: editor.text.block must already hold the text or legend being sketched,
// and the flag only chooses which placement projects it.
void sketch_block(Editor& editor, bool legend) {
  const TextBlockLayout& b = editor.text.block;
  xor_world_rect(editor, legend, b.text_box_left, b.text_box_bottom, b.text_box_right,
                 b.text_box_top);
}

void sketch_backdrop(Editor& editor) {
  const PixelRect& v = editor.ui.layout.view;
  xor_quad(editor.ui, {v.x1 + 1, v.y1 + 1}, {v.x2 - 1, v.y1 + 1}, {v.x2 - 1, v.y2 - 2},
           {v.x1 + 1, v.y2 - 1});
}

}  // namespace

void set_sketch_pending(Editor& editor, bool pending) {
  editor.view.sketch_pending = pending;
  // The flag is stored before this exit, so it is right even when a standing message keeps the
  // prompt from being shown.
  if (!pending || editor.ui.message_pending) return;
  // It stands until the next key or click, so that the menu's help line does not cover it.
  show_message(editor.ui, "Select Redraw to view edits");
  editor.ui.message_pending = true;
}

void clear_display_area(Editor& editor) {
  clear_display_area(editor.ui);
  editor.view.sketch_pending = false;
}

void sketch_object(Editor& editor, int select_kind) {
  const PixelRect& v = editor.ui.layout.view;
  // Clipping keeps a zoomed or panned outline off the menu and panels. The whole screen is
  // restored after the switch, so a case must break rather than return.
  set_clip_region(v.x1, v.y1, v.x2, v.y2);
  switch (select_kind) {
    case SELECT_GRAPH:
      sketch_graph(editor);
      break;
    case SELECT_TEXT:
      sketch_block(editor, false);
      break;
    case SELECT_ARROW:
      xor_arrow_outline(editor);
      break;
    case SELECT_FRAME: {
      const FramePart& f = editor.doc.current.frame;
      xor_world_rect(editor, false, f.corner_1_x, f.corner_1_y, f.corner_2_x, f.corner_2_y);
      break;
    }
    case SELECT_BACKDROP:
      sketch_backdrop(editor);
      break;
    case SELECT_LEGEND:
      if (editor.doc.legend_shown) sketch_block(editor, true);
      break;
    default:
      break;
  }
  const ScreenLayout& layout = editor.ui.layout;
  set_clip_region(0, 0, layout.width - 1, layout.height - 1);
}

void sketch_display(Editor& editor) {
  Document& doc = editor.doc;
  const DisplayReadResult read = read_work_display(editor, false);
  // This function has changed nothing in the document yet, so a file that does not open leaves its
  // counts and current object alone.
  if (read.status == DISPLAY_NOT_OPENED) return;
  // Starting at -1 lets the loop count up before use: three objects end at index 2, and an empty
  // display leaves -1.
  doc.current_object = -1;
  doc.graph_count = 0;
  doc.header = read.display.header;
  doc.backdrop = read.display.backdrop;
  doc.object_count = static_cast<int>(read.display.objects.size());
  for (const DisplayObject& object : read.display.objects) {
    doc.current = object;
    doc.current_object += 1;
    // object_projection takes its rotated flag from these angles, not from the matrix, so they
    // must be renewed for each object before it is sketched.
    doc.view_angles = matrix_to_view_angles(object.placement.matrix);
    doc.legend_angles = matrix_to_view_angles(object.graph.legend_placement.matrix);
    const int kind = object.kind;
    if (kind == OBJECT_GRAPH) doc.graph_count += 1;
    const bool has_sketch = object_has_sketch(editor, kind);
    if (kind == OBJECT_GRAPH) {
      sketch_object(editor, SELECT_GRAPH);
      sketch_object(editor, SELECT_LEGEND);
    } else if (kind != OBJECT_TEXT || has_sketch) {
      sketch_object(editor, kind);
    }
  }
  set_sketch_pending(editor, true);
}
