#include "fuzz_entries.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/curve_data.h"
#include "core/data/editor_data.h"
#include "core/display/display_io.h"
#include "core/files/render_request.h"
#include "core/files/text_scan.h"
#include "core/files/video_settings.h"
#include "core/text/stroke_font.h"
#include "core/text/text_grid.h"
#include "core/text/text_markup.h"
#include "editor/commands/slides.h"
#include "editor/document/editor_state_file.h"
#include "editor/document/product_settings.h"
#include "editor/ui/buttons.h"
#include "helpers/cntr/contour_math.h"
#include "helpers/common/helper_frame.h"
#include "helpers/func/func_math.h"
#include "helpers/psort/depth_sort.h"
#include "helpers/ss/worksheet_math.h"
#include "platform/dos_files.h"
#include "renderer/display_pass.h"
#include "renderer/renderer.h"

namespace {

// ---- Files beside the fuzzed one ----------------------------------------------------------------

std::filesystem::path scratch_directory;

void remove_scratch_directory() {
  std::error_code ignored;
  std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
  std::filesystem::remove_all(scratch_directory, ignored);
}

// The bytes as a file of the current directory, for the readers that open their file by name.
// The old file goes first: truncating one that holds data can wait for the disk.
void put_file(const char* name, std::string_view bytes) {
  std::error_code ignored;
  std::filesystem::remove(scratch_directory / name, ignored);
  if (!dos_write_file(name, bytes)) std::abort();  // the scratch directory is ours: never fails
}

// A host path as drive Z: names it.
std::string dos_path_of(const std::filesystem::path& host) {
  std::string dos = "Z:" + host.string();
  for (char& c : dos) c = c == '/' ? '\\' : c;
  return dos;
}

// Where the data readers look for files without a directory.
const std::string& scratch_dos_directory() {
  static const std::string dos = dos_path_of(scratch_directory);
  return dos;
}

// The entries report nothing: a message is part of reading, not a finding.
DataServices quiet_services() { return {}; }

// Splits off the first line: the options some entries take ahead of the fuzzed file.
std::pair<std::string_view, std::string_view> first_line_and_rest(std::string_view bytes) {
  size_t end = bytes.find('\n');
  if (end == std::string_view::npos) return {bytes.substr(0, 0), bytes};
  return {bytes.substr(0, end), bytes.substr(end + 1)};
}

// ---- The display's files ------------------------------------------------------------------------

void fuzz_display(std::string_view bytes) {
  DisplayReadResult result = read_display(bytes);
  // What was read is written and read again: the writer must take whatever the reader gives.
  DisplayReadResult again = read_display(write_display(result.display));
  if (again.status != DISPLAY_READ_OK) std::abort();
  if (again.display.objects.size() != result.display.objects.size()) std::abort();

  DisplayStream stream = start_display_stream(bytes);
  while (read_next_object(stream)) {
  }
}

void fuzz_library_graph(std::string_view bytes) {
  std::optional<LibraryGraphFile> library = read_library_graph(bytes);
  if (library && !read_library_graph(write_library_graph(*library))) std::abort();
}

// The first byte picks the kind of the parked object.
void fuzz_saved_object(std::string_view bytes) {
  if (bytes.empty()) return;
  auto kind = static_cast<ObjectKind>(static_cast<uint8_t>(bytes[0]) % 4);
  std::optional<SavedObjectFile> saved = read_saved_object(bytes.substr(1), kind);
  if (saved && !read_saved_object(write_saved_object(*saved), kind)) std::abort();
}

// ---- Data files ---------------------------------------------------------------------------------

// The first line is the curve's options (say "/2/C3/R"), the rest the data file. The file is read
// as the editor reads it, set by set into its matrix, and as the renderer reads it, block by
// block with every value taken.
constexpr const char* DATA_FILE = "FUZZ.DAT";

GraphPart graph_with_curve(int16_t graph_type, std::string_view options) {
  GraphPart graph;
  graph.header.graph_type = graph_type;
  CurveRecord curve;
  curve.data_spec = std::string(DATA_FILE) + std::string(options.substr(0, 60));
  graph.curves.push_back(curve);
  return graph;
}

void read_as_editor(const GraphPart& graph) {
  DataServices services = quiet_services();
  CurveData curve{.user = USER_EDITOR, .data_directory = scratch_dos_directory()};
  if (prepare_curve(curve, graph, 0, services) != 1) return;
  if (!open_data_file_at_set(curve, 0, services)) return;
  // A few sets are enough to reach every path between them.
  for (int32_t set = 0; set < 4; ++set) {
    if (!read_or_skip_data_set(curve, set % 2 == 0, services)) break;
  }
  close_data_file(curve);
}

void take_block_values(CurveData& curve, uint32_t rows) {
  volatile double sink = 0;
  for (uint32_t i = 0; i < rows; ++i) {
    sink = sink + row_x_value(curve, static_cast<int32_t>(i)) +
           row_y_value(curve, static_cast<int32_t>(i));
  }
}

void read_as_renderer(const GraphPart& graph) {
  DataServices services = quiet_services();
  CurveData curve{.user = USER_RENDERER, .data_directory = scratch_dos_directory()};
  if (prepare_curve(curve, graph, 0, services) != 1) return;
  CurveBlockHandlers handlers{
      .xy_block =
          [](CurveData& c, uint32_t rows) {
            take_block_values(c, rows);
            return true;
          },
      .grid_set =
          [&services](CurveData& c, const DataSetShape&) {
            if (!index_large_data_set(*c.stream, c.store, services)) return false;
            for (uint32_t block = 0; block < c.store.block_count && block < 8; ++block) {
              if (read_grid_block(*c.stream, c.store, block, services) == 0) return false;
            }
            return true;
          },
  };
  read_curve_sets(curve, handlers, services);
}

// As the histograms read (blocks that do not overlap) and as the bar and pie charts read (the
// first column as labels).
void read_as_charts(const GraphPart& graph, bool labelled) {
  DataServices services = quiet_services();
  CurveData curve{.user = USER_RENDERER, .data_directory = scratch_dos_directory()};
  if (prepare_curve(curve, graph, 0, services) != 1) return;
  if (!open_data_file_at_set(curve, curve.options.data_set_index, services)) return;
  if (labelled) {
    read_labelled_data(curve, services);
  } else if (begin_data_set(curve, true, services)) {
    for (uint32_t block = 0; block < plain_block_count(curve.store); ++block) {
      uint32_t rows = read_plain_block(*curve.stream, curve.store, block, services);
      if (rows == 0) break;
      take_block_values(curve, rows);
    }
  }
  close_data_file(curve);
}

void fuzz_data_file(std::string_view bytes) {
  auto [options, file] = first_line_and_rest(bytes);
  put_file(DATA_FILE, file);
  read_as_editor(graph_with_curve(GRAPH_XY, options));
  read_as_renderer(graph_with_curve(GRAPH_XY, options));
  read_as_renderer(graph_with_curve(GRAPH_SURFACE, options));
  read_as_charts(graph_with_curve(GRAPH_HISTO_1, options), false);
  read_as_charts(graph_with_curve(GRAPH_BAR, options), true);
}

void fuzz_colour_levels(std::string_view bytes) {
  put_file("LEVELS.DAT", bytes);
  CurveData curve{.user = USER_RENDERER, .data_directory = scratch_dos_directory()};
  read_colour_levels(curve, "LEVELS", quiet_services());
}

void fuzz_characteristic_curve(std::string_view bytes) {
  auto [options, file] = first_line_and_rest(bytes);
  put_file(DATA_FILE, file);
  GraphPart graph = graph_with_curve(GRAPH_TRANSFER, options);
  graph.curves[0].data_projection = 1;
  CurveData curve{.user = USER_RENDERER, .data_directory = scratch_dos_directory()};
  DataServices services = quiet_services();
  if (!read_characteristic_curve(curve, graph, services)) return;
  volatile double sink = 0;
  for (uint32_t i = 0; i < characteristic_point_count(curve) + 1; ++i) {
    sink = sink + characteristic_y_value(curve, static_cast<int32_t>(i));
  }
}

// ---- Text ---------------------------------------------------------------------------------------

const GlyphTable& simplex_font();

// The stored form of a text block, as the editor takes it into its text editor and the renderer
// lays it out line by line.
void fuzz_packed_text(std::string_view bytes) {
  TextGrid grid = decode_text_grid(PackedText{std::string(bytes)});
  TextGrid again = decode_text_grid(encode_text_grid(grid));
  for (int line = 0; line < TEXT_GRID_LINES; ++line) {
    if (line_cell_count(grid, line) != line_cell_count(again, line)) std::abort();
    build_text_line_string(grid, line);
  }
}

// A marked-up string measured as the editor measures it and drawn in memory as the renderer
// draws it, in a frame that the first byte turns.
void fuzz_text_markup(std::string_view bytes) {
  static StrokeText text{.font = simplex_font()};
  static std::vector<uint8_t> pixels(640 * 480);
  static Drawing drawing =
      make_drawing(make_screen_mapping({0, 0, 639, 479}, {}, 1.0),
                   {.pixels = pixels.data(), .stride = 640, .width = 640, .height = 480}, {});
  if (bytes.empty()) return;
  double turn = static_cast<uint8_t>(bytes[0]) * (6.283185307179586 / 256);
  std::string_view string = bytes.substr(1);
  TextFrame frame{{8000, 8000, 0},
                  {8000 + 500 * std::cos(turn), 8000 + 500 * std::sin(turn), 0},
                  {8000 - 500 * std::sin(turn), 8000 + 500 * std::cos(turn), 0}};
  TextContext measuring{.text = text};
  TextFrame measured = frame;
  walk_marked_up_text(measuring, string, measured, MEASURE_ONLY, FRAME_END_AT_LAST_CELL);
  TextContext context{.text = text, .drawing = &drawing};
  context.paint_sample = [](const LegendSampleBox&, LegendSampleKind, int) {};
  TextFrame drawn = frame;
  place_text_justified(context, string, drawn, STRING_JUSTIFY_CENTRE);
  draw_marked_up_text(context, string, drawn, 15);
}

// ---- Fonts, pictures, settings ------------------------------------------------------------------

void fuzz_stroke_font(std::string_view bytes) {
  GlyphTable table;
  parse_stroke_font(bytes, table);
  volatile int sink = 0;
  for (const Glyph& glyph : table.glyphs) {
    if (glyph.xs.size() != glyph.ops.size() || glyph.ys.size() != glyph.ops.size()) std::abort();
    for (int i = 0; i < stroke_count(glyph); ++i)
      sink = sink + glyph_element_y(glyph.ops[i], glyph.ys[i]);
  }
}

void fuzz_button_picture(std::string_view bytes) {
  parse_button_pictures(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

void fuzz_product_settings(std::string_view bytes) {
  ProductSettings settings = parse_product_settings(bytes, ProductSettings{});
  ProductSettings again = parse_product_settings(format_product_settings(settings), {});
  if (again.data_directory != settings.data_directory) std::abort();
}

void fuzz_video_settings(std::string_view bytes) {
  put_file("MVVIDEO.INI", bytes);
  VideoSettings settings = read_video_settings(scratch_dos_directory());
  if (!(settings.aspect > 0) || !std::isfinite(settings.aspect)) std::abort();
}

void fuzz_render_request(std::string_view bytes) {
  for (RequestReader reader : {RENDERER_READS, EDITOR_READS, MESSAGE_TOOL_READS}) {
    RenderRequest request = parse_render_request(bytes, reader);
    if (request.reentry_lines.size() > MAX_REENTRY_LINES) std::abort();
  }
}

void fuzz_text_scan(std::string_view bytes) {
  // Each scanner from every start, so that a failed item never leaves the text unread.
  for (int kind = 0; kind < 3; ++kind) {
    TextScanner scanner{bytes};
    for (size_t step = 0; step <= bytes.size() + 1; ++step) {
      size_t before = scanner.position;
      bool read = kind == 0   ? scan_int(scanner).has_value()
                  : kind == 1 ? scan_double(scanner).has_value()
                              : scan_word(scanner, 8).has_value();
      if (scanner.position > bytes.size()) std::abort();
      if (!read || scanner.position == before) break;
    }
  }
}

void fuzz_editor_state(std::string_view bytes) {
  static Editor editor;
  editor = Editor{};
  parse_editor_state(bytes, editor);
  if (editor.view.zoom_depth < 0 || editor.view.zoom_depth >= ZOOM_STACK_SLOTS) std::abort();
  format_editor_state(editor);
}

// ---- Slides and reels ---------------------------------------------------------------------------

void fuzz_slide(std::string_view bytes) {
  for (int mode : {18, 16, 6}) {
    SlideParse parse = parse_slide_file(bytes, mode);
    if (parse.error != SLIDE_READ_OK) continue;
    // A slide that reads can be drawn: every band unpacks into its image.
    for (const SlideBand& band : parse.slide.bands) {
      if (!unpack_band(band.packed, static_cast<size_t>(band.image_size))) std::abort();
    }
  }
}

void fuzz_band_code(std::string_view bytes) {
  std::span<const uint8_t> packed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::optional<std::vector<uint8_t>> image = unpack_band(packed, 4096);
  if (!image) return;
  std::vector<uint8_t> again = pack_band(*image);
  if (unpack_band(again, image->size()) != image) std::abort();
}

void fuzz_reel(std::string_view bytes) {
  Reel reel = parse_reel_text(bytes);
  Reel again = parse_reel_text(format_reel_text(reel));
  if (again.names != reel.names) std::abort();
  reel_length(reel);
}

// ---- The hidden-surface files -------------------------------------------------------------------

void fuzz_visibility_file(std::string_view bytes) {
  std::string copy(bytes);
  std::FILE* file = fmemopen(copy.data(), copy.size() == 0 ? 1 : copy.size(), "rb");
  if (file == nullptr) return;
  VisibilityRecords read = read_visibility_records(file);
  std::fclose(file);
  sort_for_painting(read.records);
}

// ---- The outside data programs' inputs ----------------------------------------------------------

void fuzz_helper_data_set(std::string_view bytes) {
  std::optional<NumberTable> table = parse_first_data_set(bytes);
  if (!table) return;
  take_columns(*table, true);
  data_set_text(table->comments, table->rows);
  std::optional<Grid> grid = grid_from_table(*table);
  if (!grid) return;
  grid_set_text(table->comments, *grid);
  ZRange range = z_range(*grid);
  if (range.found) level_lines(*grid, grid->z, (range.minimum + range.maximum) / 2);
}

void fuzz_process_parameters(std::string_view bytes) { parse_process_parameters(bytes); }

void fuzz_formula_request(std::string_view bytes) {
  ParsedRequest parsed = parse_formula_request(bytes);
  if (!parsed.error.empty()) return;
  for (const auto& range : parsed.request.ranges) range_points(range);
}

// A formula as typed, over three points of x and y, in degrees when the first byte is odd.
void fuzz_formula(std::string_view bytes) {
  if (bytes.empty()) return;
  std::string formula(bytes.substr(1, 200));
  FormulaValues values =
      evaluate_formula(formula, (bytes[0] & 1) != 0, {"x", "y"}, {{-1, 0, 2.5}, {3, 1e300, -0.0}});
  if (values.error.empty() && values.values.size() != 3) std::abort();
}

void fuzz_worksheet(std::string_view bytes) {
  auto [word, text] = first_line_and_rest(bytes);
  std::optional<WorksheetWord> parsed = parse_worksheet_word(word);
  int set = parsed ? parsed->set : 1;
  std::optional<SetSlice> slice = find_set_slice(text, set);
  if (slice && (slice->begin > slice->end || slice->end > text.size())) std::abort();
}

// ---- Drawing a whole display --------------------------------------------------------------------

// The renderer on this process's own screen (a private one in mode 18: no mode is ever set), its
// font loaded once, drawing the bytes as the display work file with the sample data beside it.
const GlyphTable& simplex_font() {
  static GlyphTable table = [] {
    StrokeText text;
    load_stroke_font(text, FONT_SIMPLEX, dos_path_of(FUZZ_HOME_DIRECTORY), {});
    // Without its font the text would draw nothing, and fuzzing it would prove little.
    if (text.font.cell_units == 0) {
      std::fprintf(stderr, "no stroke font in %s\n", FUZZ_HOME_DIRECTORY);
      std::abort();
    }
    return text.font;
  }();
  return table;
}

void fuzz_display_drawing(std::string_view bytes) {
  put_file("MV_WORK0", bytes);
  // Kept from call to call: the record is large, and each call starts it afresh.
  static Renderer r;
  r = Renderer{};
  r.request.display_work_file = "MV_WORK0";
  // A small view: thick pens over many points fill it again and again, which under the
  // sanitizers takes far longer than natively, and the pixels add no paths of their own.
  r.request.view = {0, 0, 159, 119};
  r.request.message = {0, 450, 639, 479};
  r.data_directory = scratch_dos_directory();
  r.home_directory = dos_path_of(FUZZ_HOME_DIRECTORY);
  r.view = r.request.view;
  r.aspect = DEFAULT_ASPECT / (480 / 350.0);  // as in mode 18
  r.console.status.box = r.request.message;
  r.text.font = simplex_font();
  r.text.font.current_font = FONT_SIMPLEX;
  DrawServices services;
  services.poll_abort = frequent_abort_poll(r);
  services.report = [](std::string_view message) { show_renderer_error(r, message); };
  r.drawing = make_drawing(make_screen_mapping(r.view, r.request.zoom, r.aspect), screen_surface(),
                           std::move(services));
  render_display_file(r);
}

constexpr FuzzEntry ENTRIES[] = {
    {"display", fuzz_display},
    {"library_graph", fuzz_library_graph},
    {"saved_object", fuzz_saved_object},
    {"data_file", fuzz_data_file},
    {"colour_levels", fuzz_colour_levels},
    {"characteristic_curve", fuzz_characteristic_curve},
    {"stroke_font", fuzz_stroke_font},
    {"packed_text", fuzz_packed_text},
    {"text_markup", fuzz_text_markup},
    {"button_picture", fuzz_button_picture},
    {"product_settings", fuzz_product_settings},
    {"video_settings", fuzz_video_settings},
    {"render_request", fuzz_render_request},
    {"text_scan", fuzz_text_scan},
    {"editor_state", fuzz_editor_state},
    {"slide", fuzz_slide},
    {"band_code", fuzz_band_code},
    {"reel", fuzz_reel},
    {"visibility_file", fuzz_visibility_file},
    {"helper_data_set", fuzz_helper_data_set},
    {"process_parameters", fuzz_process_parameters},
    {"formula_request", fuzz_formula_request},
    {"formula", fuzz_formula},
    {"worksheet", fuzz_worksheet},
    {"display_drawing", fuzz_display_drawing},
};

}  // namespace

std::span<const FuzzEntry> fuzz_entries() { return ENTRIES; }

const FuzzEntry* find_fuzz_entry(std::string_view name) {
  for (const FuzzEntry& entry : ENTRIES) {
    if (name == entry.name) return &entry;
  }
  return nullptr;
}

void enter_fuzz_directory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mvfuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  scratch_directory = pattern;
  std::filesystem::path samples = FUZZ_SAMPLES_DIRECTORY;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(samples, ignored)) {
    if (entry.path().extension() == ".DAT") {
      std::filesystem::copy_file(entry.path(), scratch_directory / entry.path().filename(),
                                 ignored);
    }
  }
  std::filesystem::current_path(scratch_directory);
  std::atexit(remove_scratch_directory);
}
