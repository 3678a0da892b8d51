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

// Three frames far apart, picked by the mouse: a click moves the handles to the nearest object,
// a second click on it takes it, and a click outside the view gives up.
TEST(ObjectPick, ByMouseAClickChoosesASecondTakesAndOneOutsideTheViewCancels) {
  Pc pc{{video_settings(true)}};
  DisplayFile display;
  display.objects = {sample_frame(6000, 6000), sample_frame(22000, 18000),
                     sample_frame(6000, 18000)};
  resume_editor(pc, display, {.edit_count = 1});
  const ScreenPoint second = page_to_pixel(22000, 18000);

  pc.keys("eo");
  EXPECT_TRUE(pc.shows("Select object to erase [1: Frame]"));
  pc.move(second.x, second.y).click(second.x, second.y);
  EXPECT_TRUE(pc.shows("Select object to erase [2: Frame]"));
  save_screenshot(pc, "compose-pick-by-mouse");
  EXPECT_EQ(work_display(pc).objects.size(), 3u) << "the first click only chooses";
  pc.click(second.x, second.y);
  const DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 2u);
  EXPECT_EQ(after.objects[0].placement.origin_x, 6000) << "the clicked frame went";
  EXPECT_EQ(after.objects[1].placement.origin_x, 6000);

  pc.keys("eo");
  EXPECT_TRUE(pc.shows("Select object to erase [1: Frame]"));
  pc.move(40, 300).click(40, 300);  // on the Menu panel
  EXPECT_FALSE(pc.shows("Select object to erase"));
  EXPECT_EQ(work_display(pc).objects.size(), 2u);
}
