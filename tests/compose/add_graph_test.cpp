// Add > Graph through GRAPH.PGM with nothing but the defaults: each of the thirteen graph types
// on a data file that fits it gives a picture drawn by the renderer with axes scaled to the
// data. The first graph takes A, G, the type's letter, the file's name, Enter and Enter.
#include <cmath>
#include <string>

#include "tests/compose/compose_pc.h"

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

std::string rows(int n, double (*x)(int), double (*y)(int)) {
  std::string text;
  for (int i = 0; i < n; ++i) text += number(x(i)) + " " + number(y(i)) + "\r\n";
  return text;
}

// A surface grid: its format line, the size, a row of column coordinates, then each row's
// coordinate and its heights.
std::string hill_grid() {
  constexpr int N = 9;
  std::string text =
      "\\ Data format: Surface\r\n" + std::to_string(N + 1) + " " + std::to_string(N + 1) + "\r\n0";
  for (int j = 0; j < N; ++j) text += " " + number(j * 0.5);
  text += "\r\n";
  for (int i = 0; i < N; ++i) {
    text += number(i * 0.5);
    for (int j = 0; j < N; ++j) {
      const double dx = i * 0.5 - 2;
      const double dy = j * 0.5 - 2;
      text += " " + number(3 * std::exp(-(dx * dx + dy * dy) / 2));
    }
    text += "\r\n";
  }
  return text;
}

const std::string LABELLED = "North 4\r\nEast 3\r\nSouth 2\r\nWest 5\r\n";

struct NewGraph {
  const char* name;
  const char* keys;  // from the ADD GRAPH menu: letters, Enter where a letter is shared
  bool enter;
  int16_t graph_type;
  std::string data;
};

const NewGraph NEW_GRAPHS[] = {
    {"bar", "b", false, GRAPH_BAR, LABELLED},
    {"column", "c", false, GRAPH_COLUMN, LABELLED},
    {"eye", "e", false, GRAPH_EYE,
     rows(
         40, [](int i) { return i * 0.25; }, [](int i) { return std::sin(i * 0.8); })},
    {"histo-1", "h", true, GRAPH_HISTO_1,
     [] {
       std::string text;
       for (int i = 0; i < 60; ++i) text += number((i * i + i / 3) % 7 + 0.5) + "\r\n";
       return text;
     }()},
    {"histo-2", "hh", true, GRAPH_HISTO_2,
     rows(
         60, [](int i) { return (i * i) % 5 + 0.5; }, [](int i) { return (i / 3) % 4 + 0.5; })},
    {"parametric", "p", true, GRAPH_PARAMETRIC,
     rows(
         37, [](int i) { return std::cos(i * 0.1745); },
         [](int i) { return std::sin(i * 0.1745); })},
    {"pie", "pp", true, GRAPH_PIE, LABELLED},
    // The polar chart's defaults read x and y: a three-leaved rose.
    {"polar", "ppp", true, GRAPH_POLAR,
     rows(
         37, [](int i) { return (1 + 0.5 * std::cos(3 * i * 0.1745)) * std::cos(i * 0.1745); },
         [](int i) { return (1 + 0.5 * std::cos(3 * i * 0.1745)) * std::sin(i * 0.1745); })},
    {"smith", "s", true, GRAPH_SMITH,
     rows(
         11, [](int) { return 0.5; }, [](int i) { return i - 5.0; })},
    {"surface", "ss", true, GRAPH_SURFACE, hill_grid()},
    // A topograph draws contour lines given as x-y rows: one ring.
    {"topograph", "t", true, GRAPH_TOPOGRAPH,
     rows(
         37, [](int i) { return 2 + 1.5 * std::cos(i * 0.1745); },
         [](int i) { return 2 + 1.5 * std::sin(i * 0.1745); })},
    {"transfer", "tt", true, GRAPH_TRANSFER,
     rows(
         21, [](int i) { return i * 0.5; }, [](int i) { return std::tanh(i * 0.5 - 5); })},
    {"x-y", "x", false, GRAPH_XY,
     rows(
         21, [](int i) { return i * 0.5; }, [](int i) { return std::sin(i * 0.5) * 3; })},
};

TEST(AddGraph, EveryTypeWithTheDefaultsGivesAScaledPicture) {
  for (const NewGraph& graph : NEW_GRAPHS) {
    SCOPED_TRACE(graph.name);
    Pc pc{{{"GRAPH.DAT", graph.data}, video_settings(false)}};
    start_editor(pc, {"/vga"});
    pc.keys("ag").keys(graph.keys);
    if (graph.enter) pc.key(ENTER);
    pc.type("GRAPH.DAT").key(ENTER).key(ENTER);
    const DisplayFile display = work_display(pc);
    ASSERT_EQ(display.objects.size(), 1u);
    const DisplayObject& object = display.objects[0];
    EXPECT_EQ(object.kind, OBJECT_GRAPH);
    EXPECT_EQ(object.graph.header.graph_type, graph.graph_type);
    ASSERT_EQ(object.graph.curves.size(), 1u);
    EXPECT_TRUE(object.graph.curves[0].data_spec.ends_with("GRAPH.DAT"))
        << object.graph.curves[0].data_spec;
    EXPECT_FALSE(pc.shows("Error")) << pc.screen_text();
    EXPECT_GT(lit_view_pixels(pc), 1500) << "the renderer drew the graph";
    save_screenshot(pc, std::string("compose-add-graph-") + graph.name);
  }
}

TEST(AddGraph, TheXYGraphIsScaledToItsData) {
  Pc pc{{{"RISE.DAT", "2.5 10.5\r\n4 30\r\n9 35\r\n"}, video_settings(false)}};
  start_editor(pc, {"/vga"});
  pc.keys("agx").type("RISE.DAT").key(ENTER).key(ENTER);
  const DisplayFile display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 1u);
  const auto& axes = display.objects[0].graph.axes;
  EXPECT_LE(axes[0].minimum, 2.5);
  EXPECT_GE(axes[0].maximum, 9);
  EXPECT_LE(axes[1].minimum, 10.5);
  EXPECT_GE(axes[1].maximum, 35);
  EXPECT_LT(axes[1].maximum - axes[1].minimum, 60) << "not far wider than the data";
}

TEST(AddGraph, EscInTheTableOrThePlacementAddsNothing) {
  Pc pc{{{"RISE.DAT", "2 10\r\n4 30\r\n"}, video_settings(false)}};
  start_editor(pc, {"/vga"});
  const auto before = pc.read_file("MV_WORK0");
  pc.keys("agx").type("RISE.DAT").key(ESC);
  pc.keys("agx").type("RISE.DAT").key(ENTER).key(RIGHT).key(ESC);
  EXPECT_EQ(pc.read_file("MV_WORK0"), before);
  EXPECT_FALSE(pc.read_file("MV_WORK1"));
}

TEST(AddGraph, FromALibraryGraphTakesItsTypePlacementAndCurves) {
  LibraryGraphFile library;
  library.placement.origin_x = 20000;
  library.placement.origin_y = 9000;
  library.placement.size_x = library.placement.size_y = 12000;
  library.graph.header.graph_type = GRAPH_COLUMN;
  library.graph.header.grid_style = encode_width_colour(0.0, 12);
  CurveRecord curve;
  curve.data_spec = "SALES.DAT";
  curve.primary_colour = 10;
  library.graph.curves.push_back(curve);
  Pc pc{
      {{"BARS.LCF", write_library_graph(library)}, {"SALES.DAT", LABELLED}, video_settings(false)}};
  start_editor(pc, {"/vga"});
  pc.keys("agl");
  EXPECT_TRUE(pc.shows("GRAPH LIBRARY FILENAME"));
  pc.type("BARS").key(ENTER);
  pc.key(ENTER).key(ENTER);  // the data table as the library has it, then the placement
  const DisplayFile display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 1u);
  const DisplayObject& graph = display.objects[0];
  EXPECT_EQ(graph.graph.header.graph_type, GRAPH_COLUMN);
  EXPECT_EQ(graph.graph.header.grid_style, library.graph.header.grid_style);
  // Accepting the drag puts the handle on the snap grid, 5 pixels apart.
  EXPECT_NEAR(graph.placement.origin_x, 20000, 3 / (508.0 / 30000));
  EXPECT_EQ(graph.placement.size_x, 12000);
  ASSERT_EQ(graph.graph.curves.size(), 1u);
  EXPECT_EQ(graph.graph.curves[0].primary_colour, 10);
  EXPECT_GT(lit_view_pixels(pc), 1500);
  save_screenshot(pc, "compose-add-graph-library");
}

TEST(AddGraph, WithTheMouseACornerHandleStretchesTheNewGraphBeforeContinue) {
  Pc pc{{{"RISE.DAT", "2.5 10.5\r\n4 30\r\n9 35\r\n"}, video_settings(true)}};
  start_editor(pc, {"/vga"});
  pc.keys("agx").type("RISE.DAT").key(ENTER);
  EXPECT_TRUE(pc.shows("MOVE GRAPH"));
  save_screenshot(pc, "compose-add-graph-move-menu");
  // A new graph stands in the middle of the view, one object unit (18750 page units) square:
  // its lower right corner handle.
  const int half = static_cast<int>(18750 / 2.0 * 508.0 / 30000);
  const int x = 379 + half;
  const int y = 235 + half;
  pc.move(x, y).click(x, y);
  EXPECT_TRUE(pc.shows("Stretch to desired shape"));
  pc.move(x - 40, y - 40).click(x - 40, y - 40);
  EXPECT_TRUE(pc.shows("MOVE GRAPH"));
  pc.key(ENTER);
  const DisplayFile display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 1u);
  EXPECT_NEAR(display.objects[0].placement.size_x, 18750 - 40 / (508.0 / 30000), 200);
  EXPECT_GT(lit_view_pixels(pc), 1500);
}

}  // namespace
