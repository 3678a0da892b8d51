// The data cursor: every set of every curve of the current graph in one sequence, one set
// loaded at a time, and a cursor that walks its points (or grid nodes, or histogram bins) with
// a readout of their values in four boxes below the picture. The same walk picks a set or marks
// a range for processing, and picks the set the spreadsheet opens.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/console/bevels.h"
#include "core/data/histogram_bins.h"
#include "core/files/paths.h"
#include "editor/data/data_tools.h"
#include "editor/document/document.h"
#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/view/object_table.h"
#include "editor/view/view_geometry.h"
#include "editor/view/xor_outlines.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"

namespace {

constexpr int MAX_CURSOR_STEP = 1000;
constexpr int CONTINUE_BUTTON = EV_MENU_BUTTON_BASE;  // the one item of the DATA CURSOR menu
constexpr size_t MAX_INDEXED_SETS = 65535;

// The PC character set's theta and phi, for cylindrical and spherical readouts.
constexpr char THETA = static_cast<char>(233);
constexpr char PHI = static_cast<char>(232);

constexpr MenuItem CURSOR_ITEMS[] = {{"Continue", "Leave the data cursor"}};
constexpr MenuItem TRANSFER_ITEMS[] = {
    {"Input", "Select input curve (lower-left quadrant)"},
    {"Output", "Select output curve (upper-right quadrant)"},
};
constexpr MenuItem QUADRANT_ITEMS[] = {
    {"X vs pt", "Select x vs point (lower-right quadrant)"},
    {"Y vs pt", "Select y vs point (upper-left quadrant)"},
    {"X vs Y", "Select x vs y (upper-right quadrant)"},
};

int16_t graph_type_of(const Editor& editor) { return editor.doc.current.graph.header.graph_type; }

bool is_grid(const DataBlockStore& store) { return store.surface_layout; }

// Points of an x-y set, or grid rows and columns (nodes) of a grid.
int point_count(const DataBlockStore& store) {
  return is_grid(store) ? std::max(store.rows_per_block - 1, 0)
                        : static_cast<int>(std::min<uint32_t>(
                              store.total_rows, static_cast<uint32_t>(store.rows_per_block)));
}
int column_count(const DataBlockStore& store) {
  return is_grid(store) ? std::max(store.column_count - 1, 0) : 1;
}

bool present(const DataBlockStore& store, int i, int j) {
  return point_values_present(store, static_cast<uint32_t>(i), static_cast<uint32_t>(j));
}

// The first point with all its values from (i, j) on, in the direction, wrapping at the ends.
// `along_columns` steps the grid column first (Up and Down), else the point (grid row).
bool find_valid_point(const DataBlockStore& store, int& i, int& j, int direction,
                      bool along_columns = false) {
  const int rows = point_count(store), columns = column_count(store);
  if (rows == 0 || columns == 0) return false;
  int& inner = along_columns ? j : i;
  int& outer = along_columns ? i : j;
  const int inner_count = along_columns ? columns : rows;
  const int outer_count = along_columns ? rows : columns;
  for (long step = 0; step < static_cast<long>(rows) * columns; ++step) {
    if (present(store, i, j)) return true;
    inner += direction;
    if (inner >= inner_count || inner < 0) {
      inner = inner >= inner_count ? 0 : inner_count - 1;
      outer = (outer + direction + outer_count) % outer_count;
    }
  }
  return false;
}

// An x-y store of `rows` rows and `columns` columns, every cell 0.
DataBlockStore plain_store(int rows, int columns, bool grid) {
  DataBlockStore store;
  store.rows_per_block = rows;
  store.total_rows = static_cast<uint32_t>(rows);
  store.column_count = columns;
  store.file_columns = static_cast<uint32_t>(columns);
  store.block_count = 1;
  store.surface_layout = grid;
  store.cells.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0.0);
  return store;
}

// A histogram's cursor walks its bins, not its samples. The bins are counted with a copy of
// the axes, so that walking them leaves the graph as it is. The stored values are already in
// axis units: the axis conversions are not applied to them again.
bool expand_sampled_data_set(const GraphPart& graph, CurveData& curve) {
  std::array<AxisRecord, 3> axes = graph.axes;
  HistogramBins bins;
  bin_values(bins, curve, axes, static_cast<uint32_t>(point_count(curve.store)));
  const AxisRecord& x = axes[0];
  const AxisRecord& y = axes[1];
  if (graph.header.graph_type == GRAPH_HISTO_1) {
    if (x.minor_step == 0) return false;
    const double rows = std::trunc((x.maximum - x.minimum) / x.minor_step + 1.0);
    if (!(rows >= 1) || rows > HISTOGRAM_BINS) return false;
    DataBlockStore store = plain_store(static_cast<int>(rows), 2, false);
    for (int i = 0; i < store.rows_per_block; ++i) {
      store_cell_ref(store, i, 0) = (i + 0.5) * x.minor_step + x.minimum;
      store_cell_ref(store, i, 1) = bins.counts[static_cast<size_t>(i)];
    }
    curve.store = std::move(store);
  } else {
    if (x.minor_step == 0 || y.minor_step == 0) return false;
    const double rows = std::trunc((x.maximum - x.minimum) / x.minor_step + 2.0);
    const double columns = std::trunc((y.maximum - y.minimum) / y.minor_step + 2.0);
    // Row 0 and column 0 hold the coordinates; the table has 100 bins a side.
    if (!(rows >= 3) || !(columns >= 3) || rows > HISTOGRAM_2D_SIDE + 1 ||
        columns > HISTOGRAM_2D_SIDE + 1)
      return false;
    DataBlockStore store = plain_store(static_cast<int>(rows), static_cast<int>(columns), true);
    for (int i = 1; i < store.rows_per_block; ++i)
      store_cell_ref(store, i, 0) = (i - 0.5) * x.minor_step + x.minimum;
    for (int j = 1; j < store.column_count; ++j)
      store_cell_ref(store, 0, j) = (j - 0.5) * y.minor_step + y.minimum;
    // Node (i, j) stands at the centre of bin (i - 1, j - 1), as a one-variable histogram's
    // row i stands at the centre of bin i.
    for (int i = 1; i < store.rows_per_block; ++i)
      for (int j = 1; j < store.column_count; ++j)
        store_cell_ref(store, i, j) = bins.counts[static_cast<size_t>(i - 1) +
                                                  HISTOGRAM_2D_SIDE * static_cast<size_t>(j - 1)];
    curve.store = std::move(store);
    curve.options.surface_layout = true;
  }
  curve.options.coordinate_system = COORD_RECTANGULAR;
  curve.conversions = {0, 0, 0};
  curve.settings.symbol_type = 0;
  return true;
}

// The characteristic curve of a transfer graph: curve 0's own set, read with a copy of the
// graph so that a failure leaves the curve record alone.
Characteristic read_characteristic(Editor& editor) {
  GraphPart graph = editor.doc.current.graph;
  CurveData curve = editor_curve(editor);
  Characteristic result;
  if (!read_characteristic_curve(curve, graph, editor_data_services(editor.ui))) return result;
  const uint32_t count = characteristic_point_count(curve);
  const DataBlockStore& store = curve.characteristic.store;
  for (uint32_t r = 0; r < count; ++r) {
    const auto row = static_cast<int32_t>(r);
    result.points.push_back({store_cell(store, row, 0), store_cell(store, row, 1)});
  }
  result.loaded = true;
  return result;
}

// The graph's axes, coordinates and angle unit as the renderer normalises a curve's points.
NormaliseContext normalise_context(const GraphPart& graph, const CurveData& curve) {
  NormaliseContext context;
  context.graph_type = graph.header.graph_type;
  for (size_t a = 0; a < 3; ++a) {
    const AxisRecord& axis = graph.axes[a];
    context.axes[a] = {axis.axis_type, axis.minimum, axis.maximum, axis.multiplier,
                       axis.minor_step};
  }
  context.coordinate_system = curve.options.coordinate_system;
  context.angles_in_degrees = curve.options.degrees;
  return context;
}

// An eye diagram's data period as a fraction of the X range; 0 folds nothing.
double eye_period(const GraphPart& graph) {
  const double period = std::strtod(graph.graph_text_1.c_str(), nullptr);
  const double fraction = period / (graph.axes[0].maximum - graph.axes[0].minimum);
  return std::isfinite(fraction) && fraction != 0 ? fraction : 0;
}

std::array<std::string, 3> coordinate_labels(int coordinate_system) {
  switch (coordinate_system) {
    case COORD_CYLINDRICAL:
      return {"R", std::string(1, THETA), "Z"};
    case COORD_SPHERICAL:
      return {"R", std::string(1, THETA), std::string(1, PHI)};
    default:
      return {"X", "Y", "Z"};
  }
}

// The readout of one cursor position: up to three labelled values, and the marks of the plot
// cube where the crosshair stands (three for parametric graphs and a transfer graph's input).
struct CursorReadout {
  std::array<std::string, 3> labels;
  std::array<double, 3> values{};
  int value_count = 0;
  std::array<Vec3, 3> marks{};
  int mark_count = 0;
};

// Point i (grid node i, j) of the loaded set, by the current graph's type.
CursorReadout cursor_readout(const GraphPart& graph, const DataSelection& s, int i, int j) {
  const CurveData& curve = s.curve;
  const int16_t type = graph.header.graph_type;
  const NormaliseContext context = normalise_context(graph, curve);
  CursorReadout r;
  auto value = [&r](std::string label, double v) {
    r.labels[static_cast<size_t>(r.value_count)] = std::move(label);
    r.values[static_cast<size_t>(r.value_count++)] = v;
  };
  auto mark = [&r](double x, double y, double z = 0) {
    r.marks[static_cast<size_t>(r.mark_count++)] = {x, y, z};
  };
  if (is_grid(curve.store)) {
    const Vec3 node{grid_x_value(curve, i, j), grid_y_value(curve, i, j),
                    grid_z_value(curve, i, j)};
    const std::array<std::string, 3> labels =
        type == GRAPH_HISTO_2 ? std::array<std::string, 3>{"V1", "V2", "N"}
                              : coordinate_labels(curve.options.coordinate_system);
    value(labels[0], node.x);
    value(labels[1], node.y);
    value(labels[2], node.z);
    Vec3 p = normalise_point(context, node);
    if (type != GRAPH_SURFACE)
      p = {std::clamp(p.x, -0.5, 0.5), std::clamp(p.y, -0.5, 0.5), std::clamp(p.z, -0.5, 0.5)};
    if (type != GRAPH_SURFACE && type != GRAPH_HISTO_2) p.z = 0;
    mark(p.x, p.y, p.z);
    return r;
  }
  const double x = row_x_value(curve, i), y = row_y_value(curve, i), z = row_z_value(curve, i);
  switch (type) {
    case GRAPH_PARAMETRIC: {
      const double t = point_number_value(curve, i);
      value(" T", t);
      value("X", x);
      value("Y", y);
      const double px = std::clamp(normalise_x(context, {x, y, 0}), 0.05, 0.5);
      const double py = std::clamp(normalise_y(context, {x, y, 0}), 0.05, 0.5);
      const double n = std::clamp(normalise_z_value(context, t), 0.0, 0.45);
      mark(px, py);
      mark(px, -(0.05 + n));
      mark(n - 0.5, py);
      return r;
    }
    case GRAPH_TRANSFER: {
      // Set 0 is the characteristic curve itself; another set is an input signal, its output
      // the characteristic lookup of its y.
      const bool input = s.set_number != 0;
      const double vi = input ? y : x;
      const double vo = input ? characteristic_curve_lookup(s.characteristic.points, y) : y;
      if (input) value("T", x);
      value("Vi", vi);
      value("Vo", vo);
      const double px = std::clamp(normalise_x(context, {vi, 0, 0}) - 0.55, -0.5, -0.05);
      const double py = std::clamp(normalise_y(context, {0, vo, 0}), 0.05, 0.5);
      const double n = std::clamp(normalise_z_value(context, x), 0.0, 0.45);
      mark(px, py);
      if (input) {
        mark(px, -0.05 - n);
        if (s.characteristic.loaded) mark(0.05 + n, py);
      }
      return r;
    }
    case GRAPH_HISTO_1:
      value("V", x);
      value("N", y);
      break;
    case GRAPH_EYE:
      value("T", x);
      value("X", y);
      break;
    case GRAPH_SMITH:
      value("R", x);
      value("X", y);
      break;
    default: {
      const std::array<std::string, 3> labels = coordinate_labels(curve.options.coordinate_system);
      value(labels[0], x);
      value(labels[1], y);
      value(labels[2], z);
      break;
    }
  }
  Vec3 p = normalise_point(context, {x, y, z});
  // A 3-D curve of a Surface graph keeps its height, and a point beyond the axes is shown
  // where it lies, outside the plot cube; on every other graph the point is held to the plot
  // square.
  if (type == GRAPH_SURFACE) {
    mark(p.x, p.y, p.z);
    return r;
  }
  if (type == GRAPH_EYE) {
    const double period = eye_period(graph);
    if (period != 0) p.x -= period * std::trunc((p.x + 0.5) / period);
  }
  mark(std::clamp(p.x, -0.5, 0.5), std::clamp(p.y, -0.5, 0.5));
  return r;
}

// ---- The readout boxes and the crosshair ---------------------------------------------------

// The picture below the readout strip, put back when the cursor leaves.
struct SavedStrip {
  SavedStrip(EditorUi& ui, const PixelRect& rect) : ui(ui), rect(rect) {
    MouseHidden hidden{ui.console};
    pixels = get_image(rect.x1, rect.y1, rect.x2, rect.y2);
  }
  ~SavedStrip() {
    if (pixels.empty()) return;
    MouseHidden hidden{ui.console};
    put_image(rect.x1, rect.y1, pixels, PUT_REPLACE);
  }
  SavedStrip(const SavedStrip&) = delete;
  SavedStrip& operator=(const SavedStrip&) = delete;
  EditorUi& ui;
  PixelRect rect;
  std::vector<uint8_t> pixels;
};

// One box of the strip with its text: a sunken panel in the 3-D look, else a filled box in
// colour 7 with an outline.
void draw_readout_box(EditorUi& ui, const PixelRect& box, std::string_view text) {
  const ScreenLayout& layout = ui.layout;
  const int column1 = box.x1 / layout.cw, column2 = box.x2 / layout.cw;
  const int row = box.y1 / layout.ch;
  const PixelRect edge{box.x1 - 1, box.y1 - 1, box.x2 + 1, box.y2 + 1};
  {
    MouseHidden hidden{ui.console};
    if (ui.colour_ui) {
      fill_pixel_rect(box, ui.colours.panel_background);
      draw_sunken_border_edge(edge.x1, edge.y1, edge.x2, edge.y2, true, true);
    } else {
      fill_pixel_rect(edge, 7);
      draw_double_frame(ui, edge, 15);
    }
  }
  set_text_background(ui, ui.colours.panel_background);
  const int width = column2 - column1 + 1;
  std::string cells(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  editor_write_bios_string(ui, column1, row, cells, ui.colours.menu_attribute);
}

void draw_readout(EditorUi& ui, const DataSelection& s, const CursorReadout& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%s: %d", is_grid(s.curve.store) ? "Surf" : "Curve",
                s.set_number + 1);
  draw_readout_box(ui, ui.layout.point_box, text);
  for (int k = 0; k < 3; ++k) {
    std::string value;
    if (k < r.value_count) {
      std::snprintf(text, sizeof text, "%s: %lG", r.labels[static_cast<size_t>(k)].c_str(),
                    r.values[static_cast<size_t>(k)]);
      value = text;
    }
    draw_readout_box(ui, ui.layout.value_boxes[static_cast<size_t>(k)], value);
  }
}

// Draws (or, drawn again, erases) the crosshair at each mark of the readout.
void toggle_marks(Editor& editor, const CursorReadout& r) {
  static CrosshairMemory memory;
  const Projection projection = object_projection(editor, false);
  for (int k = 0; k < r.mark_count; ++k)
    xor_data_crosshair(editor, memory, project_3d(projection, r.marks[static_cast<size_t>(k)]).page,
                       2 * k + 1);
}

// ---- Indexing and loading ------------------------------------------------------------------

bool index_data_sets(Editor& editor, DataSelection& selection) {
  selection.index = {};
  const GraphPart& graph = editor.doc.current.graph;
  DataServices services = editor_data_services(editor.ui);
  show_message(editor.ui, "Indexing datasets...");
  for (size_t c = 0; c < graph.curves.size(); ++c) {
    CurveData curve = editor_curve(editor);
    if (prepare_curve(curve, graph, c, services) != 1) continue;
    const bool one_set = !curve.options.all_data_sets;
    const int32_t first = one_set ? curve.options.data_set_index : 0;
    if (!open_data_file_at_set(curve, first, services)) continue;
    for (int32_t n = first; selection.index.sets.size() < MAX_INDEXED_SETS; ++n) {
      int64_t offset = reader_position(*curve.stream);
      if (!read_or_skip_data_set(curve, false, services)) break;
      selection.index.sets.push_back({static_cast<int>(c), n, offset});
      char text[40];
      std::snprintf(text, sizeof text, "Data set %d...",
                    static_cast<int>(selection.index.sets.size()));
      show_message(editor.ui, text);
      if (one_set) break;
    }
    editor.reading_degrees = curve.options.degrees;
    close_data_file(curve);
  }
  show_message(editor.ui, "");
  return !selection.index.sets.empty();
}

bool check_graph_for_cursor(Editor& editor, DataSelection& selection) {
  if (is_bar_column_or_pie(graph_type_of(editor))) {
    message_box_ok(editor.ui, "Illegal graph type for data cursor");
    return false;
  }
  if (!index_data_sets(editor, selection)) {
    message_box_ok(editor.ui, "No data for data cursor");
    return false;
  }
  selection.characteristic = {};
  if (graph_type_of(editor) == GRAPH_TRANSFER)
    selection.characteristic = read_characteristic(editor);
  return true;
}

// How many variables the loaded set's file offers: its columns, or its rows when the curve
// reads it by rows (/R).
uint32_t file_variables(const CurveData& curve) {
  if (curve.store.surface_layout) return curve.store.set_rows;
  return curve.options.in_columns ? curve.store.set_columns : curve.store.set_rows;
}

bool load_data_set_by_number(Editor& editor, DataSelection& s, int n) {
  const int total = static_cast<int>(s.index.sets.size());
  if (total == 0) return false;
  n = ((n % total) + total) % total;
  const DataSetIndex::Entry& entry = s.index.sets[static_cast<size_t>(n)];
  DataServices services = editor_data_services(editor.ui);
  CurveData curve = editor_curve(editor);
  if (prepare_curve(curve, editor.doc.current.graph, static_cast<size_t>(entry.curve), services) !=
      1)
    return false;
  if (!open_data_file_at_set(curve, curve.options.all_data_sets ? 0 : curve.options.data_set_index,
                             services))
    return false;
  show_message(editor.ui, "Loading data...");
  bool read =
      reader_seek(*curve.stream, entry.offset) && read_or_skip_data_set(curve, true, services);
  close_data_file(curve);
  editor.reading_degrees = curve.options.degrees;
  show_message(editor.ui, "");
  if (!read) return false;
  s.file_columns = static_cast<int>(file_variables(curve));
  const int16_t type = graph_type_of(editor);
  if (type == GRAPH_HISTO_1 || type == GRAPH_HISTO_2) {
    if (!expand_sampled_data_set(editor.doc.current.graph, curve)) return false;
    // The bins are the set now: their centres and counts.
    s.file_columns = curve.store.column_count;
  }
  s.curve = std::move(curve);
  s.set_number = n;
  return true;
}

// ---- The walk ------------------------------------------------------------------------------

struct Cursor {
  int i = 0;
  int j = 0;
};

int cursor_step = 1;  // kept from one cursor command to the next

// What the walk lets through besides the moves.
struct WalkRules {
  bool continue_allowed = false;
  bool tab_changes_set = false;  // Tab and Shift-Tab as PgDn and PgUp
};

// The walk's prompt on the message line. It is not a standing message: the keys that move the
// cursor leave it there. A message that stands (the warning that the set was cut, a file that
// was not found) stays until the next key, and the prompt comes back after it.
void show_walk_prompt(EditorUi& ui, std::string_view prompt) { show_message(ui, prompt); }

// The walk: the key that ended it (Enter, Esc, PgUp, PgDn), with the point in `at`.
int data_cursor_loop(Editor& editor, DataSelection& s, Cursor& at, WalkRules rules,
                     std::string_view prompt) {
  EditorUi& ui = editor.ui;
  const DataBlockStore& store = s.curve.store;
  const int rows = point_count(store), columns = column_count(store);
  show_walk_prompt(ui, prompt);
  for (;;) {
    const CursorReadout r = cursor_readout(editor.doc.current.graph, s, at.i, at.j);
    draw_readout(ui, s, r);
    toggle_marks(editor, r);
    const bool message_stood = ui.message_pending;
    int key = editor_wait_key_or_click(ui);
    toggle_marks(editor, r);
    if (message_stood && !ui.message_pending) show_walk_prompt(ui, prompt);
    if (rules.tab_changes_set && key == EV_TAB) key = EV_PGDN;
    if (rules.tab_changes_set && key == EV_SHIFT_TAB) key = EV_PGUP;
    int direction = 1;
    bool along_columns = false;
    switch (key) {
      case EV_ENTER:
      case EV_ESC:
      case EV_PGUP:
      case EV_PGDN:
        return key;
      case EV_RIGHT_CLICK:
        return EV_ESC;
      case '+':
        if (cursor_step < MAX_CURSOR_STEP)
          cursor_step *= 10;
        else
          ui_beep(ui);
        continue;
      case '-':
        if (cursor_step > 1)
          cursor_step /= 10;
        else
          ui_beep(ui);
        continue;
      case 'C':
      case 'c':
      case CONTINUE_BUTTON:
        if (rules.continue_allowed) return EV_ENTER;
        ui_beep(ui);
        continue;
      case EV_HOME:
        at = {0, 0};
        break;
      case EV_END:
        at = {rows - 1, columns - 1};
        direction = -1;
        break;
      case EV_RIGHT:
        at.i = std::min(at.i + cursor_step, rows - 1);
        break;
      case EV_LEFT:
        at.i = std::max(at.i - cursor_step, 0);
        direction = -1;
        break;
      case EV_UP:
      case EV_DOWN:
        if (!is_grid(store)) {
          ui_beep(ui);
          continue;
        }
        direction = key == EV_UP ? 1 : -1;
        along_columns = true;
        at.j = std::clamp(at.j + direction * cursor_step, 0, columns - 1);
        break;
      default:
        ui_beep(ui);
        continue;
    }
    if (!find_valid_point(store, at.i, at.j, direction, along_columns)) {
      message_box_ok(ui, "No valid points on curve");
      return EV_ESC;
    }
  }
}

// The cursor on the loaded set's first valid point; false, said in a message box, when it has
// none.
bool start_at_first_point(Editor& editor, const DataSelection& s, Cursor& at) {
  at = {0, 0};
  if (find_valid_point(s.curve.store, at.i, at.j, 1)) return true;
  message_box_ok(editor.ui, "No valid points on curve");
  return false;
}

// The cursor on set n from its first valid point; EV_ESC when the set cannot be loaded or has
// no valid point.
int start_on_set(Editor& editor, DataSelection& s, int n, Cursor& at) {
  if (!load_data_set_by_number(editor, s, n)) return EV_ESC;
  return start_at_first_point(editor, s, at) ? 1 : EV_ESC;
}

// The cursor on the graph's first set. A set that cannot be read is "Cannot access first
// curve on graph"; a set without a valid point has said so already.
int start_on_first_set(Editor& editor, DataSelection& s, Cursor& at) {
  if (!load_data_set_by_number(editor, s, 0)) {
    message_box_ok(editor.ui, "Cannot access first curve on graph");
    return EV_ESC;
  }
  return start_at_first_point(editor, s, at) ? 1 : EV_ESC;
}

void mark_whole_data_set(DataSelection& s) {
  const DataBlockStore& store = s.curve.store;
  Cursor first, last{point_count(store) - 1, column_count(store) - 1};
  find_valid_point(store, first.i, first.j, 1);
  find_valid_point(store, last.i, last.j, -1);
  s.marked = {first.i, last.i, first.j, last.j};
}

// The cursor's screen: the readout strip's picture saved, the boxes drawn, and (for the cursor
// command) the DATA CURSOR menu's one item.
struct CursorScreen {
  CursorScreen(Editor& editor) : saved(editor.ui, editor.ui.layout.readout_strip) {}
  SavedStrip saved;
};

// Runs the walk over the loaded set until Enter or Esc, loading another set on PgUp and PgDn
// while `sets_may_change` allows it; the prompt stands over each set. EV_ESC also when a set
// cannot be loaded.
int walk_sets(Editor& editor, DataSelection& s, Cursor& at, WalkRules rules,
              std::string_view prompt, const std::function<bool()>& sets_may_change) {
  for (;;) {
    const int key = data_cursor_loop(editor, s, at, rules, prompt);
    if (key == EV_ENTER || key == EV_ESC) return key;
    if (s.index.sets.size() < 2 || !sets_may_change()) {
      ui_beep(editor.ui);
      continue;
    }
    if (start_on_set(editor, s, s.set_number + (key == EV_PGDN ? 1 : -1), at) == EV_ESC)
      return EV_ESC;
  }
}

// Column 1 of every row through the characteristic curve: a transfer graph's output.
void map_to_output_curve(DataSelection& s) {
  DataBlockStore& store = s.curve.store;
  if (store.column_count < 2) return;
  for (int r = 0; r < store.rows_per_block; ++r)
    store_cell_ref(store, r, 1) =
        characteristic_curve_lookup(s.characteristic.points, store_cell(store, r, 1));
}

}  // namespace

DataServices editor_data_services(EditorUi& ui) {
  return {.show_status = [&ui](std::string_view text) { show_message(ui, text); },
          .show_error = [&ui](std::string_view text) { show_error(ui, text); },
          .show_warning = [&ui](std::string_view text) { show_warning(ui, text); },
          .abort_requested = {}};
}

CurveData editor_curve(const Editor& editor) {
  CurveData curve;
  curve.user = USER_EDITOR;
  curve.data_directory = editor.settings.data_directory;
  return curve;
}

int select_graph_with_data(Editor& editor, const DataToolHooks& hooks, GraphPick pick) {
  bool any_graph = false, any_but_pies = false;
  for (const OutlineRecord& record : build_object_table(editor, TABLE_GRAPHS_AND_LEGENDS).records) {
    if (record.select_kind != SELECT_GRAPH) continue;
    any_graph = true;
    any_but_pies = any_but_pies || record.graph_type != GRAPH_PIE;
  }
  if (!any_graph || !hooks.select_graph) {
    message_box_ok(editor.ui, "No data for data cursor");
    return 0;
  }
  // The cursor's pick offers no pie chart: a display of pies alone has no graph it can walk.
  if (pick == GRAPH_PICK_WITHOUT_PIES && !any_but_pies) {
    message_box_ok(editor.ui, "Illegal graph type for data cursor");
    return 0;
  }
  return hooks.select_graph(editor, "Select graph #%d (%s) for data", pick) == EV_ESC ? 0 : 1;
}

int data_cursor_command(Editor& editor, const DataToolHooks& hooks) {
  if (!select_graph_with_data(editor, hooks)) return EV_ESC;
  DataSelection s;
  if (!check_graph_for_cursor(editor, s)) return EV_ESC;
  CursorScreen screen{editor};
  MenuScope menu{editor.ui, CURSOR_ITEMS};
  menu_draw(editor.ui, menu.menu, "DATA CURSOR");
  Cursor at;
  if (start_on_first_set(editor, s, at) == EV_ESC) return EV_ESC;
  const int key = walk_sets(editor, s, at, {.continue_allowed = true},
                            s.index.sets.size() == 1 ? "Use arrow keys to move cursor"
                                                     : "Select PgUp/PgDn to change curves",
                            [] { return true; });
  show_message(editor.ui, "");
  return key;
}

int transfer_curve_menu(Editor& editor, DataSelection& s, bool marking, std::string* word) {
  show_error(editor.ui, "Select curve");
  const int choice = run_menu(editor.ui, TRANSFER_ITEMS, "TRANSFER DATA");
  show_message(editor.ui, "");
  if (choice != 0 && choice != 1) return EV_ESC;
  const DataSetIndex::Entry& entry = s.index.sets[static_cast<size_t>(s.set_number)];
  if (choice == 0) {
    if (word) *word = s.curve.path + "/" + std::to_string(entry.position + 1);
    return 1;
  }
  map_to_output_curve(s);
  s.file_columns = MAPPED_FILE_COLUMNS;
  if (marking) return 1;
  // The spreadsheet is given the output curve in a file of its own.
  std::string output;
  if (prompt_filename(editor.ui, "OUTPUT DATA FILE", output, "DAT", false) == EV_ESC ||
      output.empty())
    return EV_ESC;
  const int answer = confirm_file_replace(editor.ui, output, true, false);
  if (answer == EV_ESC) return EV_ESC;
  show_message(editor.ui, "Copying data out...");
  MarkedRange whole = s.marked;
  mark_whole_data_set(s);
  const bool written = write_data_set_file(s.curve.store, s.marked, output, answer == 'A',
                                           editor_data_services(editor.ui));
  s.marked = whole;
  if (!written) return EV_ESC;
  show_message(editor.ui, "");
  // Its set is the file's last, after an Append.
  const size_t sets = data_set_spans(dos_read_file(output).value_or("")).size();
  if (word) *word = output + "/" + std::to_string(std::max<size_t>(sets, 1));
  return 1;
}

int parametric_quadrant_menu(Editor& editor, DataSelection& s) {
  show_error(editor.ui, "Select quadrant of curve to process");
  const int choice = run_menu(editor.ui, QUADRANT_ITEMS, "PARAMETRIC DATA");
  show_message(editor.ui, "");
  if (choice < 0 || choice > 2) return EV_ESC;
  if (choice == 2) return 1;
  DataBlockStore& store = s.curve.store;
  if (store.column_count < 2) return 1;
  for (int r = 0; r < store.rows_per_block; ++r) {
    const double v = store_cell(store, r, choice == 0 ? 0 : 1);
    store_cell_ref(store, r, 0) = point_number_value(s.curve, r);
    store_cell_ref(store, r, 1) = v;
  }
  s.file_columns = MAPPED_FILE_COLUMNS;
  return 1;
}

int mark_data_range(Editor& editor, const DataToolHooks&, int mode, DataSelection& s) {
  if (!check_graph_for_cursor(editor, s)) return EV_ESC;
  Cursor at;
  if (start_on_first_set(editor, s, at) == EV_ESC) return EV_ESC;
  if (s.index.sets.size() == 1 && mode == 0) {
    mark_whole_data_set(s);
    return 1;
  }
  {
    CursorScreen screen{editor};
    bool choosing_last = false;
    Cursor first;
    for (;;) {
      const char* prompt = mode == 0 ? "Select dataset and press Enter"
                           : choosing_last
                               ? "Select last data point and press Enter"
                               : "Select first data point with data cursor and press Enter";
      const int key = walk_sets(editor, s, at, {}, prompt, [&] { return !choosing_last; });
      if (key == EV_ESC) {
        if (!choosing_last) {
          show_message(editor.ui, "");
          return EV_ESC;
        }
        choosing_last = false;
        continue;
      }
      if (mode == 0) break;
      if (!choosing_last) {
        first = at;
        choosing_last = true;
        continue;
      }
      if (at.i == first.i && at.j == first.j) {
        ui_beep(editor.ui);
        continue;
      }
      s.marked = {std::min(first.i, at.i), std::max(first.i, at.i), std::min(first.j, at.j),
                  std::max(first.j, at.j)};
      break;
    }
  }
  show_message(editor.ui, "");
  if (mode == 0) {
    mark_whole_data_set(s);
    return 1;
  }
  const int16_t type = graph_type_of(editor);
  if (type == GRAPH_TRANSFER && s.set_number != 0)
    return transfer_curve_menu(editor, s, true, nullptr);
  if (type == GRAPH_PARAMETRIC) return parametric_quadrant_menu(editor, s);
  return 1;
}

int select_spreadsheet_data(Editor& editor, const DataToolHooks& hooks, std::string& word,
                            DataSelection& s) {
  if (!select_graph_with_data(editor, hooks, GRAPH_PICK_WITH_PIES)) return EV_ESC;
  const int16_t type = graph_type_of(editor);
  if (is_bar_column_or_pie(type)) {
    // These graphs' data are their first curve's, whatever its sets.
    CurveData curve = editor_curve(editor);
    if (prepare_curve(curve, editor.doc.current.graph, 0, editor_data_services(editor.ui)) != 1) {
      message_box_ok(editor.ui, "No data on graph");
      return 0;
    }
    word = curve.path + "/" + std::to_string(curve.options.data_set_index + 1);
    s.curve = std::move(curve);
    return 1;
  }
  if (!index_data_sets(editor, s)) {
    message_box_ok(editor.ui, "No data on graph");
    return 0;
  }
  if (type == GRAPH_TRANSFER) s.characteristic = read_characteristic(editor);
  Cursor at;
  if (start_on_set(editor, s, 0, at) == EV_ESC) return EV_ESC;
  if (s.index.sets.size() > 1) {
    CursorScreen screen{editor};
    const int key = walk_sets(editor, s, at, {.tab_changes_set = true},
                              "Select data to initialize spreadsheet", [] { return true; });
    show_message(editor.ui, "");
    if (key == EV_ESC) return EV_ESC;
  }
  mark_whole_data_set(s);
  if (type == GRAPH_TRANSFER && s.set_number != 0)
    return transfer_curve_menu(editor, s, false, &word);
  // The set chosen with the cursor, by its place in its own file.
  const DataSetIndex::Entry& entry = s.index.sets[static_cast<size_t>(s.set_number)];
  word = s.curve.path + "/" + std::to_string(entry.position + 1);
  return 1;
}

ValidRowSpan valid_row_span(const DataBlockStore& store, const MarkedRange& marked) {
  auto valid_through = [&store](int point) {
    if (point < 0) return 0;
    ValidCounts counts =
        count_valid_rows_cols(store, 0, static_cast<uint32_t>(point), 0,
                              static_cast<uint32_t>(std::max(store.column_count - 1, 0)));
    return static_cast<int>(counts.rows);
  };
  return {valid_through(std::min(marked.first_point, marked.last_point)) - 1,
          valid_through(std::max(marked.first_point, marked.last_point)) - 1};
}
