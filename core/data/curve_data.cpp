// Curve preparation, opening a curve's data set, and the value getters.
#include "core/data/curve_data.h"

#include <algorithm>
#include <cmath>

#include "core/files/paths.h"
#include "platform/dos_files.h"

namespace {

// Only this many leading characters of a record's data field are parsed; a longer field is cut,
// not refused.
constexpr size_t DATA_SPEC_LIMIT = 80;

enum Axis { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2 };

// Conversion is applied at each read and leaves the stored cell as it was, so a cell must not be
// converted beforehand. The code follows the axis asked for, not the column: the same cell read
// for X and for Y can give two values.
double converted(const CurveData& curve, Axis axis, double value) {
  int16_t code = curve.conversions[axis];
  return code == CONVERT_NONE ? value : apply_data_conversion(curve.user, code, value);
}

double cell(const CurveData& curve, int32_t row, int32_t column) {
  return store_cell(curve.store, row, column);
}

CurveSettings settings_of(const CurveRecord& record) {
  return {
      .curve_line_texture = record.curve_line_texture,
      .primary_colour = record.primary_colour,
      .secondary_colour = record.secondary_colour,
      .area_fill = record.area_fill,
      .anchor_line = record.anchor_line,
      .curve_line_width = record.curve_line_width,
      .symbol_type = record.symbol_type,
      .symbol_spacing = record.symbol_spacing,
      .symbol_size = record.symbol_size,
      .data_projection = record.data_projection,
  };
}

}  // namespace

int prepare_curve(CurveData& curve, const GraphPart& graph, size_t index,
                  const DataServices& services) {
  if (index >= graph.curves.size()) return 0;
  const CurveRecord& record = graph.curves[index];
  std::string_view field(record.data_spec);
  field = field.substr(0, DATA_SPEC_LIMIT);
  // Both tests that return 0 come before the first write to `curve`, so a skipped curve leaves the
  // record untouched.
  if (field.empty()) return 0;

  curve.graph_type = graph.header.graph_type;
  for (size_t axis = 0; axis < 3; ++axis)
    curve.conversions[axis] = graph.axes[axis].data_conversion;
  // The levels are cleared for each curve, or a reused record would carry the last curve's table.
  // They are settled this early because `has_levels` goes into the variable count below.
  curve.has_levels = false;
  curve.levels = {};
  if (curve.user == USER_RENDERER) {
    curve.settings = settings_of(record);
    if (!record.colormap_file.empty()) {
      curve.has_levels = read_colour_levels(curve, record.colormap_file, services);
    }
  } else {
    // The editor takes only what its data access needs.
    curve.settings = {};
    curve.settings.symbol_type = record.symbol_type;
    curve.settings.data_projection = record.data_projection;
  }

  DataFileSpec spec = parse_data_spec(field);
  curve.options = spec.options;
  // The rules may replace both the symbol type and the coordinate system, so the variable count
  // must be taken after them, from the symbol that will really be used.
  SymbolRules rules = apply_symbol_rules(curve.user, curve.graph_type, curve.settings.symbol_type,
                                         curve.options.coordinate_system);
  curve.settings.symbol_type = rules.symbol_type;
  curve.options.coordinate_system = rules.coordinate_system;
  curve.options.variable_count = variable_count_for(curve.user, curve.graph_type,
                                                    curve.settings.symbol_type, curve.has_levels);

  curve.path = build_file_path(spec.file_name, curve.data_directory, "DAT");
  if (!dos_file_exists(curve.path)) {
    report_data_file_error(services, DATA_FILE_NOT_FOUND, curve.path);
    return -1;
  }
  curve.options.surface_layout = curve.graph_type == GRAPH_SURFACE && !curve.options.trajectory;
  // This comes after the symbol rules and so has the last word on the coordinate system.
  if (!graph_keeps_coordinate_system(curve.graph_type)) {
    curve.options.coordinate_system = COORD_RECTANGULAR;
  }
  return 1;
}

bool open_data_file_at_set(CurveData& curve, int32_t n, const DataServices& services) {
  // Any file still open is dropped first, so every false return leaves the curve without a stream.
  curve.stream.reset();
  if (data_abort_requested(services)) return false;
  curve.stream = open_data_reader(curve.path, services);
  if (!curve.stream) {
    report_data_file_error(services, DATA_FILE_NOT_FOUND, curve.path);
    return false;
  }
  if (!skip_data_sets(*curve.stream, n, services)) {
    curve.stream.reset();
    return false;
  }
  curve.stream_at_first_set = n <= 0;
  if (curve.user == USER_EDITOR) show_data_status(services, "");
  return true;
}

void close_data_file(CurveData& curve) { curve.stream.reset(); }

std::optional<DataSetShape> begin_data_set(CurveData& curve, bool first_set,
                                           const DataServices& services) {
  if (!curve.stream || data_abort_requested(services)) return std::nullopt;
  DataReader& reader = *curve.stream;
  // Kept for the rewind below: a counted set is measured by reading its rows, which must then be
  // read again as data.
  int64_t start = reader_position(reader);
  ReadingOptions& options = curve.options;
  CommentKeywords keywords{.examine = true,
                           .layout_fixed = options.trajectory,
                           .units_fixed = options.units_given,
                           .surface_layout = options.surface_layout,
                           .degrees = options.degrees};
  DataSetShape shape = scan_data_layout(reader, &keywords, services);
  // The scan gets the current settings and may change them. The result is stored in the curve's
  // options, so it also holds for later sets of the same pass.
  options.surface_layout = keywords.surface_layout;
  options.degrees = keywords.degrees;
  // Tested before the layout, so that an Esc during the scan is not reported as a malformed file.
  if (data_abort_requested(services)) return std::nullopt;
  if (shape.layout == LAYOUT_ERROR) {
    // The end of the file after a set is no error, nor a set number beyond the file.
    if (first_set && curve.stream_at_first_set) {
      report_data_file_error(services, DATA_FILE_INVALID_FORMAT, curve.path);
    }
    return std::nullopt;
  }
  if (shape.layout == LAYOUT_COUNTED && !reader_seek(reader, start)) return std::nullopt;
  int64_t rows_start = reader_position(reader);

  // The same 3 by 3 limit that alloc_block_store applies. A set of 2 rows and 5 columns is x-y
  // data even with `surface_layout` on, and so must pass the column check below.
  bool grid = options.surface_layout && shape.rows >= 3 && shape.columns >= 3;
  if (!grid) {
    uint32_t lines = options.in_columns ? shape.columns : shape.rows;
    // Only the x and y sources must exist. With 3 columns in the file, a selection of 0 and 3
    // fails since 3 >= 3, while a third variable that is absent gets through. The point number
    // needs no column in the file.
    int32_t needed = std::min(options.variable_count, 2);
    for (int32_t k = 0; k < needed; ++k) {
      int32_t source = options.column_selection[static_cast<size_t>(k)];
      if (source != POINT_NUMBER_COLUMN && (source < 0 || static_cast<uint32_t>(source) >= lines)) {
        report_data_file_error(services, DATA_FILE_TOO_SMALL, curve.path);
        return std::nullopt;
      }
    }
  }
  // Sizing waits until the scan's comments have settled the options, since the store fixes its way
  // of reading here.
  alloc_block_store(curve.store, options, shape.rows, shape.columns, rows_start);
  return shape;
}

namespace {

// Puts the stream after a header-form set whose blocks were read in any order (a grid), so that
// the next set is found where it starts.
bool move_past_set(CurveData& curve, const DataSetShape& set, const DataServices& services) {
  DataReader& reader = *curve.stream;
  return reader_seek(reader, curve.store.set_start) &&
         skip_data_set(reader, curve.store.set_rows, services) && set.layout == LAYOUT_HEADER;
}

}  // namespace

bool read_curve_sets(CurveData& curve, const CurveBlockHandlers& handlers,
                     const DataServices& services) {
  if (!open_data_file_at_set(curve, curve.options.data_set_index, services)) {
    // A file that cannot be opened, or a set that cannot be reached, still gives true: the caller
    // goes on with its other curves, and only an abort stops it.
    return !data_abort_requested(services);
  }
  bool go_on = true;
  for (bool first = true; go_on; first = false) {
    std::optional<DataSetShape> set = begin_data_set(curve, first, services);
    if (!set) break;
    bool more_sets = curve.options.all_data_sets && set->layout == LAYOUT_HEADER;
    // The store's flag is asked, not the option's, because a set too small for a grid has been
    // turned into x-y data by now.
    if (curve.store.surface_layout) {
      go_on = !handlers.grid_set || handlers.grid_set(curve, *set);
      // A grid handler may leave the stream anywhere, hence the move; it is skipped once the
      // handler has ended the pass. X-y blocks are read in file order and need none.
      more_sets = more_sets && go_on && move_past_set(curve, *set, services);
    } else {
      for (uint32_t k = 0; go_on && k < curve.store.block_count; ++k) {
        uint32_t rows = read_xy_block(*curve.stream, curve.store, k, services);
        // This leaves the block loop only; the test after it tells an abort from a set that ran
        // out of rows.
        if (rows == 0) break;
        go_on = !handlers.xy_block || handlers.xy_block(curve, rows);
      }
    }
    // A counted set runs to the end of the file: no set can follow it.
    if (!more_sets || data_abort_requested(services)) break;
  }
  close_data_file(curve);
  return go_on && !data_abort_requested(services);
}

int32_t x_column(const CurveData& curve) {
  // Column and bar graphs take x from column 1, the column y_column also gives without error bars,
  // so the two getters differ only in the axis conversion.
  if (curve.user == USER_RENDERER &&
      (curve.graph_type == GRAPH_COLUMN || curve.graph_type == GRAPH_BAR)) {
    return 1;
  }
  if (curve.settings.symbol_type == SYMBOL_ERROR_BAR_HORIZONTAL && curve.store.column_count > 1) {
    return 1;
  }
  return 0;
}

int32_t y_column(const CurveData& curve) {
  // No check against the store's column count is made here: store_cell gives 0 for a column that
  // is not held.
  switch (curve.settings.symbol_type) {
    case SYMBOL_ERROR_BAR_VERTICAL:
      return 2;
    case SYMBOL_ERROR_BAR_HORIZONTAL:
      return 3;
    default:
      return 1;
  }
}

double row_x_value(const CurveData& curve, int32_t i) {
  return converted(curve, AXIS_X, cell(curve, i, x_column(curve)));
}

double row_y_value(const CurveData& curve, int32_t i) {
  return converted(curve, AXIS_Y, cell(curve, i, y_column(curve)));
}

double row_z_value(const CurveData& curve, int32_t i) {
  return converted(curve, AXIS_Z, cell(curve, i, 2));
}

// Grid node (i, j) is block cell (i + 1, j + 1): block row 0 holds the column coordinates and
// block column 0 the row coordinates.
double grid_x_value(const CurveData& curve, int32_t i, int32_t j) {
  // The three grid getters trade places for spherical data. For node (0, 0), rectangular x, y and
  // z come from cells (1, 0), (0, 1) and (1, 1); spherical ones from (1, 1), (1, 0) and (0, 1).
  // Change all three together.
  bool spherical = curve.options.coordinate_system == COORD_SPHERICAL;
  return converted(curve, AXIS_X, spherical ? cell(curve, i + 1, j + 1) : cell(curve, i + 1, 0));
}

double grid_y_value(const CurveData& curve, int32_t i, int32_t j) {
  bool spherical = curve.options.coordinate_system == COORD_SPHERICAL;
  return converted(curve, AXIS_Y, spherical ? cell(curve, i + 1, 0) : cell(curve, 0, j + 1));
}

double grid_z_value(const CurveData& curve, int32_t i, int32_t j) {
  bool spherical = curve.options.coordinate_system == COORD_SPHERICAL;
  return converted(curve, AXIS_Z, spherical ? cell(curve, 0, j + 1) : cell(curve, i + 1, j + 1));
}

double point_number_value(const CurveData& curve, int32_t i) {
  // With `block_first_row` at 100, row 3 gives 103. No axis conversion is applied.
  return static_cast<double>(curve.store.block_first_row) + i;
}

double characteristic_y_value(const CurveData& curve, int32_t i) {
  const DataBlockStore& store = curve.characteristic.store;
  if (i < 0 || i >= store.rows_per_block || store.column_count < 2) return 0.0;
  return store_cell(store, i, 1);
}

double pie_row_value(const CurveData& curve, int32_t i) {
  // The sign is tested before the cast, which would turn -1 into a huge row number. A missing
  // value returns 0 directly, without passing through the Y conversion.
  if (i < 0 || !value_present(curve.store.missing, static_cast<uint32_t>(i),
                              static_cast<uint32_t>(y_column(curve)))) {
    return 0.0;
  }
  return row_y_value(curve, i);
}

uint32_t characteristic_point_count(const CurveData& curve) {
  const DataBlockStore& store = curve.characteristic.store;
  if (!curve.characteristic.loaded || store.column_count < 2) return 0;
  // A set of 5000 points in a store of 4096 rows counts 4096, so a lookup stays within the rows
  // held.
  return std::min(store.total_rows, static_cast<uint32_t>(std::max(store.rows_per_block, 0)));
}

namespace {

VectorComponents unit_vector(double dx, double dy, double dz) {
  // hypot keeps the length finite where the squares alone would overflow.
  double length = std::hypot(dx, dy, dz);
  // Dividing by a zero length would give NaN, so the components are returned as they are; the same
  // goes for an infinite or NaN length. Otherwise (3, 4, 0) gives (0.6, 0.8, 0) and length 5.
  if (length == 0.0 || !std::isfinite(length)) return {dx, dy, dz, length == 0.0 ? 0.0 : length};
  return {dx / length, dy / length, dz / length, length};
}

}  // namespace

VectorComponents vector_components_2d(const CurveData& curve, int32_t i) {
  // Each component is converted before the length is taken, so direction and length are both in
  // converted units.
  return unit_vector(converted(curve, AXIS_X, cell(curve, i, 2)),
                     converted(curve, AXIS_Y, cell(curve, i, 3)), 0.0);
}

VectorComponents vector_components_3d(const CurveData& curve, int32_t i) {
  return unit_vector(converted(curve, AXIS_X, cell(curve, i, 3)),
                     converted(curve, AXIS_Y, cell(curve, i, 4)),
                     converted(curve, AXIS_Z, cell(curve, i, 5)));
}
