// Picking objects in GRAPH.PGM: what the table of pickable objects holds when a display fills it.
#include "core/display/display_io.h"
#include "tests/compose/compose_pc.h"

namespace {

// 98 frames, then a graph with a legend: the graph takes the table's 99th record and its
// legend the 100th and last.
DisplayFile full_table_display() {
  DisplayFile display;
  for (int i = 0; i < 98; ++i) {
    display.objects.push_back(sample_frame(2000 + 260 * i, 4000 + 100 * (i % 10)));
  }
  display.objects.push_back(sample_graph(15000, 14000, GRAPH_XY));
  return display;
}

}  // namespace

TEST(ObjectPick, ALegendMayTakeTheTablesLastRecord) {
  Pc pc{{video_settings(false)}};
  resume_editor(pc, full_table_display(), {.edit_count = 1});
  pc.keys("eo");
  EXPECT_TRUE(pc.shows("Select object to erase [1: Frame]"));
  pc.key(SHIFT_TAB);  // back from the first record to the last
  EXPECT_TRUE(pc.shows("Select object to erase [100: Legend]"));
  save_screenshot(pc, "compose-pick-legend-in-last-record");
  pc.key(ENTER);
  const DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 99u) << "the legend goes, its graph stays";
  EXPECT_EQ(after.objects.back().kind, OBJECT_GRAPH);
  EXPECT_EQ(decode_width_colour(after.objects.back().graph.header.legend_style).colour, 0);
}
