/*
 * Runs the CHANGE menus. One loop, run_change_menu, serves five kinds of object from the table
 * CHANGE_MENUS, while the backdrop has its own short path. A ChangeSession carries the outline and
 * the pending flags from one sub-command to the next; edits gather in editor.doc.current and go to
 * the display through write_edits, normally on Continue, while Esc drops what is still unwritten.
 * Redraw and Formula may end the editor, so they first park the object in the temporary store and
 * leave re-entry words, from which change_command finds the menu again.
 */
#include "editor/commands/change.h"

#include <span>
#include <string>
#include <vector>

#include "editor/commands/add.h"
#include "editor/commands/arrange.h"
#include "editor/commands/main_menu.h"
#include "editor/commands/redraw.h"
#include "editor/document/document.h"
#include "editor/forms/forms.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/view/editor_text.h"
#include "editor/view/object_table.h"
#include "editor/view/placement.h"
#include "editor/view/rotate.h"
#include "editor/view/sketch.h"

namespace {

// The values are not menu rows, since the menus hold different items; a row is turned into an
// action through its ChangeItem.
enum ChangeAction : int {
  ACT_CONTINUE,
  ACT_AXIS_LIMIT,
  ACT_BURY,
  ACT_DATA,
  ACT_FORMULA,
  ACT_LABELS,
  ACT_NUMBERING,
  ACT_OPTIONS,
  ACT_POSITION,
  ACT_REDRAW,
  ACT_SIZE,
  ACT_UNCOVER,
  ACT_VIEW_ANGLE,
  ACT_WORDS,
};

struct ChangeItem {
  ChangeAction action;
  MenuItem item;
};

constexpr ChangeItem CONTINUE_ITEM{ACT_CONTINUE,
                                   {"Continue", "Save edits and return to main menu"}};
constexpr ChangeItem REDRAW_ITEM{ACT_REDRAW, {"Redraw", "Redraw display"}};

constexpr ChangeItem GRAPH_ITEMS[] = {
    CONTINUE_ITEM,
    {ACT_AXIS_LIMIT, {"Axis Limit", "Change axis scales and limits"}},
    {ACT_BURY, {"Bury", "Move graph to back"}},
    {ACT_DATA, {"Data", "Edit graph data content and format"}},
    {ACT_FORMULA, {"Formula", "Edit formula associated with curve or surface"}},
    {ACT_LABELS, {"Labels", "Add or edit axis labels"}},
    {ACT_NUMBERING, {"Numbering", "Format graph labeling and axis numbering"}},
    {ACT_OPTIONS, {"Options", "Change graph format options"}},
    {ACT_POSITION, {"Position", "Move graph"}},
    REDRAW_ITEM,
    {ACT_SIZE, {"Size", "Change graph size"}},
    {ACT_UNCOVER, {"Uncover", "Bring graph to front"}},
    {ACT_VIEW_ANGLE, {"View Angle", "Rotate graph"}},
};

constexpr ChangeItem TEXT_ITEMS[] = {
    CONTINUE_ITEM,
    {ACT_BURY, {"Bury", "Move text block to back"}},
    {ACT_OPTIONS, {"Options", "Change text format"}},
    {ACT_POSITION, {"Position", "Move text"}},
    REDRAW_ITEM,
    {ACT_SIZE, {"Size", "Change text size"}},
    {ACT_UNCOVER, {"Uncover", "Bring text block to front"}},
    {ACT_VIEW_ANGLE, {"View Angle", "Rotate text"}},
    {ACT_WORDS, {"Words", "Edit text"}},
};

constexpr ChangeItem ARROW_ITEMS[] = {
    CONTINUE_ITEM,
    {ACT_BURY, {"Bury", "Move arrow to back"}},
    {ACT_OPTIONS, {"Options", "Change arrow format"}},
    {ACT_POSITION, {"Position", "Move arrow"}},
    REDRAW_ITEM,
    {ACT_SIZE, {"Size", "Change arrow size"}},
    {ACT_UNCOVER, {"Uncover", "Bring arrow to front"}},
    {ACT_VIEW_ANGLE, {"View Angle", "Rotate arrow"}},
};

constexpr ChangeItem FRAME_ITEMS[] = {
    CONTINUE_ITEM,
    {ACT_BURY, {"Bury", "Move frame to back"}},
    {ACT_OPTIONS, {"Options", "Change frame format"}},
    {ACT_POSITION, {"Position", "Move frame"}},
    REDRAW_ITEM,
    {ACT_SIZE, {"Size", "Change frame size"}},
    {ACT_UNCOVER, {"Uncover", "Bring frame to front"}},
    {ACT_VIEW_ANGLE, {"View Angle", "Rotate frame"}},
};

// No Bury or Uncover here: a legend is written as part of its graph and has no drawing place of
// its own.
constexpr ChangeItem LEGEND_ITEMS[] = {
    CONTINUE_ITEM,
    {ACT_OPTIONS, {"Options", "Change legend format"}},
    {ACT_POSITION, {"Position", "Move legend"}},
    REDRAW_ITEM,
    {ACT_SIZE, {"Size", "Change legend size"}},
    {ACT_VIEW_ANGLE, {"View Angle", "Rotate legend"}},
};

// Gives edit_border_options the signature that ChangeMenuKind::options needs, as legend_options
// does for a legend.
int text_options(Editor& editor) {
  TextPart& text = editor.doc.current.text;
  return edit_border_options(editor, "TEXT OPTIONS", text.text_border, text.text_box);
}

int legend_options(Editor& editor) {
  GraphHeader& header = editor.doc.current.graph.header;
  return edit_border_options(editor, "LEGEND OPTIONS", header.legend_style, header.legend_box);
}

// What the five CHANGE menus differ in.
struct ChangeMenuKind {
  // The kind that is sketched and outlined; for a legend it differs from the kind written.
  SelectKind kind;
  const char* title;
  const char* word;  // the re-entry word
  std::span<const ChangeItem> items;
  ObjectKind written;  // a legend is written as its graph
  // EV_ESC means no edit; another result marks the session as edited.
  int (*options)(Editor&);
  // The legend's edits are written before every sub-command but Continue and Options, so that
  // Esc keeps them.
  bool writes_at_once;
};

const ChangeMenuKind CHANGE_MENUS[] = {
    {SELECT_GRAPH, "CHANGE GRAPH", "Graph", GRAPH_ITEMS, OBJECT_GRAPH, edit_graph_options, false},
    {SELECT_TEXT, "CHANGE TEXT", "Text", TEXT_ITEMS, OBJECT_TEXT, text_options, false},
    {SELECT_ARROW, "CHANGE ARROW", "Arrow", ARROW_ITEMS, OBJECT_ARROW, edit_arrow_options, false},
    {SELECT_FRAME, "CHANGE FRAME", "Frame", FRAME_ITEMS, OBJECT_FRAME, edit_frame_options, false},
    {SELECT_LEGEND, "CHANGE LEGEND", "Legend", LEGEND_ITEMS, OBJECT_GRAPH, legend_options, true},
};

// Null for a kind without a menu, on which change_command does nothing.
const ChangeMenuKind* change_menu_of(int select_kind) {
  for (const ChangeMenuKind& menu : CHANGE_MENUS) {
    if (menu.kind == select_kind) return &menu;
  }
  return nullptr;
}

// The match is exact, so a menu's word must equal the second re-entry word, including the "Graph"
// spelled out for Formula.
const ChangeMenuKind* change_menu_of_word(std::string_view word) {
  for (const ChangeMenuKind& menu : CHANGE_MENUS) {
    if (word == menu.word) return &menu;
  }
  return nullptr;
}

// The state of one run of a CHANGE menu.
struct ChangeSession {
  Editor& editor;
  const ChangeMenuKind& menu;
  // Also records whether the handles are on the screen, so they must be hidden before it is
  // replaced.
  OutlineRecord outline;
  // The current object holds edits that the display does not have yet.
  bool edited = false;
  bool rescale = false;  // the graph's axes are scaled again before it is written
};

// The drawing call is a toggle, so the flag is tested first; showing or hiding twice in a row does
// no harm.
void show_handles(ChangeSession& s) {
  if (!s.outline.handles_shown) toggle_object_handles(s.editor.ui, s.outline);
}
void hide_handles(ChangeSession& s) {
  if (s.outline.handles_shown) toggle_object_handles(s.editor.ui, s.outline);
}
void remake_outline(ChangeSession& s) {
  hide_handles(s);
  s.outline = make_object_outline(s.editor, s.menu.kind);
}

void xor_object_sketch(Editor& editor, int select_kind) {
  object_has_sketch(editor, select_kind);
  sketch_object(editor, select_kind);
}

// Gives false when the rewrite fails. The edited flag is left to the caller; rescale is cleared
// beforehand because the axes in memory are scaled by then, whatever becomes of the rewrite.
bool write_edits(ChangeSession& s) {
  if (s.rescale) {
    autoscale_axes(s.editor);
    s.rescale = false;
  }
  return rewrite_display(s.editor, REWRITE_REPLACE, s.menu.written);
}

// An end of an arrow or a corner of a frame dragged with the other fixed.
int drag_end(ChangeSession& s, int point) {
  Editor& editor = s.editor;
  const int kind = s.menu.kind;
  int which = PLACE_SECOND;
  if (kind == SELECT_ARROW) {
    which = point == 0 ? PLACE_FIRST : PLACE_SECOND;
  } else {
    // Points 0 to 3 are the corners (x1, y2), (x2, y2), (x2, y1), (x1, y1). The one dragged
    // becomes corner 2 by exchanging coordinates, but corner 1 itself stays corner 1.
    FramePart& f = editor.doc.current.frame;
    // With corners (10, 20) and (60, 90), point 0 is (10, 90). Exchanging x makes corner 1 (60,
    // 20) and corner 2 (10, 90), so the dragged point is corner 2 and the fixed one lies opposite.
    if (point == 0) std::swap(f.corner_1_x, f.corner_2_x);
    if (point == 2) std::swap(f.corner_1_y, f.corner_2_y);
    if (point == 3) which = PLACE_FIRST;
  }
  resketch_around_object(editor, kind);
  // Toggles the sketch at the old ends; the matching call after the drag toggles it at the new
  // ones.
  xor_object_sketch(editor, kind);
  const int result = place_arrow_or_frame(editor, kind, which);
  // Done after a cancelled drag too, because the exchange above may have left the frame's corners
  // out of order, and before the sketch, which then shows the stored form.
  if (kind == SELECT_ARROW) normalise_arrow_vector(editor);
  if (kind == SELECT_FRAME) order_frame_corners(editor.doc.current.frame);
  xor_object_sketch(editor, kind);
  return result;
}

// A click in the view on one of the handles.
int handle_click(ChangeSession& s) {
  const ObjectTable table{{s.outline}};
  const auto nearest = nearest_outline_point(s.editor, table);
  if (!nearest) return EV_ESC;
  const int point = nearest->point;
  const bool corner = s.outline.roles[point] == 2;
  hide_handles(s);
  int result = EV_ESC;
  if (corner && (s.menu.kind == SELECT_ARROW || s.menu.kind == SELECT_FRAME)) {
    result = drag_end(s, point);
    // Needed here because drag_end does not touch the outline; the stretch and move routines
    // rebuild it themselves.
    remake_outline(s);
  } else {
    resketch_around_object(s.editor, s.menu.kind);
    result = corner ? stretch_object_shape(s.editor, s.menu.kind, s.outline, point)
                    : move_object_position(s.editor, s.menu.kind, s.outline, point);
  }
  show_handles(s);
  return result;
}

int edit_words(ChangeSession& s) {
  Editor& editor = s.editor;
  hide_handles(s);
  resketch_around_object(editor, SELECT_TEXT);
  xor_object_sketch(editor, SELECT_TEXT);
  PackedText& text = editor.doc.current.text.text;
  const int result = text_editor(editor, text_editor_window(), text);
  // Lays the text out again before drawing, as the words may have changed its extent; the outline
  // is remade for the same reason.
  xor_object_sketch(editor, SELECT_TEXT);
  remake_outline(s);
  show_handles(s);
  return result;
}

// Position, Size and View Angle work over a sketch of the display, without the handles.
int arrange(ChangeSession& s, ChangeAction action) {
  Editor& editor = s.editor;
  const int kind = s.menu.kind;
  hide_handles(s);
  resketch_around_object(editor, kind);
  int result = EV_ESC;
  if (action == ACT_POSITION) {
    // With no handle clicked, the object is held by the outline's own move handle.
    result = move_object_position(editor, kind, s.outline, s.outline.move_handle);
  } else if (action == ACT_SIZE) {
    result = scale_object(editor, kind, s.outline);
  } else {
    result = rotate_object(editor, kind);
    // rotate_object is not given the outline, so it is remade here; the other two do that
    // themselves.
    remake_outline(s);
  }
  show_handles(s);
  return result;
}

// Writes the edits, parks the object and hands the display to the renderer, which starts the
// editor again in this menu. Back here only when the renderer could not be started.
void redraw_from_menu(ChangeSession& s) {
  Editor& editor = s.editor;
  // When the write fails, the menu goes on with the edits still pending.
  if (s.edited && !write_edits(s)) return;
  s.edited = false;
  if (s.rescale) write_edits(s);
  if (!save_object_to_temp(editor, s.menu.written)) return;
  hide_handles(s);
  // The second word is looked up by change_menu_of_word when the editor resumes.
  editor.handover.reentry_lines = {"Change", s.menu.word};
  clear_display_area(editor);
  redraw_display(editor);
  // The renderer did not start: words left behind could send a later resume into this menu.
  editor.handover.reentry_lines.clear();
  load_object_from_temp(editor, s.menu.written);
  s.outline = make_object_outline(editor, s.menu.kind);
  show_handles(s);
}

// Carries out one menu item. The loop marks the session as edited on a result other than EV_ESC,
// so a refusal has to be given as EV_ESC.
int run_sub_command(ChangeSession& s, ChangeAction action) {
  Editor& editor = s.editor;
  switch (action) {
    case ACT_AXIS_LIMIT: {
      const int result = edit_axis_limits(editor);
      // Changed limits or data call for new axis scales; the work waits until write_edits, so that
      // several edits cost one scaling.
      if (result != EV_ESC) s.rescale = true;
      return result;
    }
    case ACT_BURY:
      // The refusal code 0 is turned into EV_ESC; passed on as it is, it would count as an edit.
      return bury_object(editor, s.menu.kind) == 0 ? EV_ESC : 1;
    case ACT_UNCOVER:
      return uncover_object(editor, s.menu.kind) == 0 ? EV_ESC : 1;
    case ACT_DATA: {
      show_error(editor.ui, "Edit graph data or press F3 for directory");
      const int result = edit_data_file_table(editor, 0);
      if (result != EV_ESC) s.rescale = true;
      return result;
    }
    case ACT_FORMULA: {
      // The evaluator ends this editor: the edits are written first, and the graph is parked
      // as for a redraw, so that the resumed editor re-enters this menu.
      if (s.edited && !rewrite_display(editor, REWRITE_REPLACE, s.menu.written)) return EV_ESC;
      if (!save_object_to_temp(editor, s.menu.written)) return EV_ESC;
      editor.handover.reentry_lines = {"Change", "Graph", "Formula"};
      const int result = edit_data_set_formula(editor, data_tool_hooks());
      editor.handover.reentry_lines.clear();
      return result;
    }
    case ACT_LABELS:
      return edit_axis_labels(editor);
    case ACT_NUMBERING:
      return edit_axis_numbering(editor);
    case ACT_OPTIONS: {
      const int result = s.menu.options(editor);
      // A border or box changes the outline's handles.
      hide_handles(s);
      remake_outline(s);
      show_handles(s);
      return result;
    }
    case ACT_POSITION:
    case ACT_SIZE:
    case ACT_VIEW_ANGLE:
      return arrange(s, action);
    case ACT_WORDS:
      return edit_words(s);
    // Continue and Redraw are dealt with in the loop and do not get this far.
    default:
      return EV_ESC;
  }
}

// Without pending edits the menu just closes, with no rewrite and no redraw.
void leave_with_continue(ChangeSession& s) {
  Editor& editor = s.editor;
  hide_handles(s);
  if (!s.edited) return;
  if (!write_edits(s)) return;
  // Cleared before the redraw, so that an editor started again does not return to this menu.
  editor.handover.reentry_lines.clear();
  redraw_or_sketch(editor);
}

void leave_with_esc(ChangeSession& s) {
  hide_handles(s);
  if (!s.edited) return;
  // The edits are dropped: the work file still holds the object as it was.
  clear_display_area(s.editor);
  sketch_display(s.editor);
}

// The menu loop, ended by Continue or Esc. On a resume the parked object is loaded first, and
// without it no menu opens.
void run_change_menu(Editor& editor, const ChangeMenuKind& menu, bool resume) {
  ChangeSession s{editor, menu, {}};
  if (resume) {
    if (!load_object_from_temp(editor, menu.written)) return;
    const auto& words = editor.handover.reentry_lines;
    // Back from the formula evaluator, the graph counts as edited, so that Continue scales the
    // axes and writes it. The words are a reference to the re-entry lines and must be read before
    // those are cleared.
    if (words.size() == 3 && words[2] == "Formula") s.edited = s.rescale = true;
    editor.handover.reentry_lines.clear();
  }
  s.outline = make_object_outline(editor, menu.kind);
  show_handles(s);
  std::vector<MenuItem> items;
  // Kept in the order of menu.items, because the chosen row indexes that table.
  for (const ChangeItem& item : menu.items) items.push_back(item.item);
  for (;;) {
    const int choice = run_menu(editor.ui, items, menu.title);
    const bool click = choice == EV_LEFT_CLICK;
    const bool known = choice >= 0 && choice < static_cast<int>(menu.items.size());
    // Other codes just open the menu again.
    if (!click && !known && choice != EV_ESC) continue;
    // A click or Esc has no row and gets ACT_CONTINUE as a filler; the test of known below keeps
    // it from leaving like Continue.
    const ChangeAction action = known ? menu.items[choice].action : ACT_CONTINUE;
    if (known && action == ACT_CONTINUE) {
      leave_with_continue(s);
      return;
    }
    if (menu.writes_at_once && action != ACT_OPTIONS && s.edited) {
      // On Esc a successful write clears the flag, so leave_with_esc finds nothing to drop. After
      // a failed one the flag stays set and Esc drops the edits as in the other menus.
      if (write_edits(s)) s.edited = false;
    }
    if (choice == EV_ESC) {
      leave_with_esc(s);
      return;
    }
    if (click) {
      if (handle_click(s) != EV_ESC) s.edited = true;
    } else if (action == ACT_REDRAW) {
      redraw_from_menu(s);
    } else if (run_sub_command(s, action) != EV_ESC) {
      s.edited = true;
    }
  }
}

}  // namespace

void change_command(Editor& editor, int mode, int select_kind) {
  const Document& doc = editor.doc;
  // A display with no objects can still have its backdrop changed. A resume skips the test, as its
  // object comes from the temporary store.
  if (mode != CHANGE_RESUME && doc.object_count == 0 && doc.backdrop.backdrop_on == 0) {
    message_box_ok(editor.ui, "Nothing to change");
    return;
  }
  const ChangeMenuKind* menu = nullptr;
  if (mode == CHANGE_RESUME) {
    const auto& words = editor.handover.reentry_lines;
    // The first word is not examined here; fewer than two words or an unknown one clears the lines
    // and ends the command.
    menu = words.size() >= 2 ? change_menu_of_word(words[1]) : nullptr;
    if (menu == nullptr) {
      editor.handover.reentry_lines.clear();
      return;
    }
  } else {
    if (mode == CHANGE_PICK) {
      select_kind = select_object(editor, "Select object to change [%d: %s]", TABLE_ALL, false);
      if (select_kind == EV_ESC) return;
    }
    if (select_kind == SELECT_BACKDROP) {
      change_backdrop(editor);
      return;
    }
    menu = change_menu_of(select_kind);
    if (menu == nullptr) return;
  }
  run_change_menu(editor, *menu, mode == CHANGE_RESUME);
}

void change_backdrop(Editor& editor) {
  Document& doc = editor.doc;
  // Put back on a cancel and on a failed rewrite, so that memory keeps agreeing with the stored
  // header.
  const BackdropBlock before = doc.backdrop;
  if (edit_edge_options(editor, "CHANGE BACKDROP") == EV_ESC) {
    doc.backdrop = before;
    return;
  }
  // The backdrop is no entry in the object list, so no object is current during the header
  // rewrite.
  doc.current_object = -1;
  if (!rewrite_display(editor, REWRITE_HEADER_ONLY, static_cast<ObjectKind>(SELECT_BACKDROP))) {
    doc.backdrop = before;
    return;
  }
  editor.handover.reentry_lines.clear();
  if (editor.settings.auto_redraw == 1) {
    clear_display_area(editor);
    redraw_display(editor);
  } else {
    show_error(editor.ui, "Select Redraw to view new backdrop");
  }
}

// Redraws the view as a sketch while keeping the current object with its unwritten edits: it is
// parked, the display is sketched, and the object and its index are put back. Does nothing while a
// sketch is pending.
void resketch_around_object(Editor& editor, int select_kind) {
  if (editor.view.sketch_pending) return;
  Document& doc = editor.doc;
  const int current = doc.current_object;
  const ObjectKind kind =
      select_kind == SELECT_LEGEND ? OBJECT_GRAPH : static_cast<ObjectKind>(select_kind);
  // If the object cannot be parked, the view is left as it is, since sketching could then cost the
  // edits.
  if (!save_object_to_temp(editor, kind)) return;
  clear_display_area(editor);
  sketch_display(editor);
  load_object_from_temp(editor, kind);
  doc.current_object = current;
}

// An empty name counts as a cancel. The kind is set to a graph before the load, whose result other
// than EV_ESC becomes 1.
int graph_library_command(Editor& editor) {
  std::string name;
  if (prompt_filename(editor.ui, "GRAPH LIBRARY FILENAME", name, "LCF", true) == EV_ESC ||
      name.empty()) {
    return EV_ESC;
  }
  editor.doc.current.kind = OBJECT_GRAPH;
  return load_library_graph(editor, name) == EV_ESC ? EV_ESC : 1;
}
