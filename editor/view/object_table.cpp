/*
 * Turns the work file's objects into outlines in screen pixels and runs the picking dialogue over
 * them. The outline makers read the current object, so building the table passes each object
 * through doc.current and leaves the last one there; the chosen object has to be loaded again by
 * its index. During the dialogue exactly one record shows its handles. They are drawn by
 * exclusive-or, so each showing is matched by a second toggle before the candidate changes or the
 * dialogue ends.
 */
#include "editor/view/object_table.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "editor/document/document.h"
#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/message.h"
#include "editor/view/editor_text.h"
#include "editor/view/view_geometry.h"

namespace {

// Kept beside each outline point; a point without a role, as on the backdrop, holds 0.
enum HandleRole : int {
  ROLE_SIDE = 1,
  ROLE_CORNER = 2,
};

// Points beyond OUTLINE_POINTS are dropped. The roles must be empty, which gives each point 0, or
// at least as many as the points copied.
void set_points(OutlineRecord& record, std::span<const PixelPoint> points,
                std::span<const int> roles) {
  record.point_count = static_cast<int>(std::min<size_t>(points.size(), OUTLINE_POINTS));
  for (int i = 0; i < record.point_count; ++i) {
    record.points[i] = points[i];
    record.roles[i] = roles.empty() ? 0 : roles[i];
  }
}

// Corners first (lower left of the screen's top pair...), then the four edge midpoints.
void make_rectangle_outline(Editor& editor, OutlineRecord& record, bool legend, double x1,
                            double y1, double x2, double y2) {
  const Projection projection = object_projection(editor, legend);
  const double mx = (x1 + x2) / 2;
  const double my = (y1 + y2) / 2;
  // With x from 0 to 4 and y from 0 to 2, the corners are (0,2), (4,2), (4,0), (0,0) and the
  // midpoints (2,0), (2,2), (0,1), (4,1). Index 4, the move handle, is thus the middle of the y1
  // edge, which is the bottom of a text block.
  const Vec3 local[] = {{x1, y2, 0}, {x2, y2, 0}, {x2, y1, 0}, {x1, y1, 0},
                        {mx, y1, 0}, {mx, y2, 0}, {x1, my, 0}, {x2, my, 0}};
  std::array<PixelPoint, 8> points{};
  for (int i = 0; i < 8; ++i) points[i] = project_object_point(editor, projection, local[i]);
  constexpr int ROLES[] = {ROLE_CORNER, ROLE_CORNER, ROLE_CORNER, ROLE_CORNER,
                           ROLE_SIDE,   ROLE_SIDE,   ROLE_SIDE,   ROLE_SIDE};
  set_points(record, points, ROLES);
  record.shape = SHAPE_QUAD;
  record.move_handle = 4;
}

// Stands in for a text without content and for a legend that is off or empty, so that the record
// still has one point to aim at.
void make_origin_outline(Editor& editor, OutlineRecord& record, bool legend) {
  const PixelPoint origin =
      project_object_point(editor, object_projection(editor, legend), {0, 0, 0});
  // A one-point box: its corners all stand on that point, so the box is the point itself.
  record.points.fill(origin);
  record.point_count = 1;
  record.roles[0] = ROLE_SIDE;
  record.shape = SHAPE_QUAD;
  record.move_handle = 0;
}

// The graph's shape is described in its own coordinates, from -0.5 to 0.5 about the origin, and
// the projection takes it to the screen. The type decides between a box with depth, a ring of
// eight points and a flat rectangle.
void make_graph_outline(Editor& editor, OutlineRecord& record) {
  const int type = editor.doc.current.graph.header.graph_type;
  const Projection projection = object_projection(editor, false);
  auto at = [&](Vec3 p) { return project_object_point(editor, projection, p); };
  if (type == GRAPH_SURFACE || type == GRAPH_HISTO_2) {
    std::array<PixelPoint, 8> corners{};
    for (int i = 0; i < 8; ++i) {
      // Points 0 to 3 go round the face at z = -0.5 and points 4 to 7 round the other in the same
      // order, so i and i + 4 are joined by an edge along z. For i = 5 the corner is (0.5, -0.5,
      // 0.5).
      const double z = i < 4 ? -0.5 : 0.5;
      constexpr double XS[] = {-0.5, 0.5, 0.5, -0.5};
      constexpr double YS[] = {-0.5, -0.5, 0.5, 0.5};
      corners[i] = at({XS[i % 4], YS[i % 4], z});
    }
    constexpr int ROLES[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    set_points(record, corners, ROLES);
    record.shape = SHAPE_BOX_3D;
    record.move_handle = 0;
  } else if (type == GRAPH_POLAR || type == GRAPH_PIE || type == GRAPH_SMITH) {
    std::array<PixelPoint, 8> points{};
    std::array<int, 8> roles{};
    // atan(1) is 45 degrees in radians, so k converts degrees to radians.
    const double k = std::atan(1.0) / 45;
    for (int i = 0; i < 8; ++i) {
      const double a = 45 * i * k;
      // Starts at the bottom of a circle of radius 0.5: i = 0 gives (0, -0.5), i = 1 about (0.35,
      // -0.35), i = 2 gives (0.5, 0). Even points touch the sides of the enclosing square, odd
      // ones lie towards its corners.
      points[i] = at({0.5 * std::sin(a), -0.5 * std::cos(a), 0});
      roles[i] = i % 2 == 0 ? ROLE_SIDE : ROLE_CORNER;
    }
    set_points(record, points, roles);
    record.shape = SHAPE_POLYGON;
    record.move_handle = 0;
  } else {
    make_rectangle_outline(editor, record, false, -0.5, -0.5, 0.5, 0.5);
  }
}

void make_text_outline(Editor& editor, OutlineRecord& record, const PackedText& packed,
                       bool legend) {
  if (!editor_measure_text_block(editor, packed)) {
    make_origin_outline(editor, record, legend);
    return;
  }
  // A reference to the shared block that the call above filled; measuring another text before the
  // outline is made would change these extents.
  const TextBlockLayout& b = editor.text.block;
  make_rectangle_outline(editor, record, legend, b.text_box_left, b.text_box_bottom,
                         b.text_box_right, b.text_box_top);
}

// Point 0 is the head, point 1 the tail, and point 2, halfway between them, is the move handle.
void make_arrow_outline(Editor& editor, OutlineRecord& record) {
  const ArrowPart& arrow = editor.doc.current.arrow;
  const Projection projection = object_projection(editor, false);
  const PixelPoint points[] = {
      project_object_point(editor, projection, {arrow.head_x, arrow.head_y, 0}),
      project_object_point(editor, projection, {arrow.tail_x, arrow.tail_y, 0}),
      project_object_point(
          editor, projection,
          {(arrow.head_x + arrow.tail_x) / 2, (arrow.head_y + arrow.tail_y) / 2, 0})};
  constexpr int ROLES[] = {ROLE_CORNER, ROLE_CORNER, ROLE_SIDE};
  set_points(record, points, ROLES);
  record.shape = SHAPE_LINE;
  record.move_handle = 2;
}

void make_backdrop_outline(const Editor& editor, OutlineRecord& record) {
  const PixelRect& v = editor.ui.layout.view;
  const int mx = (v.x1 + v.x2) / 2;
  const int my = (v.y1 + v.y2) / 2;
  // Already in pixels, so nothing is projected. The points run row by row, not corners first as in
  // make_rectangle_outline, which puts the middle of the bottom edge at index 6.
  const PixelPoint points[] = {{v.x1, v.y1}, {mx, v.y1},   {v.x2, v.y1}, {v.x1, my},
                               {v.x2, my},   {v.x1, v.y2}, {mx, v.y2},   {v.x2, v.y2}};
  set_points(record, points, {});
  record.shape = SHAPE_QUAD;
  record.move_handle = 6;
}

// Colour 0 in the legend style means no legend, and the text is then not built. The legend
// argument is filled only when the colour is not 0, so use it only after a true result.
bool has_legend_text(const Editor& editor, LegendText& legend) {
  const int colour = decode_width_colour(editor.doc.current.graph.header.legend_style).colour;
  if (colour == 0) return false;
  legend = editor_build_legend_text_grid(editor);
  return legend.line_count > 0;
}

// Replaces the first "%d" and the first "%s" wherever they stand; a prompt may lack either. "Move
// %s %d" with 2 and "Text" gives "Move Text 2".
std::string format_prompt(std::string_view prompt, int number, std::string_view name) {
  std::string text(prompt);
  if (const size_t at = text.find("%d"); at != std::string::npos) {
    text.replace(at, 2, std::to_string(number));
  }
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  return text;
}

// Gives -1 when the mouse is outside the view or has no position. Inside the view there is no
// distance limit, so a click far from every object still finds the nearest.
int record_at_mouse(const Editor& editor, const ObjectTable& table) {
  const auto nearest = nearest_outline_point(editor, table);
  return nearest ? nearest->record : -1;
}

// Loads the chosen record's object; its SelectKind.
int accept_record(Editor& editor, const OutlineRecord& record) {
  // The backdrop is not one of the objects: its index is the object count, one past the last, so
  // it must not reach the load.
  if (record.select_kind == SELECT_BACKDROP) return SELECT_BACKDROP;
  load_object_by_index(editor, record.object_index);
  return record.select_kind;
}

}  // namespace

// A clamped point lies on the view's edge, which rect_holds counts as inside, so handles are still
// drawn there for an object outside the view.
PixelPoint clamp_to_display_area(const Editor& editor, PixelPoint point) {
  const PixelRect& v = editor.ui.layout.view;
  return {std::clamp(point.x, v.x1, v.x2), std::clamp(point.y, v.y1, v.y2)};
}

OutlineRecord make_object_outline(Editor& editor, SelectKind kind) {
  OutlineRecord record;
  const Document& doc = editor.doc;
  record.object_index = doc.current_object;
  // A legend's record keeps the kind and index of its graph; only select_kind tells the two apart.
  // The casts bring two different enums to one type.
  record.object_kind = kind == SELECT_BACKDROP ? int{SELECT_BACKDROP} : int{doc.current.kind};
  record.graph_type = doc.current.kind == OBJECT_GRAPH ? doc.current.graph.header.graph_type : 0;
  record.select_kind = kind;
  switch (kind) {
    case SELECT_GRAPH:
      make_graph_outline(editor, record);
      break;
    case SELECT_TEXT:
      make_text_outline(editor, record, doc.current.text.text, false);
      break;
    case SELECT_ARROW:
      make_arrow_outline(editor, record);
      break;
    case SELECT_FRAME: {
      const FramePart& f = doc.current.frame;
      make_rectangle_outline(editor, record, false, f.corner_1_x, f.corner_1_y, f.corner_2_x,
                             f.corner_2_y);
      break;
    }
    case SELECT_BACKDROP:
      record.object_index = doc.object_count;
      make_backdrop_outline(editor, record);
      break;
    case SELECT_LEGEND: {
      LegendText legend;
      if (has_legend_text(editor, legend)) {
        make_text_outline(editor, record, legend.packed, true);
      } else {
        make_origin_outline(editor, record, true);
      }
      break;
    }
  }
  return record;
}

// The mode decides which kinds get a record, and objects that find no room are left out. The
// document's current object, its angles and the graph count change on the way.
ObjectTable build_object_table(Editor& editor, TableMode mode) {
  ObjectTable table;
  Document& doc = editor.doc;
  doc.graph_count = 0;
  const DisplayReadResult read = read_work_display(editor, true);
  if (read.status == DISPLAY_NOT_OPENED) return table;
  const auto& objects = read.display.objects;
  // Asks for two free places. The loop goes on with 98 records, which a graph and its legend bring
  // to 100, and stops at 99, leaving one place for the backdrop.
  auto room = [&] { return table.records.size() + 1 < OBJECT_TABLE_CAPACITY; };
  for (size_t i = 0; i < objects.size() && room(); ++i) {
    // Object, index and angles are set together before any outline is made, since
    // make_object_outline takes its data from the document and not from an argument.
    doc.current = objects[i];
    doc.current_object = static_cast<int>(i);
    doc.view_angles = matrix_to_view_angles(doc.current.placement.matrix);
    doc.legend_angles = matrix_to_view_angles(doc.current.graph.legend_placement.matrix);
    if (doc.current.kind == OBJECT_GRAPH) {
      const bool pie = doc.current.graph.header.graph_type == GRAPH_PIE;
      // In TABLE_GRAPHS a pie is neither listed nor counted; in the other modes it is both.
      if (mode != TABLE_GRAPHS || !pie) {
        doc.graph_count += 1;
        table.records.push_back(make_object_outline(editor, SELECT_GRAPH));
      }
      // The room asked for above holds the graph and its legend: a legend may fill the
      // table's last record.
      LegendText legend;
      if (mode != TABLE_GRAPHS && table.records.size() < OBJECT_TABLE_CAPACITY &&
          has_legend_text(editor, legend)) {
        table.records.push_back(make_object_outline(editor, SELECT_LEGEND));
      }
    } else if (mode == TABLE_ALL) {
      // The cast relies on text, arrow and frame having the same numbers as object kinds and as
      // SelectKind.
      table.records.push_back(
          make_object_outline(editor, static_cast<SelectKind>(doc.current.kind)));
    }
  }
  if (mode == TABLE_ALL && read.display.backdrop.backdrop_on != 0 &&
      table.records.size() < OBJECT_TABLE_CAPACITY) {
    // Must be set before the outline is made, which takes it as the backdrop's index.
    doc.object_count = static_cast<int>(objects.size());
    table.records.push_back(make_object_outline(editor, SELECT_BACKDROP));
  }
  for (OutlineRecord& record : table.records) {
    for (PixelPoint& p : record.points) p = clamp_to_display_area(editor, p);
  }
  return table;
}

void toggle_object_handles(EditorUi& ui, OutlineRecord& record) {
  const ScreenLayout& layout = ui.layout;
  // An 8 by 14 cell gives half sizes of 3 and 4, a box of 7 by 9 pixels about the point.
  const int half_width = layout.cw / 2 - 1;
  const int half_height = layout.ch / 3;
  for (int i = 0; i < std::clamp(record.point_count, 0, OUTLINE_POINTS); ++i) {
    const PixelPoint p = record.points[i];
    // Both calls must skip the same points, so a record's points may not change while its handles
    // are shown.
    if (!rect_holds(layout.view, p.x, p.y)) continue;
    // An exclusive-or fill in colour 15 shows the box inverted and needs no saved image.
    xor_fill_rect(ui, {p.x - half_width, p.y - half_height, p.x + half_width, p.y + half_height},
                  15);
  }
  record.handles_shown = !record.handles_shown;
}

std::optional<OutlinePointRef> nearest_outline_point(const Editor& editor,
                                                     const ObjectTable& table) {
  const auto mouse = last_mouse_position(editor.ui.console);
  if (!mouse || !rect_holds(editor.ui.layout.view, mouse->x, mouse->y)) return std::nullopt;
  std::optional<OutlinePointRef> best;
  // Squared distances are enough to compare, so no root is taken; 64 bits keep the squares from
  // overflowing.
  int64_t best_distance = 0;
  for (size_t r = 0; r < table.records.size(); ++r) {
    const OutlineRecord& record = table.records[r];
    for (int i = 0; i < std::clamp(record.point_count, 0, OUTLINE_POINTS); ++i) {
      const int64_t dx = record.points[i].x - mouse->x;
      const int64_t dy = record.points[i].y - mouse->y;
      const int64_t distance = dx * dx + dy * dy;
      // The strict comparison keeps the earlier record on a tie, so an object wins over the
      // backdrop, which is last in the table.
      if (!best || distance < best_distance) {
        best = OutlinePointRef{static_cast<int>(r), i};
        best_distance = distance;
      }
    }
  }
  return best;
}

int select_object(Editor& editor, std::string_view prompt, TableMode mode, bool from_mouse) {
  EditorUi& ui = editor.ui;
  ObjectTable table = build_object_table(editor, mode);
  const int count = static_cast<int>(table.records.size());
  if (count == 0) return EV_ESC;
  // A single record is accepted at once, without handles, prompt or a key press.
  if (count == 1) return accept_record(editor, table.records[0]);

  int candidate = 0;
  // With the mouse outside the view the -1 becomes 0, the first record.
  if (from_mouse) candidate = std::max(0, record_at_mouse(editor, table));
  toggle_object_handles(ui, table.records[candidate]);
  if (mode != TABLE_ALL) show_message(ui, "Select graph");
  auto show_candidate = [&] {
    if (mode != TABLE_ALL) return;
    const OutlineRecord& record = table.records[candidate];
    show_message(ui, format_prompt(prompt, candidate + 1, SELECT_KIND_NAMES[record.select_kind]));
  };
  // The old handles are removed while candidate still names their record; changing it first would
  // leave them on the screen.
  auto move_to_candidate = [&](int next) {
    if (next == candidate) return;
    toggle_object_handles(ui, table.records[candidate]);
    candidate = next;
    toggle_object_handles(ui, table.records[candidate]);
  };
  // Every way out of the loop passes through here once, so no handles or prompt stay behind.
  auto finish = [&] {
    toggle_object_handles(ui, table.records[candidate]);
    show_message(ui, "");
  };
  for (;;) {
    show_candidate();
    const int event = editor_wait_key_or_click(ui);
    if (event == EV_LEFT_CLICK) {
      const int at = record_at_mouse(editor, table);
      if (at < 0) {
        finish();
        return EV_ESC;
      }
      // A click on another object only makes it the candidate; a second click on it accepts. A
      // click outside the view cancels.
      if (at == candidate) break;
      move_to_candidate(at);
    } else if (event == EV_TAB || event == EV_SPACE || event == EV_RIGHT) {
      move_to_candidate((candidate + 1) % count);
    } else if (event == EV_SHIFT_TAB || event == EV_LEFT) {
      // Adding count keeps the remainder from going negative: from candidate 0 of 5, (0 + 5 - 1) %
      // 5 is 4, the last.
      move_to_candidate((candidate + count - 1) % count);
    } else if (event == EV_ENTER) {
      break;
    } else if (event == EV_ESC || event == EV_RIGHT_CLICK) {
      finish();
      return EV_ESC;
    } else {
      ui_beep(ui);
    }
  }
  finish();
  // Needed even when the candidate was never changed, because the table's building left the last
  // object read as the current one.
  return accept_record(editor, table.records[candidate]);
}

// The measured block stays in editor.text.block after a true result for a text, graph or legend. A
// graph is answered by its legend alone, so one without a legend gives false; the kinds that need
// no measuring give true.
bool object_has_sketch(Editor& editor, int select_kind) {
  Document& doc = editor.doc;
  switch (select_kind) {
    case SELECT_GRAPH:
    case SELECT_LEGEND: {
      LegendText legend;
      doc.legend_shown = has_legend_text(editor, legend);
      if (!doc.legend_shown) return false;
      return editor_measure_text_block(editor, legend.packed);
    }
    case SELECT_TEXT:
      return editor_measure_text_block(editor, doc.current.text.text);
    default:
      return true;
  }
}
