// The tables beside the main store: characteristic curve, colour levels, row labels, stacked sums.
#include "core/data/curve_data.h"

#include <algorithm>
#include <cfloat>

#include "core/files/paths.h"

namespace {

// Scans the set at the reader's position and leaves the reader at its first row.
std::optional<DataSetShape> scan_set_start(DataReader& reader, CommentKeywords* keywords,
                                           const DataServices& services) {
  int64_t start = reader_position(reader);
  DataSetShape shape = scan_data_layout(reader, keywords, services);
  if (shape.layout == LAYOUT_ERROR || data_abort_requested(services)) return std::nullopt;
  // A set with a header needs no seek: the reader already stands past the line with the two
  // counts, and going back would read those counts as data. A counted set has been read to its
  // end, so it must be rewound.
  if (shape.layout == LAYOUT_COUNTED && !reader_seek(reader, start)) return std::nullopt;
  return shape;
}

CommentKeywords curve_keywords(const ReadingOptions& options) {
  // The scan starts from the current settings, so a file without keywords leaves them as they are.
  // A trajectory option or given units lock their setting against the file's comments.
  return {.examine = true,
          .layout_fixed = options.trajectory,
          .units_fixed = options.units_given,
          .surface_layout = options.surface_layout,
          .degrees = options.degrees};
}

void take_keywords(ReadingOptions& options, const CommentKeywords& keywords) {
  options.surface_layout = keywords.surface_layout;
  options.degrees = keywords.degrees;
}

int positive_modulo(int value, int modulus) {
  // C++ gives the remainder the sign of the dividend, so -3 % 16 is -3 and the correction makes it
  // 13. With a positive modulus the result can index a table of that many entries.
  int remainder = value % modulus;
  return remainder < 0 ? remainder + modulus : remainder;
}

}  // namespace

bool read_characteristic_curve(CurveData& curve, GraphPart& graph, const DataServices& services) {
  if (data_abort_requested(services)) return false;
  show_data_status(services, "Reading characteristic curve...");
  curve.characteristic = {};
  // Failures up to and including the scan zero data_projection in both the graph's first curve and
  // the working settings, and close the file.
  auto give_up = [&] {
    if (!graph.curves.empty()) graph.curves[0].data_projection = 0;
    curve.settings.data_projection = 0;
    close_data_file(curve);
    return false;
  };
  if (prepare_curve(curve, graph, 0, services) != 1) return give_up();
  if (!open_data_file_at_set(curve, curve.options.data_set_index, services)) return give_up();
  CommentKeywords keywords = curve_keywords(curve.options);
  std::optional<DataSetShape> shape = scan_set_start(*curve.stream, &keywords, services);
  if (!shape) return give_up();
  // The options must be updated before the store is allocated, since the allocation takes them.
  take_keywords(curve.options, keywords);
  DataBlockStore& store = curve.characteristic.store;
  alloc_block_store(store, curve.options, shape->rows, shape->columns,
                    reader_position(*curve.stream));
  // The whole set goes into one block starting at row 0, so the file can be closed straight after
  // the read.
  store.block_count = 1;
  store.block_first_row = 0;
  bool read = read_whole_data_set(*curve.stream, store, services, false);
  close_data_file(curve);
  if (!read || data_abort_requested(services)) {
    free_block_store(store);
    return false;
  }
  curve.characteristic.loaded = true;
  return true;
}

bool read_colour_levels(CurveData& curve, std::string_view colormap_file,
                        const DataServices& services) {
  curve.levels = {};
  if (data_abort_requested(services)) return false;
  std::string path = build_file_path(colormap_file, curve.data_directory, "DAT");
  std::optional<DataReader> reader = open_data_reader(path, services);
  if (!reader) {
    show_data_error(services, "Error opening " + path);
    return false;
  }
  // The comments are read but change nothing: the curve's options are set after this.
  CommentKeywords keywords{.examine = true};
  std::optional<DataSetShape> shape = scan_set_start(*reader, &keywords, services);
  if (!shape) return false;

  DataToken token;
  uint32_t row = 0;
  uint32_t column = 0;
  while (row < shape->rows && read_data_token(*reader, token)) {
    if (ends_line(token)) {
      // Blank lines and lines holding only a comment leave the column at 0 and don't use up a row.
      if (column > 0) ++row;
      column = 0;
    } else {
      if (row < COLOUR_LEVEL_LIMIT) {
        if (column == 0) {
          // Narrowing a double beyond the float range is undefined, so the level is clamped first.
          double level =
              std::clamp(decimal_value(token_text(token)), -double{FLT_MAX}, double{FLT_MAX});
          curve.levels.level[row] = static_cast<float>(level);
        } else if (column == 1) {
          int number = integer_value(token_text(token));
          // Colour numbers wrap round 16 entries: 17 uses entry 1 and -1 uses entry 15.
          curve.levels.level_colour[row] = COLOUR_TABLE[positive_modulo(number, 16)];
          ++curve.levels.level_count;
        }
      }
      ++column;
    }
    if (data_abort_requested(services)) break;
  }
  // After an abort, levels already read still count as success.
  return curve.levels.level_count > 0;
}

bool read_labelled_data(CurveData& curve, const DataServices& services) {
  if (!curve.stream || data_abort_requested(services)) return false;
  CommentKeywords keywords = curve_keywords(curve.options);
  std::optional<DataSetShape> shape = scan_set_start(*curve.stream, &keywords, services);
  if (!shape) return false;
  take_keywords(curve.options, keywords);
  alloc_block_store(curve.store, curve.options, shape->rows, shape->columns,
                    reader_position(*curve.stream));
  curve.store.block_count = 1;
  // When variables are file rows, each file column is a point: 3 rows by 12 columns give 12
  // points.
  uint32_t points = curve.options.in_columns ? shape->rows : shape->columns;
  curve.labels.labels.assign(std::min<size_t>(points, ROW_LABEL_LIMIT), std::string());
  read_labelled_data_set(*curve.stream, curve.store, curve.labels.labels, services);
  return true;
}

void add_to_stacked_sums(CurveData& curve, uint32_t rows, const DataServices& services) {
  if (curve.stacked_sums.empty() || data_abort_requested(services)) return;
  const DataBlockStore& store = curve.store;
  const size_t first = store.block_first_row;
  // A negative rows_per_block would turn into a huge size_t, so it is raised to 0 first.
  size_t count = std::min<size_t>(rows, static_cast<size_t>(std::max(store.rows_per_block, 0)));
  // A later block opens with the last row of the block before, which is already in its sum.
  for (size_t i = first > 0 ? 1 : 0; i < count; ++i) {
    // With block_first_row at 99, i = 0 is row 99, skipped as shared, and i = 1 adds to category
    // 100.
    size_t category = first + i;  // the row's index within the set
    if (category >= curve.stacked_sums.size()) break;
    // A missing value adds nothing.
    if (!value_present(store.missing, static_cast<uint32_t>(i), 1)) continue;
    // The totals build up across calls, so each block must be passed only once; a second pass
    // would add its rows again.
    curve.stacked_sums[category] +=
        static_cast<float>(store_cell(store, static_cast<int32_t>(i), 1));
  }
}
