// The data cursor: every set of every curve of the current graph in one sequence, one set
// loaded at a time, and a cursor that walks its points (or grid nodes, or histogram bins) with
// a readout of their values. The same walk picks a set or marks a range for processing.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data/histogram_bins.h"
#include "editor/data/data_tools.h"
#include "editor/ui/cells.h"
#include "editor/ui/input.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/ui/popup.h"

namespace {

constexpr int MAX_CURSOR_STEP = 1000;
constexpr int CONTINUE_BUTTON = EV_MENU_BUTTON_BASE;  // the one item of the DATA CURSOR menu
constexpr size_t MAX_INDEXED_SETS = 65535;

constexpr CellRect READOUT_CELLS{17, 1, 78, 3};

constexpr MenuItem CURSOR_ITEMS[] = {{"Continue", "Leave the data cursor"}};

DataServices editor_services(EditorUi& ui) {
  return {.show_status = [&ui](std::string_view text) { show_message(ui, text); },
          .show_error = [&ui](std::string_view text) { show_error(ui, text); },
          .show_warning = [&ui](std::string_view text) { show_error(ui, text); },
          .abort_requested = {}};
}

CurveData editor_curve(const Editor& editor) {
  CurveData curve;
  curve.user = USER_EDITOR;
  curve.data_directory = editor.settings.data_directory;
  return curve;
}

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
bool find_valid_point(const DataBlockStore& store, int& i, int& j, int direction) {
  const int rows = point_count(store), columns = column_count(store);
  if (rows == 0 || columns == 0) return false;
  for (long step = 0; step < static_cast<long>(rows) * columns; ++step) {
    if (present(store, i, j)) return true;
    i += direction;
    if (i >= rows || i < 0) {
      i = i >= rows ? 0 : rows - 1;
      j = (j + direction + columns) % columns;
    }
  }
  return false;
}

// A Histo-1 graph's cursor walks its bins: a set of (bin centre, count) rows.
bool replace_by_histogram_bins(Editor& editor, CurveData& curve) {
  GraphPart& graph = editor.doc.current.graph;
  HistogramBins bins;
  bin_values(bins, curve, graph.axes, static_cast<uint32_t>(point_count(curve.store)));
  const AxisRecord& x = graph.axes[0];
  if (x.minor_step == 0) return false;
  double rows = std::trunc((x.maximum - x.minimum) / x.minor_step + 1.0);
  if (!(rows >= 1) || rows > HISTOGRAM_BINS) return false;
  DataBlockStore store;
  store.rows_per_block = static_cast<int32_t>(rows);
  store.total_rows = static_cast<uint32_t>(rows);
  store.column_count = 2;
  store.file_columns = 2;
  store.block_count = 1;
  store.cells.assign(static_cast<size_t>(2 * rows), 0.0);
  for (int i = 0; i < store.rows_per_block; ++i) {
    store.cells[static_cast<size_t>(i)] = (i + 0.5) * x.minor_step + x.minimum;
    store.cells[static_cast<size_t>(store.rows_per_block + i)] =
        bins.counts[static_cast<size_t>(i)];
  }
  curve.store = std::move(store);
  return true;
}

struct Readout {
  std::string text;
  double x = 0, y = 0, z = 0;
};

Readout point_readout(const Editor& editor, const DataSelection& s, int i, int j) {
  const DataBlockStore& store = s.curve.store;
  Readout r;
  char text[160];
  const int16_t type = editor.doc.current.graph.header.graph_type;
  if (is_grid(store)) {
    r.x = store_cell(store, i + 1, 0);
    r.y = store_cell(store, 0, j + 1);
    r.z = store_cell(store, i + 1, j + 1);
    std::snprintf(text, sizeof text, "Surf: %d   X: %lG   Y: %lG   Z: %lG", s.set_number + 1, r.x,
                  r.y, r.z);
  } else {
    r.x = store_cell(store, i, 0);
    r.y = store.column_count > 1 ? store_cell(store, i, 1) : 0;
    r.z = store.column_count > 2 ? store_cell(store, i, 2) : 0;
    if (type == GRAPH_HISTO_1) {
      std::snprintf(text, sizeof text, "Curve: %d   V: %lG   N: %lG", s.set_number + 1, r.x, r.y);
    } else if (type == GRAPH_PARAMETRIC) {
      std::snprintf(text, sizeof text, "Curve: %d    T: %d   X: %lG   Y: %lG", s.set_number + 1, i,
                    r.x, r.y);
    } else if (store.column_count > 2) {
      std::snprintf(text, sizeof text, "Curve: %d   X: %lG   Y: %lG   Z: %lG", s.set_number + 1,
                    r.x, r.y, r.z);
    } else {
      std::snprintf(text, sizeof text, "Curve: %d   X: %lG   Y: %lG", s.set_number + 1, r.x, r.y);
    }
  }
  r.text = text;
  return r;
}

bool check_graph_for_cursor(Editor& editor, DataSelection& selection) {
  const int16_t type = editor.doc.current.graph.header.graph_type;
  if (is_bar_column_or_pie(type)) {
    message_box_ok(editor.ui, "Illegal graph type for data cursor");
    return false;
  }
  selection.index = {};
  const GraphPart& graph = editor.doc.current.graph;
  DataServices services = editor_services(editor.ui);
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
    close_data_file(curve);
  }
  show_message(editor.ui, "");
  if (selection.index.sets.empty()) {
    message_box_ok(editor.ui, "No data for data cursor");
    return false;
  }
  return true;
}

bool load_data_set_by_number(Editor& editor, DataSelection& s, int n) {
  const int total = static_cast<int>(s.index.sets.size());
  if (total == 0) return false;
  n = ((n % total) + total) % total;
  const DataSetIndex::Entry& entry = s.index.sets[static_cast<size_t>(n)];
  DataServices services = editor_services(editor.ui);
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
  show_message(editor.ui, "");
  if (!read) return false;
  s.file_columns =
      static_cast<int>(curve.store.surface_layout ? curve.store.set_rows : curve.store.set_columns);
  if (editor.doc.current.graph.header.graph_type == GRAPH_HISTO_1 &&
      !replace_by_histogram_bins(editor, curve))
    return false;
  s.curve = std::move(curve);
  s.set_number = n;
  return true;
}

// The walk: the key that ended it (Enter, Esc, PgUp, PgDn), with the point in (i, j).
struct Cursor {
  int i = 0;
  int j = 0;
};

int cursor_step = 1;  // kept from one cursor command to the next

int data_cursor_loop(Editor& editor, const DataToolHooks& hooks, DataSelection& s, Cursor& at,
                     bool continue_allowed) {
  EditorUi& ui = editor.ui;
  const DataBlockStore& store = s.curve.store;
  const int rows = point_count(store), columns = column_count(store);
  // The readout strip over the top of the view; its window puts the picture back when it goes.
  Popup strip{ui, READOUT_CELLS, "DATA CURSOR", POPUP_NO_BUTTONS};
  for (;;) {
    Readout r = point_readout(editor, s, at.i, at.j);
    std::string line = r.text;
    line.resize(static_cast<size_t>(READOUT_CELLS.column2 - READOUT_CELLS.column1 - 1), ' ');
    editor_write_bios_string(ui, READOUT_CELLS.column1 + 1, READOUT_CELLS.row1 + 1, line, 15);
    if (hooks.toggle_crosshair) hooks.toggle_crosshair(editor, s.curve, r.x, r.y, r.z);
    int key = editor_wait_key_or_click(ui);
    if (hooks.toggle_crosshair) hooks.toggle_crosshair(editor, s.curve, r.x, r.y, r.z);
    int direction = 1;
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
        if (continue_allowed) return EV_ENTER;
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
        at.j = std::clamp(at.j + direction * cursor_step, 0, columns - 1);
        break;
      default:
        ui_beep(ui);
        continue;
    }
    if (!find_valid_point(store, at.i, at.j, direction)) {
      message_box_ok(ui, "No valid points on curve");
      return EV_ESC;
    }
  }
}

// The cursor on set n from its first valid point; EV_ESC when it has none.
int start_on_set(Editor& editor, DataSelection& s, int n, Cursor& at) {
  if (!load_data_set_by_number(editor, s, n)) return EV_ESC;
  at = {0, 0};
  if (!find_valid_point(s.curve.store, at.i, at.j, 1)) {
    message_box_ok(editor.ui, "No valid points on curve");
    return EV_ESC;
  }
  return 1;
}

void mark_whole_data_set(DataSelection& s) {
  const DataBlockStore& store = s.curve.store;
  Cursor first, last{point_count(store) - 1, column_count(store) - 1};
  find_valid_point(store, first.i, first.j, 1);
  find_valid_point(store, last.i, last.j, -1);
  s.marked = {first.i, last.i, first.j, last.j};
}

}  // namespace

int select_graph_with_data(Editor& editor, const DataToolHooks& hooks) {
  if (editor.doc.graph_count == 0 || !hooks.select_graph) {
    message_box_ok(editor.ui, "No data for data cursor");
    return 0;
  }
  return hooks.select_graph(editor, "Select graph #%d (%s) for data") == EV_ESC ? 0 : 1;
}

int data_cursor_command(Editor& editor, const DataToolHooks& hooks) {
  if (!select_graph_with_data(editor, hooks)) return EV_ESC;
  DataSelection s;
  if (!check_graph_for_cursor(editor, s)) return EV_ESC;
  MenuScope menu{editor.ui, CURSOR_ITEMS};
  menu_draw(editor.ui, menu.menu, "DATA CURSOR");
  Cursor at;
  if (start_on_set(editor, s, 0, at) == EV_ESC) {
    message_box_ok(editor.ui, "Cannot access first curve on graph");
    return EV_ESC;
  }
  const int total = static_cast<int>(s.index.sets.size());
  for (;;) {
    int key = data_cursor_loop(editor, hooks, s, at, true);
    if (key == EV_ENTER || key == EV_ESC) {
      show_message(editor.ui, "");
      return key;
    }
    if (total < 2) {
      ui_beep(editor.ui);
      continue;
    }
    if (start_on_set(editor, s, s.set_number + (key == EV_PGDN ? 1 : -1), at) == EV_ESC)
      return EV_ESC;
  }
}

int mark_data_range(Editor& editor, const DataToolHooks& hooks, int mode, DataSelection& s) {
  if (!check_graph_for_cursor(editor, s)) return EV_ESC;
  Cursor at;
  if (start_on_set(editor, s, 0, at) == EV_ESC) {
    message_box_ok(editor.ui, "Cannot access first curve on graph");
    return EV_ESC;
  }
  if (s.index.sets.size() == 1 && mode == 0) {
    mark_whole_data_set(s);
    return 1;
  }
  bool choosing_last = false;
  Cursor first;
  for (;;) {
    show_error(editor.ui, mode == 0 ? "Select dataset and press Enter"
                          : choosing_last
                              ? "Select last data point and press Enter"
                              : "Select first data point with data cursor and press Enter");
    int key = data_cursor_loop(editor, hooks, s, at, false);
    if (key == EV_ESC) {
      if (!choosing_last) {
        show_message(editor.ui, "");
        return EV_ESC;
      }
      choosing_last = false;
      continue;
    }
    if (key == EV_PGUP || key == EV_PGDN) {
      if (choosing_last || s.index.sets.size() < 2) {
        ui_beep(editor.ui);
        continue;
      }
      if (start_on_set(editor, s, s.set_number + (key == EV_PGDN ? 1 : -1), at) == EV_ESC)
        return EV_ESC;
      continue;
    }
    if (mode == 0) {
      mark_whole_data_set(s);
      break;
    }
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
  show_message(editor.ui, "");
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
