// Add > Text through GRAPH.PGM: the words typed in the text editor, the block placed and drawn,
// and over a sketch its outline shown once.
#include "tests/compose/compose_pc.h"

namespace {

TEST(AddText, TypedPlacedAndDrawnAndOverASketchItsOutlineShowsOnce) {
  Pc pc{{video_settings(false)}};
  start_editor(pc, {"/vga"});
  pc.keys("at");
  EXPECT_TRUE(pc.shows("TEXT"));
  pc.type("Hello").key(ENTER);
  EXPECT_TRUE(pc.shows("Move to new position"));
  pc.key(UP).key(ENTER);
  DisplayFile display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 1u);
  EXPECT_EQ(display.objects[0].kind, OBJECT_TEXT);
  EXPECT_EQ(display.objects[0].text.text_box, 0);
  EXPECT_GT(lit_view_pixels(pc), 50) << "the renderer drew the words";
  save_screenshot(pc, "compose-add-text");

  pc.keys("eo");  // the only object: erased at once, and the empty display is sketched
  EXPECT_TRUE(pc.shows("Select Redraw to view edits"));
  const int sketched = lit_view_pixels(pc);
  pc.keys("at").type("Again").key(ENTER).key(ENTER);
  display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 1u);
  EXPECT_GT(lit_view_pixels(pc), sketched + 100) << "the outline stands on the sketch";
  save_screenshot(pc, "compose-add-text-over-sketch");
}

TEST(AddText, EscInTheEditorOrThePlacementAddsNothing) {
  Pc pc{{video_settings(false)}};
  start_editor(pc, {"/vga"});
  const auto before = pc.read_file("MV_WORK0");
  pc.keys("at").type("Gone").key(ESC).keys("a");  // Esc opens the TEXT ENTRY menu: Abort
  pc.keys("at").type("Gone").key(ENTER).key(LEFT).key(ESC);
  EXPECT_EQ(pc.read_file("MV_WORK0"), before);
  EXPECT_FALSE(pc.read_file("MV_WORK1"));
  EXPECT_EQ(lit_view_pixels(pc), 0);
}

TEST(ChangeText, WordsDroppedByEscAndWrittenByContinue) {
  Pc pc{{video_settings(false)}};
  const DisplayFile display = sample_display();
  resume_editor(pc, display);
  pc.keys("c").key(ENTER);  // the text is the first candidate
  EXPECT_TRUE(pc.shows("CHANGE TEXT"));
  pc.keys("w");
  EXPECT_TRUE(pc.shows("TEXT"));
  pc.type("New ").key(ENTER);
  EXPECT_TRUE(pc.shows("CHANGE TEXT"));
  pc.key(ESC);
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(display));
  EXPECT_TRUE(pc.shows("Select Redraw to view edits")) << "the display sketched as it was";
  pc.keys("c").key(ENTER).keys("w").type("New ").key(ENTER).keys("c");
  const DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), display.objects.size());
  EXPECT_NE(after.objects[0].text.text.bytes, display.objects[0].text.text.bytes);
  EXPECT_EQ(object_bytes({.objects = {after.objects[1]}}),
            object_bytes({.objects = {display.objects[1]}}));
  save_screenshot(pc, "compose-change-text-words");
}

}  // namespace
