/*
 * Sets up a renderer that draws into an in-memory picture and a temporary plot file, then turns
 * that file back into strokes for tests to check. A test builds a graph, gets its state, draws,
 * and only then asks for records or strokes, because the first request ends the plot file. Later
 * requests parse the same file again. The page owns the file and deletes it when destroyed.
 */
#include "axes_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/draw/draw_3d.h"
#include "core/text/stroke_font.h"
#include "tests/support/palette_png.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// The process id and test name keep tests running in parallel off each other's files. Two pages
// alive in one test would share a path.
std::string unique_plot_path() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "_" + test->name()
                                     : std::string("axes");
  return (std::filesystem::temp_directory_path() /
          ("axes_" + std::to_string(::getpid()) + "_" + name + ".PLT"))
      .string();
}

// The expectations don't stop the run: an unreadable file gives empty bytes, which are reported
// with the path.
void load_font(StrokeText& text) {
  std::string path = std::string(AXES_FONT_DIR) + "/" + STROKE_FONT_NAMES[FONT_SIMPLEX] + ".FNT";
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_FALSE(bytes.empty()) << path;
  EXPECT_EQ(parse_stroke_font(bytes, text.font), FONT_PARSED);
  text.font.current_font = FONT_SIMPLEX;
}

}  // namespace

AxesPage::AxesPage() : renderer(std::make_unique<Renderer>()), pixels(WIDTH * HEIGHT, 0) {
  Renderer& r = *renderer;
  r.console.status.full_screen = true;  // no status box to write to
  // The view's bounds are inclusive, hence 639 and 479.
  r.view = {0, 0, WIDTH - 1, HEIGHT - 1};
  ScreenMapping mapping = make_screen_mapping(r.view, {1.0, 1.0, 0.0, 0.0}, 1.0);
  // The surface holds a bare pointer into the vector, so pixels must not be resized while the
  // drawing is in use.
  Surface surface{.pixels = pixels.data(), .stride = WIDTH, .width = WIDTH, .height = HEIGHT};
  r.drawing = make_drawing(mapping, surface, {});
  plot_path = unique_plot_path();
  EXPECT_TRUE(plot_open_file(r.drawing, DosFile(std::fopen(plot_path.c_str(), "wb")), "AXES.PLT"));
  load_font(r.text);
}

AxesPage::~AxesPage() {
  if (!ended) plot_end(renderer->drawing);
  std::filesystem::remove(plot_path);
}

GraphPart AxesPage::graph_of_type(int graph_type) {
  GraphPart graph;
  graph.header.graph_type = static_cast<int16_t>(graph_type);
  graph.header.axis_style = encode_width_colour(0, 15);
  graph.header.grid_style = encode_width_colour(0, 0);
  graph.header.plot_frame_style = encode_width_colour(0, 0);
  return graph;
}

// Replaces the renderer's projection, so a second call moves the placement for the whole page.
GraphState AxesPage::state_for(const GraphPart& graph, std::array<double, 9> matrix) {
  PlacementBlock placement{.origin_x = GRAPH_ORIGIN_X,
                           .origin_y = GRAPH_ORIGIN_Y,
                           .size_x = GRAPH_SIZE,
                           .size_y = GRAPH_SIZE,
                           .size_z = GRAPH_SIZE,
                           .matrix = matrix};
  renderer->projection = projection_of(placement);
  return begin_graph_state(*renderer, graph);
}

std::vector<StrokedPath> stroked_paths(const std::vector<PlotRecord>& records) {
  std::vector<StrokedPath> list;
  for (const PlotPath& path : plot_paths(records)) {
    if (!path.filled) list.push_back({path.points, path.colour, path.width, path.dash});
  }
  return list;
}

std::vector<PlotRecord> AxesPage::records() {
  if (!ended) {
    EXPECT_TRUE(plot_end(renderer->drawing));
  }
  // Set even when ending failed, so neither a later call nor the destructor ends the plot twice.
  ended = true;
  std::ifstream in(plot_path, std::ios::binary);
  return parse_plot_records(std::string((std::istreambuf_iterator<char>(in)), {}));
}

std::vector<StrokedPath> AxesPage::strokes() { return stroked_paths(records()); }

bool AxesPage::save_png(const std::string& name) const {
  std::filesystem::create_directories(AXES_SCREENSHOTS);
  return write_palette_png(std::string(AXES_SCREENSHOTS) + "/" + name + ".png", pixels, WIDTH,
                           HEIGHT);
}

// A straight run stored with three or more points isn't counted.
std::vector<StrokedPath> two_point_lines(const std::vector<StrokedPath>& strokes, int colour) {
  std::vector<StrokedPath> lines;
  for (const StrokedPath& s : strokes) {
    if (s.colour == colour && s.points.size() == 2) lines.push_back(s);
  }
  return lines;
}
