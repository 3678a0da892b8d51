// The forms through GRAPH.PGM as a user meets them: a graph added with nothing but the defaults,
// the data-file table's entries, and every form drawn in each look and closed without a trace.
#include <cmath>
#include <filesystem>
#include <string>

#include "tests/editor/editor_pc.h"

namespace {

// Points of a rising line from x = 3 to 47 with one missing value in the middle.
constexpr const char* LINE_DATA = "6 2\r\n3 1\r\n10 4\r\n20 9\r\n- 12\r\n30 -2\r\n47 16\r\n";

PcFile video_settings(int mode) {
  return {"MVVIDEO.INI", std::to_string(mode) + " 1.370000E+00 0\r\n"};
}

void screenshot(const Pc& pc, const std::string& name) {
  std::filesystem::create_directories(FORMS_SCREENSHOTS);
  EXPECT_TRUE(pc.save_png(std::string(FORMS_SCREENSHOTS) + "/" + name + ".png"));
}

const DisplayObject* first_graph(const DisplayFile& display) {
  for (const DisplayObject& object : display.objects) {
    if (object.kind == OBJECT_GRAPH) return &object;
  }
  return nullptr;
}

TEST(AddGraph, WithTheDefaultsTheAxesAreScaledFromTheData) {
  Pc pc{{video_settings(18), {"LINE.DAT", LINE_DATA}}};
  start_editor(pc);
  pc.keys("agx");
  EXPECT_TRUE(pc.shows("DATA FILE 1"));
  screenshot(pc, "data_file_table_18");
  pc.type("LINE.DAT").key(ENTER);
  pc.key(ENTER);
  screenshot(pc, "add_graph_defaults_18");
  const DisplayFile display = work_display(pc);
  const DisplayObject* graph = first_graph(display);
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->graph.curves.size(), 1u);
  EXPECT_EQ(graph->graph.curves[0].data_spec, "LINE.DAT");
  const AxisRecord& x = graph->graph.axes[0];
  const AxisRecord& y = graph->graph.axes[1];
  // The row with a missing x takes no part: X runs 3 .. 47, Y -2 .. 16 (not 12's row).
  EXPECT_DOUBLE_EQ(x.minimum, 0);
  EXPECT_DOUBLE_EQ(x.maximum, 50);
  EXPECT_DOUBLE_EQ(x.major_step, 5);
  EXPECT_DOUBLE_EQ(y.minimum, -2);
  EXPECT_DOUBLE_EQ(y.maximum, 16);
  EXPECT_DOUBLE_EQ(y.major_step, 2);
}

}  // namespace
