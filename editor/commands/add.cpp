/*
 * Runs the ADD menu and the popup menu of a selected object. A new arrow, frame, graph or text is
 * built in the document's current object, placed by the user, and then handed to
 * append_new_object, which writes it to the display and shows it. Data, axis labels and legends
 * instead change a graph picked first and replace it in the display, while the backdrop lives in
 * the display's header. The commands return on a cancel before they rewrite the display. Whether a
 * result is sketched or drawn by the renderer depends on the view's sketch_pending flag.
 */
#include "editor/commands/add.h"
#include "core/files/paths.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "editor/commands/arrange.h"
#include "editor/commands/change.h"
#include "editor/commands/erase.h"
#include "editor/commands/file_menu.h"
#include "editor/commands/redraw.h"
#include "editor/document/document.h"
#include "editor/forms/forms.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/view/editor_text.h"
#include "editor/view/object_table.h"
#include "editor/view/placement.h"
#include "editor/view/sketch.h"

namespace {

using AddRun = void (*)(Editor&);

// Keeps a menu line and its command together, so that the index run_menu returns picks the command
// directly and the two cannot drift apart.
struct AddEntry {
  MenuItem item;
  AddRun run;
};

constexpr AddEntry ADD_ENTRIES[] = {
    {{"Arrow", "Add highlighting arrow"}, add_arrow},
    {{"Backdrop", "Add solid backdrop"}, add_backdrop},
    {{"Data", "Add curve or surface to graph"}, add_data},
    {{"Frame", "Add highlighting frame"}, add_frame},
    {{"Graph", "Add a new graph"}, add_graph_menu},
    {{"Labels", "Add axis labels to a graph"}, add_axis_labels},
    {{"Legend", "Add a legend to a graph"}, add_legend},
    {{"Text", "Add a title or text to the display"}, add_text},
};

// The graph types of the ADD GRAPH items; the library item takes its type from the file.
constexpr int FROM_LIBRARY = -1;

// As with AddEntry, the menu's index selects the row, so rows can be reordered or added without
// touching add_graph_menu.
struct GraphEntry {
  MenuItem item;
  int graph_type;
};

constexpr GraphEntry GRAPH_ENTRIES[] = {
    {{"Bar", "Add horizontal barchart"}, GRAPH_BAR},
    {{"Column", "Add vertical column chart"}, GRAPH_COLUMN},
    {{"Eye Diag", "Add eye-diagram"}, GRAPH_EYE},
    {{"Histo-1", "Add 1-variable histogram"}, GRAPH_HISTO_1},
    {{"Histo-2", "Add 2-variable histogram"}, GRAPH_HISTO_2},
    {{"Library", "Add pre-configured graph from library"}, FROM_LIBRARY},
    {{"Parametric", "Add parametric graph"}, GRAPH_PARAMETRIC},
    {{"Pie", "Add piechart"}, GRAPH_PIE},
    {{"Polar", "Add polar chart"}, GRAPH_POLAR},
    {{"Smith", "Add Smith chart"}, GRAPH_SMITH},
    {{"Surface", "Add surface or trajectory plot"}, GRAPH_SURFACE},
    {{"Topograph", "Add topographic plot"}, GRAPH_TOPOGRAPH},
    {{"Transfer", "Add transfer plot"}, GRAPH_TRANSFER},
    {{"X-Y Plot", "Add x-y plot"}, GRAPH_XY},
};

constexpr MenuItem CONTINUE_ITEMS[] = {{"Continue", "Save position and return"}};

// The order matters: object_popup_menu compares the choice with 0, 1 and 2, and shows just the
// first two items for anything but a graph. Library must therefore stay last.
constexpr MenuItem POPUP_ITEMS[] = {
    {"Change", "Change format or appearance of selected object"},
    {"Erase", "Erase object"},
    {"Library", "Save graph as new library type"},
};

constexpr int16_t STANDARD_STYLE = 0x0A0F;  // WidthColourWord: width 0.002, colour 15

// Callers name Entry outright, because a span's element type is not deduced from a plain array.
template <typename Entry>
std::vector<MenuItem> items_of(std::span<const Entry> entries) {
  std::vector<MenuItem> items;
  for (const Entry& entry : entries) items.push_back(entry.item);
  return items;
}

// The graphs of the work file, counted afresh: the count in memory may be from before a load.
int count_graphs(Editor& editor) {
  // Counts from the file and stores the result in the document, so later changes to graph_count
  // start from a true number.
  const DisplayReadResult read = read_work_display(editor, false);
  int graphs = 0;
  for (const DisplayObject& object : read.display.objects) {
    if (object.kind == OBJECT_GRAPH) graphs += 1;
  }
  editor.doc.graph_count = graphs;
  return graphs;
}

// Picks a graph for Data, Labels and Legend; false after "Add a graph first" or a cancel.
bool pick_graph(Editor& editor) {
  if (count_graphs(editor) == 0) {
    message_box_ok(editor.ui, "Add a graph first");
    return false;
  }
  return select_object(editor, "Select graph", TABLE_GRAPHS, false) == SELECT_GRAPH;
}

// Sketches an object, and with a graph its legend too. append_new_object and add_legend call it a
// second time to take the sketch off again when the rewrite fails.
void sketch_new_object(Editor& editor, int select_kind) {
  object_has_sketch(editor, select_kind);
  sketch_object(editor, select_kind);
  if (select_kind == SELECT_GRAPH) sketch_object(editor, SELECT_LEGEND);
}

// The common ending: the new object goes to the end of the display and is shown, sketched when
// the screen holds a sketch, else drawn by the renderer over the picture.
void append_new_object(Editor& editor, int select_kind, const char* drawing_message) {
  Document& doc = editor.doc;
  // Kept in a local so that the sketch, its removal after a failure and the choice of ending all
  // follow the same answer.
  const bool sketching = editor.view.sketch_pending;
  if (sketching) sketch_new_object(editor, select_kind);
  // Indices start at 0, so the count is the index of the new last object: with three objects, 0 to
  // 2, the new one is 3.
  doc.current_object = doc.object_count;
  // The cast relies on the selection kinds and object kinds having the same numbers for whatever
  // is passed here.
  if (!rewrite_display(editor, REWRITE_APPEND, static_cast<ObjectKind>(select_kind))) {
    // Not added: the sketch must not show it.
    if (sketching) sketch_new_object(editor, select_kind);
    // Takes back the increment add_graph_menu makes just before it calls this function.
    if (select_kind == SELECT_GRAPH) doc.graph_count -= 1;
    return;
  }
  if (sketching) return;
  show_message(editor.ui, drawing_message);
  draw_object_via_renderer(editor, doc.current_object);
}

// A fresh current object of the kind, so that nothing of the object loaded last carries over.
void start_new_object(Editor& editor, ObjectKind kind) {
  // The whole record is replaced first and the kind set after it; the other way round the kind
  // would be lost.
  editor.doc.current = DisplayObject{};
  editor.doc.current.kind = kind;
}

// Number size is the one default that depends on the type here; set_new_graph_defaults adjusts the
// rest axis by axis.
AxisRecord new_axis_record(int graph_type) {
  AxisRecord axis;
  axis.number_size = graph_type == GRAPH_SMITH ? 120 : 240;
  return axis;
}

// Any kind other than text and legend gets the graph wording, so a new kind passed to
// place_new_object needs its own case here and in place_message.
const char* place_title(int select_kind) {
  if (select_kind == SELECT_TEXT) return "MOVE TEXT";
  return select_kind == SELECT_LEGEND ? "MOVE LEGEND" : "MOVE GRAPH";
}

const char* place_message(int select_kind) {
  if (select_kind == SELECT_TEXT) return "Position text";
  return select_kind == SELECT_LEGEND ? "Position legend" : "Position graph";
}

// The MOVE menu with the handles: a click on a side handle moves the object, on a corner
// handle stretches it.
int place_by_mouse(Editor& editor, int select_kind, OutlineRecord& outline) {
  EditorUi& ui = editor.ui;
  // The handles are shown by a toggle, so calls must pair up: on here, off before a move or
  // stretch, on again after it, and off at the end.
  toggle_object_handles(ui, outline);
  int result = EV_NONE;
  while (result == EV_NONE) {
    const int choice = run_menu(ui, CONTINUE_ITEMS, place_title(select_kind));
    // Index 0 is the single Continue item, and Enter means the same. Results that match none of
    // the branches leave the loop running and bring the menu up again.
    if (choice == 0 || choice == EV_ENTER) {
      result = EV_ENTER;
    } else if (choice == EV_ESC) {
      result = EV_ESC;
    } else if (choice == EV_LEFT_CLICK) {
      // The table is made anew for each click, so the search uses the outline as it stands after
      // earlier moves.
      const ObjectTable table{{outline}};
      const auto nearest = nearest_outline_point(editor, table);
      // No point was found for the click; the handles have not been toggled yet, so they simply
      // stay up.
      if (!nearest) continue;
      toggle_object_handles(ui, outline);
      // Role 2 marks a corner handle, which stretches; a point with another role moves the object.
      if (outline.roles[nearest->point] == 2) {
        stretch_object_shape(editor, select_kind, outline, nearest->point);
      } else {
        move_object_position(editor, select_kind, outline, nearest->point);
      }
      // Puts the position message back up after the move or stretch, for the next round of the
      // menu.
      show_error(ui, place_message(select_kind));
      toggle_object_handles(ui, outline);
    }
  }
  // Toggling without this test would draw the handles if they were already off.
  if (outline.handles_shown) toggle_object_handles(ui, outline);
  return result;
}

}  // namespace

CellRect text_editor_window() {
  // Six lines of 56 columns: the width at which typed lines wrap, on every screen.
  return {17, 10, 77, 19};
}

// Fills the current graph's header, texts and axes by its type, so graph_type must be set before
// the call. It replaces the axes and frees the curves, so it suits a new graph and would wipe an
// existing one.
void set_new_graph_defaults(Editor& editor) {
  GraphPart& graph = editor.doc.current.graph;
  const int type = graph.header.graph_type;
  GraphHeader& h = graph.header;
  h.axis_style = STANDARD_STYLE;
  h.grid_style = encode_width_colour(0.0, 15);
  h.plot_frame_style = STANDARD_STYLE;
  h.background = 0;
  h.legend_style = STANDARD_STYLE;
  // Both options are cleared first, so types not named below, such as an x-y plot, keep 0 in both.
  // A pie ends with 1 and 2, a column chart with 0 and 1.
  h.type_option_1 = 0;
  h.type_option_2 = 0;
  if (type == GRAPH_SURFACE || type == GRAPH_HISTO_2) h.type_option_1 = 1;  // hidden lines
  if (type == GRAPH_HISTO_1) h.type_option_1 = 1;                           // statistics
  if (type == GRAPH_COLUMN || type == GRAPH_BAR) h.type_option_2 = 1;       // bar fill
  if (type == GRAPH_PIE) {
    h.type_option_1 = 1;  // label location
    h.type_option_2 = 2;  // fill
  }
  h.show_percentages = 0;
  h.legend_box = BORDER_SINGLE;
  h.grid_texture = 0x1111;
  graph.complex_visibility = 0;
  graph.graph_text_1.clear();
  graph.graph_text_2.clear();
  graph.graph_text_3.clear();
  graph.axis_titles = {};
  free_curve_records(graph);
  // This must come before the settings below, which change single fields of these fresh records
  // and would otherwise be overwritten.
  for (AxisRecord& axis : graph.axes) axis = new_axis_record(type);
  AxisRecord& x = graph.axes[0];
  AxisRecord& y = graph.axes[1];
  AxisRecord& z = graph.axes[2];
  // Surfaces and 2-variable histograms get suppression 2 on both x and y, a polar chart on y
  // alone; the other types keep the record's default.
  if (type == GRAPH_SURFACE || type == GRAPH_HISTO_2) x.suppression = y.suppression = 2;
  if (type == GRAPH_POLAR) y.suppression = 2;
  x.orientation = 0;
  y.orientation = (type == GRAPH_SURFACE || type == GRAPH_HISTO_2) ? 0 : 1;
  z.orientation = 1;
  // Format 0 goes to x in a column chart and to y in a bar chart, whose bars run horizontally; the
  // remaining axes get 6.
  x.number_format = type == GRAPH_COLUMN ? 0 : 6;
  y.number_format = type == GRAPH_BAR ? 0 : 6;
  z.number_format = 6;
}

// Leaves backdrop_on alone; add_backdrop sets it once the user has accepted the options.
void set_backdrop_defaults(Editor& editor) {
  BackdropBlock& b = editor.doc.backdrop;
  b.backdrop_colour = 15;
  b.edge_colour = 15;
  b.edge_type = EDGE_NONE;
  b.spare_1 = 0;
  b.spare_2 = 0;
  b.edge_width = 100;
}

void add_command(Editor& editor) {
  const std::vector<MenuItem> items = items_of<AddEntry>(ADD_ENTRIES);
  const int choice = run_menu(editor.ui, items, "ADD");
  // A result outside the table's indices, as for a cancelled menu, runs nothing.
  if (choice >= 0 && choice < static_cast<int>(std::size(ADD_ENTRIES))) {
    ADD_ENTRIES[choice].run(editor);
  }
}

void object_popup_menu(Editor& editor) {
  const int kind = select_object(editor, "Select object [%d: %s]", TABLE_ALL, true);
  // This test must stay ahead of the use of kind as an index into SELECT_KIND_NAMES.
  if (kind == EV_ESC) return;
  const size_t count = kind == SELECT_GRAPH ? 3 : 2;
  const int choice =
      run_menu(editor.ui, std::span(POPUP_ITEMS, count), upper_case(SELECT_KIND_NAMES[kind]));
  if (choice == 0) {
    change_command(editor, CHANGE_GIVEN_KIND, kind);
  } else if (choice == 1) {
    erase_object(editor, kind);
  } else if (choice == 2) {
    save_current_graph_to_library(editor);
  }
}

void add_arrow(Editor& editor) {
  start_new_object(editor, OBJECT_ARROW);
  if (place_arrow_or_frame(editor, SELECT_ARROW, PLACE_BOTH) == EV_ESC) return;
  // The vector is normalised after placing and before the append, so the stored arrow has the
  // normalised form.
  normalise_arrow_vector(editor);
  ArrowPart& arrow = editor.doc.current.arrow;
  arrow.arrow_colour = 15;
  arrow.arrow_type = ARROW_POINTED;
  append_new_object(editor, SELECT_ARROW, "Drawing arrow...");
}

void add_backdrop(Editor& editor) {
  Document& doc = editor.doc;
  if (doc.backdrop.backdrop_on != 0) {
    message_box_ok(editor.ui, "Cannot add more than 1 backdrop");
    return;
  }
  // The defaults overwrite the block before the user has agreed to anything, so this copy restores
  // it after Esc and after a failed rewrite.
  const BackdropBlock before = doc.backdrop;
  set_backdrop_defaults(editor);
  if (edit_edge_options(editor, "ADD BACKDROP") == EV_ESC) {
    doc.backdrop = before;
    return;
  }
  // Set ahead of the rewrite so that the header written to the display has the backdrop switched
  // on.
  doc.backdrop.backdrop_on = 1;
  // The backdrop is not in the object list; -1 stands for it here and in the call to the renderer.
  doc.current_object = -1;
  if (!rewrite_display(editor, REWRITE_HEADER_ONLY, static_cast<ObjectKind>(SELECT_BACKDROP))) {
    doc.backdrop = before;
    return;
  }
  if (editor.view.sketch_pending) {
    sketch_object(editor, SELECT_BACKDROP);
    return;
  }
  show_message(editor.ui, "Drawing backdrop...");
  draw_object_via_renderer(editor, -1);
}

void add_data(Editor& editor) {
  if (!pick_graph(editor)) return;
  GraphPart& graph = editor.doc.current.graph;
  show_error(editor.ui, "Enter new data file name or press F3 for directory");
  // Passes the number of curves the graph already has, which is the index just past the last one:
  // 2 for a graph with curves 0 and 1. A new graph passes 0.
  if (edit_data_file_table(editor, static_cast<int>(graph.curves.size())) == EV_ESC) return;
  // The axes are scaled after the data is edited and before the rewrite, so that the stored axes
  // take the new curves into account.
  autoscale_axes(editor);
  if (!rewrite_display(editor, REWRITE_REPLACE, OBJECT_GRAPH)) return;
  show_error(editor.ui, "Select Redraw to view data");
}

void add_frame(Editor& editor) {
  start_new_object(editor, OBJECT_FRAME);
  if (place_arrow_or_frame(editor, SELECT_FRAME, PLACE_BOTH) == EV_ESC) return;
  FramePart& frame = editor.doc.current.frame;
  // The corners the user placed can come in any order, so they are put in order before the frame
  // is stored.
  order_frame_corners(frame);
  frame.frame_fill = 0;
  frame.frame_type = BORDER_SINGLE;
  frame.frame_colour = 15;
  frame.frame_texture = -1;
  frame.frame_width = 0;  // the thinnest line
  append_new_object(editor, SELECT_FRAME, "Drawing frame...");
}

void add_graph_menu(Editor& editor) {
  const std::vector<MenuItem> items = items_of<GraphEntry>(GRAPH_ENTRIES);
  const int choice = run_menu(editor.ui, items, "ADD GRAPH");
  if (choice < 0 || choice >= static_cast<int>(std::size(GRAPH_ENTRIES))) return;
  const int type = GRAPH_ENTRIES[choice].graph_type;
  Document& doc = editor.doc;
  if (type == FROM_LIBRARY) {
    start_new_object(editor, OBJECT_GRAPH);
    if (graph_library_command(editor) == EV_ESC) return;
    // A library graph brings its own placement matrices, so the document's angles are derived from
    // them. The other branch resets the placement instead.
    doc.view_angles = matrix_to_view_angles(doc.current.placement.matrix);
    doc.legend_angles = matrix_to_view_angles(doc.current.graph.legend_placement.matrix);
  } else {
    start_new_object(editor, OBJECT_GRAPH);
    // The type goes in before set_new_graph_defaults, which reads it to choose the options and
    // axis settings.
    doc.current.graph.header.graph_type = static_cast<int16_t>(type);
    set_new_graph_defaults(editor);
    reset_object_placement(editor, SELECT_GRAPH);
  }
  show_error(editor.ui, "Edit graph data or press F3 for directory");
  if (edit_data_file_table(editor, 0) == EV_ESC) return;
  autoscale_axes(editor);
  if (place_new_object(editor, SELECT_GRAPH) == EV_ESC) return;
  // Counted after the last point where the user can cancel; append_new_object lowers the count
  // again if the rewrite fails.
  doc.graph_count += 1;
  append_new_object(editor, SELECT_GRAPH, "Drawing graph...");
}

void add_axis_labels(Editor& editor) {
  if (!pick_graph(editor)) return;
  if (edit_axis_labels(editor) == EV_ESC) return;
  if (!rewrite_display(editor, REWRITE_REPLACE, OBJECT_GRAPH)) return;
  show_error(editor.ui, "Select Redraw to view axis labels");
}

void add_legend(Editor& editor) {
  if (!pick_graph(editor)) return;
  Document& doc = editor.doc;
  // A reference into the current object, so it shows what the data table changes below, while the
  // decoded style is a copy from before the edit.
  GraphHeader& header = doc.current.graph.header;
  const WidthColour style = decode_width_colour(header.legend_style);
  // A legend counts as present when it has both a visible colour and at least one line. A graph in
  // colour 15 without descriptions has no lines and goes on to the table.
  if (style.colour != 0 && editor_build_legend_text_grid(editor).line_count > 0) {
    show_error(editor.ui, "Graph already has a legend: select Change Legend");
    return;
  }
  show_error(editor.ui, "Add legend description(s) to \"Legend description\" field");
  if (edit_data_file_table(editor, 0) == EV_ESC) return;
  // Colour 0 would leave the new legend hidden, so it becomes 15 with the width kept. The style is
  // decoded afresh because the edit may have changed it.
  if (decode_width_colour(header.legend_style).colour == 0) {
    header.legend_style = encode_width_colour(decode_width_colour(header.legend_style).width, 15);
  }
  object_has_sketch(editor, SELECT_LEGEND);
  if (place_new_object(editor, SELECT_LEGEND) == EV_ESC) return;
  const bool sketching = editor.view.sketch_pending;
  if (sketching) sketch_new_object(editor, SELECT_LEGEND);
  // The legend is part of its graph, so the graph is replaced in the display and no object is
  // added.
  if (!rewrite_display(editor, REWRITE_REPLACE, OBJECT_GRAPH)) {
    if (sketching) sketch_new_object(editor, SELECT_LEGEND);
    return;
  }
  if (sketching) return;
  show_message(editor.ui, "Drawing legend...");
  draw_object_via_renderer(editor, doc.current_object);
}

void add_text(Editor& editor) {
  start_new_object(editor, OBJECT_TEXT);
  Document& doc = editor.doc;
  doc.current.text.text_box = 0;
  doc.current.text.text = PackedText{};
  reset_object_placement(editor, SELECT_TEXT);
  // The same 30 points at which draw_text_object lays a text out, set before editing and placing
  // so that the outline is measured at the height used for drawing.
  editor_set_text_height_points(editor, 30);
  if (text_editor(editor, text_editor_window(), doc.current.text.text) == EV_ESC) return;
  if (place_new_object(editor, SELECT_TEXT) == EV_ESC) return;
  // The common ending sketches it, once, over a sketch.
  append_new_object(editor, SELECT_TEXT, "Drawing text...");
}

// Lets the user position the current object and returns EV_ESC on a cancel, which callers must
// test before storing it. The object's placement and its outline have to be set up beforehand,
// since the handles and the sketch are made from them.
int place_new_object(Editor& editor, int select_kind) {
  EditorUi& ui = editor.ui;
  show_error(ui, place_message(select_kind));  // it stands while the MOVE menu is up
  object_has_sketch(editor, select_kind);
  OutlineRecord outline = make_object_outline(editor, static_cast<SelectKind>(select_kind));
  sketch_object(editor, select_kind);
  int result = EV_ESC;
  if (is_mouse_present(ui.console)) {
    result = place_by_mouse(editor, select_kind, outline);
  } else {
    // Without a mouse there is no handle menu: the object is moved once by its move_handle, and
    // that call's result is returned.
    result = move_object_position(editor, select_kind, outline, outline.move_handle);
  }
  // Repeats the opening pair of calls after Enter and Esc alike, which takes the temporary sketch
  // off; append_new_object then sketches an accepted object itself.
  object_has_sketch(editor, select_kind);
  sketch_object(editor, select_kind);
  // The position message was put up to stand, so its pending flag is dropped before the empty
  // message replaces it.
  ui.message_pending = false;
  show_message(ui, "");
  return result;
}
