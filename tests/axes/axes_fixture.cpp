#include "axes_fixture.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/draw/draw_3d.h"
#include "core/text/stroke_font.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// The palette of the 16-colour modes, for looking at the pictures.
constexpr uint8_t PALETTE[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

std::string unique_plot_path() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test != nullptr ? std::string(test->test_suite_name()) + "_" + test->name()
                                     : std::string("axes");
  return (std::filesystem::temp_directory_path() /
          ("axes_" + std::to_string(::getpid()) + "_" + name + ".PLT"))
      .string();
}

void load_font(StrokeText& text) {
  std::string path = std::string(AXES_FONT_DIR) + "/" + STROKE_FONT_NAMES[FONT_SIMPLEX] + ".FNT";
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_FALSE(bytes.empty()) << path;
  EXPECT_EQ(parse_stroke_font(bytes, text.font), FONT_PARSED);
  text.font.current_font = FONT_SIMPLEX;
}

int16_t word(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                              (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

int argument_count(int opcode) {
  switch (opcode) {
    case PLOT_MOVETO:
    case PLOT_LINETO:
      return 2;
    case PLOT_DISC:
      return 3;
    case PLOT_LINE_WIDTH:
    case PLOT_LINE_JOIN:
    case PLOT_LINE_CAP:
    case PLOT_DASH:
    case PLOT_COLOUR:
      return 1;
    default:
      return 0;
  }
}

}  // namespace

AxesPage::AxesPage() : renderer(std::make_unique<Renderer>()), pixels(WIDTH * HEIGHT, 0) {
  Renderer& r = *renderer;
  r.console.status.full_screen = true;  // no status box to write to
  r.view = {0, 0, WIDTH - 1, HEIGHT - 1};
  ScreenMapping mapping = make_screen_mapping(r.view, {1.0, 1.0, 0.0, 0.0}, 1.0);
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

std::vector<PlotRecord> parse_plot_records(const std::string& bytes) {
  std::vector<PlotRecord> list;
  size_t at = 0;
  while (at < bytes.size()) {
    PlotRecord record{static_cast<uint8_t>(bytes[at++]), {}};
    for (int i = 0; i < argument_count(record.opcode) && at + 1 < bytes.size(); ++i, at += 2) {
      record.arguments.push_back(word(bytes, at));
    }
    list.push_back(record);
  }
  return list;
}

std::vector<StrokedPath> stroked_paths(const std::vector<PlotRecord>& records) {
  std::vector<StrokedPath> list;
  StrokedPath current{{}, 15, 0, -1};
  StrokedPath saved = current;
  for (const PlotRecord& record : records) {
    const std::vector<int>& a = record.arguments;
    switch (record.opcode) {
      case PLOT_GSAVE:
        saved = current;
        break;
      case PLOT_GRESTORE:
        current = saved;
        break;
      case PLOT_BEGIN:
        current = {{}, 15, 0, -1};
        break;
      case PLOT_COLOUR:
        current.colour = a[0];
        break;
      case PLOT_LINE_WIDTH:
        current.width = a[0];
        break;
      case PLOT_DASH:
        current.dash = a[0];
        break;
      case PLOT_NEWPATH:
        current.points.clear();
        break;
      case PLOT_MOVETO:
      case PLOT_LINETO:
        current.points.push_back({static_cast<double>(a[0]), static_cast<double>(a[1])});
        break;
      case PLOT_STROKE:
        list.push_back(current);
        current.points.clear();
        break;
      case PLOT_FILL:
      case PLOT_FILL_GLYPH:
        current.points.clear();
        break;
      default:
        break;
    }
  }
  return list;
}

std::vector<PlotRecord> AxesPage::records() {
  if (!ended) {
    EXPECT_TRUE(plot_end(renderer->drawing));
  }
  ended = true;
  std::ifstream in(plot_path, std::ios::binary);
  return parse_plot_records(std::string((std::istreambuf_iterator<char>(in)), {}));
}

std::vector<StrokedPath> AxesPage::strokes() { return stroked_paths(records()); }

bool AxesPage::save_png(const std::string& name) const {
  std::filesystem::create_directories(AXES_SCREENSHOTS);
  std::string path = std::string(AXES_SCREENSHOTS) + "/" + name + ".png";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, WIDTH, HEIGHT, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<uint8_t> row(WIDTH * 3);
  for (int y = 0; y < HEIGHT; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const uint8_t* rgb = PALETTE[pixels[static_cast<size_t>(y) * WIDTH + x] & 15];
      std::copy(rgb, rgb + 3, row.begin() + 3 * x);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

std::vector<StrokedPath> two_point_lines(const std::vector<StrokedPath>& strokes, int colour) {
  std::vector<StrokedPath> lines;
  for (const StrokedPath& s : strokes) {
    if (s.colour == colour && s.points.size() == 2) lines.push_back(s);
  }
  return lines;
}
