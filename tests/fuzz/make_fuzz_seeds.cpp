// Writes the seed corpus of the fuzz targets: for each entry a folder of small, well-formed
// files made by the programs' own writers, so that fuzzing starts from what the readers meet.
// The stress script adds the samples, fonts, button pictures and settings files of a build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/display/display_io.h"
#include "core/files/render_request.h"
#include "core/text/text_grid.h"
#include "editor/commands/slides.h"
#include "editor/document/editor_state_file.h"
#include "editor/document/product_settings.h"
#include "helpers/common/helper_frame.h"
#include "platform/screen_memory.h"
#include "renderer/surfaces/visibility_records.h"

namespace {

// Set once by main before the first seed is written; seed builds its paths on it.
std::filesystem::path corpus;

// Writes one seed to corpus/entry/name. An entry folder that already exists is no error, but a
// second seed with the same entry and name replaces the first. Binary mode keeps carriage returns
// and zero bytes as given. A folder that cannot be made throws, which ends the program.
void seed(const std::string& entry, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(corpus / entry);
  std::ofstream(corpus / entry / name, std::ios::binary) << bytes;
}

// Fills the text, frame and arrow whatever the kind, so objects of different kinds differ only in
// the kind field and, for a graph, in its one curve.
DisplayObject object_of_kind(ObjectKind kind) {
  DisplayObject object;
  object.kind = kind;
  object.placement.origin_x = 16000;
  object.placement.origin_y = 12000;
  TextGrid grid = cleared_text_grid();
  for (int i = 0; i < 5; ++i) grid.cells[0][i] = {static_cast<int16_t>("Hello"[i]), 12};
  // The markup seed below uses a brace to open its codes, so a brace as plain text gives the
  // encoder a character that needs care.
  grid.cells[2][3] = {'{', 15};
  grid.justify[2] = TEXT_JUSTIFY_RIGHT;
  object.text.text = encode_text_grid(grid);
  object.frame.corner_2_x = 1;
  object.frame.corner_2_y = 1;
  object.arrow.head_x = -1;
  object.arrow.tail_x = 1;
  if (kind == OBJECT_GRAPH) {
    CurveRecord curve;
    curve.data_spec = "SINE.DAT";
    curve.legend_text = "sine";
    object.graph.curves.push_back(curve);
  }
  return object;
}

void display_seeds() {
  DisplayFile display;
  display.header.date_text = "Tue Dec 29, 2026";
  for (ObjectKind kind : {OBJECT_GRAPH, OBJECT_TEXT, OBJECT_ARROW, OBJECT_FRAME}) {
    display.objects.push_back(object_of_kind(kind));
    // The kind goes in front as a single byte, ahead of the bytes of the saved object.
    std::string saved(1, static_cast<char>(kind));
    saved += write_saved_object({.current_object = 0, .object = object_of_kind(kind)});
    seed("saved_object", "kind" + std::to_string(kind), saved);
  }
  // Each entry reads its own folder only, so the same display is written once for each of the two.
  seed("display", "four_kinds.DCF", write_display(display));
  seed("display_drawing", "four_kinds.DCF", write_display(display));
  seed("display", "empty.DCF", write_display(DisplayFile{}));
  seed("packed_text", "hello", object_of_kind(OBJECT_TEXT).text.text.bytes);
  constexpr char MARKUP[] = "\x10x{U2}+{L0} {Ga}{H5big}\\{ \x1b\x01\x05red\x1b\x02\x00";
  // The array ends in two zero bytes, the written one and the literal's own terminator. Taking 1
  // from sizeof drops the terminator and keeps the written zero, which a plain C string would
  // lose.
  seed("text_markup", "markup", std::string(MARKUP, sizeof MARKUP - 1));
  LibraryGraphFile library;
  library.graph = object_of_kind(OBJECT_GRAPH).graph;
  seed("library_graph", "sine.LCF", write_library_graph(library));
}

void data_seeds() {
  seed("data_file", "header", "\n2 2\r\n1 2\r\n3 4\r\n");
  // The blank line parts the two sets of two rows.
  seed("data_file", "sets", "/2/C2/C1\n\\ two sets\r\n1 2\r\n3 4\r\n\r\n5 6\r\n7 8\r\n");
  seed("data_file", "grid",
       "\n\\ Data format: Surface\r\n0 1 2 3\r\n1 5 6 7\r\n2 8 9 1\r\n3 2 3 "
       "4\r\n");
  seed("data_file", "rows", "/R*\n1 2 3 4\r\n5 6 7 8\r\n");
  seed("colour_levels", "levels", "\\ levels\r\n0 12\r\n5 3\r\n10 -1\r\n");
  seed("characteristic_curve", "curve", "\n0 0\r\n1 10\r\n2 40\r\n");
  seed("helper_data_set", "set", data_set_text({"comment"}, {{1, 2}, {3, 4}, {5, 6}}));
  // Two axes of three values each, then three rows of three, so the sizes agree.
  Grid grid{{0, 1, 2}, {0, 1, 2}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
  seed("helper_data_set", "grid", grid_set_text({}, grid));
  seed("process_parameters", "spline", "OUT.DAT\r\n0 4\r\n0 10 11\r\n");
  seed("formula_request", "xy", "OUT.DAT\r\n0 0 2 1 1 1\r\n0 10 11 0\r\ny=sin(x)\r\n");
  seed("formula_request", "surface", "OUT.DAT\r\n1 0 3 1 2 1\r\n0 1 3 0\r\n0 1 3 0\r\nz=x*y\r\n");
  // The leading byte is the flag, here 1. The escape ends there because y is not a hexadecimal
  // digit.
  seed("formula", "sine", "\x01y=sin(x)*2^y+log10(abs(x)+1)-pi/e");
  // The flag byte 0 leads: a literal would end the seed at it.
  seed("formula", "plain", std::string("\x00z = x*y/(x-2.5)", 16));
  seed("worksheet", "word", "SINE.DAT/2/G0/D0/R/L\n1 2\r\n\r\n3 4\r\n5 6\r\n");
}

void settings_seeds() {
  seed("product_settings", "defaults", format_product_settings(ProductSettings{}));
  seed("video_settings", "vga", "18 1.37 1\r\n");
  RenderRequest request;
  request.display_work_file = "MV_WORK0";
  request.reentry_lines = {"FILE LOAD", "XY"};
  // Should the request not format, an empty file is written in its place and the run goes on.
  seed("render_request", "request", format_render_request(request).value_or(""));
  // Awkward items for a number scanner: a leading blank, an exponent, a word, 99999, which is too
  // big for 16 bits, 1e999, which is beyond a double, and a minus with no digits.
  seed("text_scan", "items", " 12 -3.5E+02 word 99999 1e999 -");
  // Static storage keeps the editor off the stack.
  static Editor editor;
  editor.view.zoom_depth = 2;
  seed("editor_state", "state", format_editor_state(editor));
}

void slide_seeds() {
  // A picture with something in it, so that the bands hold runs and literals both.
  ScreenMemory& screen = screen_memory();
  // Since 640 leaves 3 when divided by 7, the marked columns shift from row to row: row 0 starts
  // at column 0, row 1 at column 4.
  for (int i = 0; i < 640 * 480; i += 7) screen.pixels[i] = static_cast<uint8_t>(i % 16);
  Slide slide = capture_screen_bands(18, {100, 100, 163, 147});
  seed("slide", "vga.SCF", format_slide_file(slide).value_or(""));
  // Runs of three and four equal bytes, a pair, and single bytes between them.
  std::vector<uint8_t> bytes = {1, 1, 1, 2, 3, 4, 4, 5, 0, 0, 0, 0};
  std::vector<uint8_t> code = run_length_code(bytes);
  seed("band_code", "code", std::string(code.begin(), code.end()));
  Reel reel;
  reel.names[0] = "PIE";
  reel.pauses[0] = 3;
  // Places 1 to 3 keep their defaults, so the reel has a gap between its names.
  reel.names[4] = "SURFACE";
  reel.pauses[4] = PAUSE_FOR_KEY;
  seed("reel", "reel.RCF", format_reel_text(reel));
}

void visibility_seeds() {
  std::string bytes;
  append_vis_record(bytes, make_vis_segment({1, 100, 200, 3}, {2, 300, 400, 1}, 0));
  append_vis_record(bytes, make_vis_triangle({1, 0, 0, 1}, {2, 10, 0, 2}, {3, 10, 10, 3}, 1, 0));
  // A record with nothing but default values ends the file, after one segment and one triangle.
  append_vis_record(bytes, VisRecord{});
  seed("visibility_file", "records", bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_DIRECTORY\n", argv[0]);
    return 2;
  }
  // Must come before the calls below, as each of them writes under this directory.
  corpus = argv[1];
  display_seeds();
  data_seeds();
  settings_seeds();
  slide_seeds();
  visibility_seeds();
  return 0;
}
