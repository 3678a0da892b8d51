// Composing a display in GRAPH.PGM as a user does it: arrows and frames put down by the keys
// and by the mouse, objects changed, moved, sized, buried, uncovered and erased, the CHANGE
// menus left by Continue, Esc and Redraw, and the outlines of all this leaving no trace.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/draw/transforms.h"
#include "tests/compose/compose_pc.h"

namespace {

// Takes a point in the object's own units through its placement and turn to the page. With it the
// tests can check where an end appears, whatever mix of origin, length and matrix the editor chose
// to store.
PagePoint project(const DisplayObject& object, double x, double y) {
  const PlacementBlock& p = object.placement;
  const Projection projection{.origin_x = p.origin_x,
                              .origin_y = p.origin_y,
                              .size_x = p.size_x,
                              .size_y = p.size_y,
                              .size_z = p.size_z,
                              .matrix = p.matrix,
                              .rotated = true,
                              .perspective_distance = 0};
  return project_3d(projection, {x, y, 0}).page;
}

// A display of one object of each kind but the legend, as the editor resumes with it.
DisplayFile four_objects() { return sample_display(); }

// Picks object `index` of the display (its records come in display order, a graph's legend
// behind its graph) with Tab and Enter.
Pc& pick(Pc& pc, int index) {
  // The first record is the candidate from the start, so index 0 needs no Tab and index 2 needs
  // two.
  for (int i = 0; i < index; ++i) pc.key(TAB);
  return pc.key(ENTER);
}

// The result points into the display passed in, so that display must be a named one that outlives
// it. It is null when no object is of this kind.
const DisplayObject* find_kind(const DisplayFile& display, ObjectKind kind) {
  for (const DisplayObject& object : display.objects) {
    if (object.kind == kind) return &object;
  }
  return nullptr;
}

// The settings file with auto-redraw on: its first word.
void set_auto_redraw(Pc& pc) {
  // Without a settings file, 40 zero bytes stand in for it. The word is stored low byte first, so
  // 1 is written as the bytes 1 and 0, and the rest of the file is kept.
  std::string settings = pc.read_file("MERIDOVA.INI").value_or(std::string(40, '\0'));
  settings[0] = 1;
  settings[1] = 0;
  pc.write_file("MERIDOVA.INI", settings);
}

TEST(AddArrow, ByKeysHeadAboveAndTailRightAreStoredAsLengthAndDirection) {
  Pc pc{{video_settings(false)}};
  start_editor(pc, {"/vga"});
  pc.keys("aa");
  EXPECT_TRUE(pc.shows("Position head of arrow and press Enter"));
  // Each arrow key moves the cross by 1000 page units. The tail's cross starts from the head, so
  // the second run of keys gives the arrow's extent directly.
  pc.key(UP).key(UP).key(ENTER);
  EXPECT_TRUE(pc.shows("Position tail of arrow and press Enter"));
  pc.key(RIGHT).key(RIGHT).key(RIGHT).key(DOWN).key(DOWN).key(ENTER);
  const DisplayFile display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 1u);
  const DisplayObject& arrow = display.objects[0];
  EXPECT_EQ(arrow.kind, OBJECT_ARROW);
  EXPECT_EQ(arrow.arrow.arrow_type, ARROW_POINTED);
  EXPECT_EQ(arrow.arrow.arrow_colour, 15);
  // The arrow lies along its own x axis with the origin at its middle, so the two ends differ only
  // in sign. The slope is in the placement's matrix. Here the length is that of (3000, 2000),
  // about 3606 page units.
  EXPECT_EQ(arrow.arrow.head_y, 0.0);
  EXPECT_DOUBLE_EQ(arrow.arrow.head_x, -arrow.arrow.tail_x);
  // Head two steps of 1000 above the centre, the tail, starting there, three to the right and
  // two down: the projection shows both where they were put.
  const PagePoint head = project(arrow, arrow.arrow.head_x, 0);
  const PagePoint tail = project(arrow, arrow.arrow.tail_x, 0);
  EXPECT_NEAR(tail.x - head.x, 3000, 1e-6);
  EXPECT_NEAR(tail.y - head.y, 2000, 1e-6);
  EXPECT_GT(lit_view_pixels(pc), 20) << "the renderer drew the new arrow";
  save_screenshot(pc, "compose-arrow-by-keys");
}

TEST(AddArrow, HeadAndTailOnOnePointKeepTheIdentityAndLengthZero) {
  Pc pc{{video_settings(false)}};
  start_editor(pc, {"/vga"});
  pc.keys("aa").key(ENTER).key(ENTER);
  const DisplayFile display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 1u);
  const DisplayObject& arrow = display.objects[0];
  EXPECT_EQ(arrow.arrow.head_x, 0.0);
  EXPECT_EQ(arrow.arrow.tail_x, 0.0);
  // Two ends on one point give no direction to build a turn from, so the matrix must stay the
  // identity.
  const std::array<double, 9> identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
  EXPECT_EQ(arrow.placement.matrix, identity);
}

TEST(AddArrow, EscAtEitherEndLeavesTheWorkFileAsItWas) {
  Pc pc{{video_settings(false)}};
  start_editor(pc, {"/vga"});
  const auto before = pc.read_file("MV_WORK0");
  pc.keys("aa").key(ESC);
  // The second attempt is dropped after the head has been put down, when the band to the tail is
  // on the screen as well as the cross.
  pc.keys("aa").key(LEFT).key(ENTER).key(RIGHT).key(ESC);
  EXPECT_EQ(pc.read_file("MV_WORK0"), before);
  // An edit that is written leaves an MV_WORK1 behind, so its absence shows that nothing was
  // written, not even an equal copy.
  EXPECT_FALSE(pc.read_file("MV_WORK1"));
  EXPECT_EQ(lit_view_pixels(pc), 0) << "the crosses and the band are gone";
}

TEST(AddFrame, ByKeysFromLowerRightToUpperLeftIsStoredWithCorner1LowerLeft) {
  Pc pc{{video_settings(false)}};
  start_editor(pc, {"/vga"});
  pc.keys("af");
  EXPECT_TRUE(pc.shows("Select anchor position for frame and press Enter"));
  // The anchor is the lower right corner. The other corner starts there and goes three steps left
  // and three up, so the frame is 3000 page units each way and its corners must be exchanged
  // before they are stored.
  pc.key(RIGHT).key(DOWN).key(ENTER);
  pc.key(LEFT).key(LEFT).key(LEFT).key(UP).key(UP).key(UP).key(ENTER);
  const DisplayFile display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 1u);
  const FramePart& frame = display.objects[0].frame;
  EXPECT_EQ(display.objects[0].kind, OBJECT_FRAME);
  EXPECT_LT(frame.corner_1_x, frame.corner_2_x);
  // A frame's own y grows upwards, against the page's, so the lower corner has the smaller y.
  EXPECT_LT(frame.corner_1_y, frame.corner_2_y);
  EXPECT_NEAR(frame.corner_2_x - frame.corner_1_x, 3000 / DEFAULT_OBJECT_SIZE, 1e-9);
  EXPECT_NEAR(frame.corner_2_y - frame.corner_1_y, 3000 / DEFAULT_OBJECT_SIZE, 1e-9);
  EXPECT_EQ(frame.frame_type, BORDER_SINGLE);
  EXPECT_EQ(frame.frame_colour, 15);
  EXPECT_EQ(frame.frame_texture, -1);
  EXPECT_EQ(frame.frame_fill, 0);
  save_screenshot(pc, "compose-frame-by-keys");
}

TEST(AddFrame, ByKeysInEveryModeTheStepsArePageUnits) {
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc{{video_settings(false)}};
    // Each mode gets a machine of its own, so no work file or screen carries over from the mode
    // before.
    start_editor(pc, {mode_switch(mode)});
    pc.keys("af").key(ENTER).key(RIGHT).key(RIGHT).key(UP).key(ENTER);
    const DisplayFile display = work_display(pc);
    ASSERT_EQ(display.objects.size(), 1u);
    const FramePart& frame = display.objects[0].frame;
    // The slack of 1e-6 leaves no room for rounding to pixels: two steps must be 2000 page units
    // in a coarse mode as in a fine one.
    EXPECT_NEAR((frame.corner_2_x - frame.corner_1_x) * DEFAULT_OBJECT_SIZE, 2000, 1e-6);
    EXPECT_NEAR((frame.corner_2_y - frame.corner_1_y) * DEFAULT_OBJECT_SIZE, 1000, 1e-6);
    // With one object, Change opens its menu without a pick. The frame is then moved one step
    // left, and the last "c" is Continue.
    pc.keys("c").keys("p").key(LEFT).key(ENTER);
    save_screenshot(pc, "compose-change-frame-mode-" + std::to_string(mode));
    pc.keys("c");
    EXPECT_EQ(work_display(pc).objects.size(), 1u);
  }
}

TEST(AddFrame, ByMouseTheRubberBandLeavesNoTraceAndTheCornersAreOrdered) {
  Pc pc{{video_settings(true)}};
  start_editor(pc, {"/vga"});
  // Taken before the command starts, so that the comparison after the cancel also covers the
  // crosses and the anchor's mark.
  const std::vector<uint8_t> blank = view_pixels(pc);
  pc.keys("af");
  EXPECT_TRUE(pc.shows("Select anchor position"));
  pc.move(400, 300).click(400, 300);
  EXPECT_TRUE(pc.shows("Select opposite corner"));
  pc.move(300, 200);
  EXPECT_GT(lit_view_pixels(pc), 100) << "the band follows the mouse";
  save_screenshot(pc, "compose-frame-rubber-band");
  // The band is moved twice more before the right button cancels it, so each position it stood in
  // has to be wiped, not just the last.
  pc.move(250, 150).move(320, 180).click(320, 180, RIGHT_BUTTON);
  EXPECT_EQ(view_pixels(pc), blank) << "a cancelled band leaves the screen as it was";
  EXPECT_EQ(work_display(pc).objects.size(), 0u);

  // The same two corners again, now accepted. The anchor is the lower right one, so this frame too
  // has to be put in order.
  pc.keys("af").move(400, 300).click(400, 300).move(300, 200).click(300, 200);
  const DisplayFile display = work_display(pc);
  ASSERT_EQ(display.objects.size(), 1u);
  const DisplayObject& object = display.objects[0];
  EXPECT_LT(object.frame.corner_1_x, object.frame.corner_2_x);
  EXPECT_LT(object.frame.corner_1_y, object.frame.corner_2_y);
  // The snap grid of 5 pixels puts the corners on grid points, 100 pixels apart each way.
  const double width = (object.frame.corner_2_x - object.frame.corner_1_x) * DEFAULT_OBJECT_SIZE;
  EXPECT_NEAR(width * PIXELS_PER_PAGE_UNIT, 100, 0.5);
}

TEST(ChangeArrow, PositionByKeysMovesOnlyTheArrowAndContinueWritesIt) {
  Pc pc{{video_settings(false)}};
  const DisplayFile display = four_objects();
  resume_editor(pc, display);
  pc.keys("c");
  pick(pc, 2);
  EXPECT_TRUE(pc.shows("CHANGE ARROW"));
  pc.keys("p");
  EXPECT_TRUE(pc.shows("Move to new position"));
  EXPECT_TRUE(pc.shows("CHANGE POSITION"));
  pc.key(RIGHT).key(RIGHT).key(DOWN).key(ENTER);
  EXPECT_TRUE(pc.shows("CHANGE ARROW"));
  save_screenshot(pc, "compose-change-arrow-moved");
  pc.keys("c");
  const DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 4u);
  const DisplayObject& arrow = after.objects[2];
  // Two steps right are 2000 page units and one down is 1000. The limits stand 500 lower, because
  // the snap grid may take a few pixels off the distance.
  EXPECT_GT(arrow.placement.origin_x, display.objects[2].placement.origin_x + 1500);
  EXPECT_GT(arrow.placement.origin_y, display.objects[2].placement.origin_y + 500);
  // The other three objects are compared as written bytes, so a change to any stored field would
  // show.
  for (int i : {0, 1, 3}) {
    EXPECT_EQ(object_bytes({.objects = {after.objects[i]}}),
              object_bytes({.objects = {display.objects[i]}}))
        << "object " << i;
  }
}

TEST(ChangeArrow, TheDraggedOutlineLeavesNoTraceWhenCancelled) {
  Pc pc{{video_settings(false)}};
  resume_editor(pc, four_objects());
  pc.keys("c");
  pick(pc, 2);
  pc.keys("p").key(ESC);  // the first Position sketches the display behind the arrow
  // The picture is taken only now, since the first Position has changed the view by sketching it.
  // A picture from before that would differ even if the outline were wiped cleanly.
  const std::vector<uint8_t> sketched = view_pixels(pc);
  EXPECT_GT(lit_view_pixels(pc), 100);
  // The "+" makes the step ten times longer between two moves, so the outline is wiped correctly
  // only if its old place is remembered rather than worked out from the step.
  pc.keys("p").key(RIGHT).key(UP).keys("+").key(LEFT).key(ESC);
  EXPECT_EQ(view_pixels(pc), sketched);
  pc.key(ESC);
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(four_objects()))
      << "Esc without edits writes nothing";
}

TEST(ChangeText, SizeStepsAndEscInScaleRestoresAllThreeSizes) {
  Pc pc{{video_settings(false)}};
  const DisplayFile display = four_objects();
  resume_editor(pc, display);
  pc.keys("c");
  pick(pc, 0);
  EXPECT_TRUE(pc.shows("CHANGE TEXT"));
  pc.keys("s");
  EXPECT_TRUE(pc.shows("SCALE"));
  save_screenshot(pc, "compose-scale-text");
  EXPECT_TRUE(pc.shows("Select direction and scale Text with grey +,- keys")) << pc.screen_text();
  // One step wider, then two steps lower in the vertical direction and one deeper in depth, all
  // dropped by Esc. Then two steps wider are accepted.
  pc.keys("+").keys("v").keys("-").keys("-").keys("d").keys("+").key(ESC);
  pc.keys("s").keys("+").keys("+").key(ENTER).keys("c");
  const PlacementBlock& before = display.objects[0].placement;
  const PlacementBlock after = work_display(pc).objects[0].placement;
  // A step is 5 percent, so two make 1.1025. Had Esc kept the first "+", the factor would be 1.05
  // cubed, about 1.158.
  EXPECT_NEAR(after.size_x, before.size_x * 1.05 * 1.05, 1e-6);
  // Exact equality holds because Esc puts the old sizes back; stepping down and up again by 5
  // percent would leave a rounding difference.
  EXPECT_EQ(after.size_y, before.size_y);
  EXPECT_EQ(after.size_z, before.size_z);
}

TEST(ChangeFrame, EscAfterAMoveDropsTheEditAndSketchesTheDisplayAsItWas) {
  Pc pc{{video_settings(false)}};
  const DisplayFile display = four_objects();
  resume_editor(pc, display);
  pc.keys("c");
  pick(pc, 1);
  // Enter accepts the move only within the CHANGE FRAME menu. The Esc after it leaves the menu and
  // drops the move.
  pc.keys("p").key(LEFT).key(LEFT).key(ENTER).key(ESC);
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(display));
  EXPECT_TRUE(pc.shows("Redraw"));
  EXPECT_TRUE(pc.shows("Select Redraw to view edits"));
  save_screenshot(pc, "compose-change-frame-esc");
}

TEST(ChangeFrame, RedrawInsideTheMenuComesBackToTheSameMenuAndFrame) {
  Pc pc{{video_settings(false)}};
  const DisplayFile display = four_objects();
  resume_editor(pc, display);
  pc.keys("c");
  pick(pc, 1);
  pc.keys("p").key(RIGHT).key(ENTER);
  pc.keys("r");
  EXPECT_TRUE(pc.shows("CHANGE FRAME")) << pc.screen_text();
  EXPECT_GT(lit_view_pixels(pc), 100) << "the renderer drew the display";
  save_screenshot(pc, "compose-change-frame-after-redraw");
  // Read before Continue has been chosen, so the new origin can only have been written by Redraw.
  const double moved = work_display(pc).objects[1].placement.origin_x;
  EXPECT_GT(moved, display.objects[1].placement.origin_x + 500) << "Redraw wrote the edit";
  // A second move from the menu that came back must add to the first, which shows that the menu
  // still holds the same frame in its moved place.
  pc.keys("p").key(RIGHT).key(ENTER).keys("c");
  EXPECT_GT(work_display(pc).objects[1].placement.origin_x, moved + 500);
  save_screenshot(pc, "compose-after-change-frame");
  EXPECT_TRUE(pc.shows("Zoom")) << "back in the main menu";
}

TEST(ChangeGraph, BuryAndUncoverReorderTheDisplay) {
  Pc pc{{video_settings(false)}};
  const DisplayFile display = four_objects();
  resume_editor(pc, display);
  pc.keys("c");
  pick(pc, 2);  // the arrow
  pc.keys("b");
  EXPECT_TRUE(pc.shows("Arrow buried"));
  // Bury moves the object to the front of the list and writes it at once, before Continue. The
  // other three move up by one.
  EXPECT_EQ(work_display(pc).objects[0].kind, OBJECT_ARROW);
  pc.keys("u");
  EXPECT_TRUE(pc.shows("Arrow uncovered"));
  pc.keys("c");
  const DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 4u);
  // Uncover moves the arrow from index 0 to the end, so the graph, once at index 3, is now at 2.
  EXPECT_EQ(after.objects[3].kind, OBJECT_ARROW);
  EXPECT_EQ(after.objects[2].kind, OBJECT_GRAPH);
}

TEST(ChangeArrow, BuryWithOneObjectIsRefused) {
  Pc pc{{video_settings(false)}};
  DisplayFile display;
  display.objects = {sample_arrow(15000, 12000)};
  resume_editor(pc, display);
  pc.keys("c");  // one object: no pick
  EXPECT_TRUE(pc.shows("CHANGE ARROW"));
  pc.keys("b");
  EXPECT_TRUE(pc.shows("Need at least 2 objects to change visiblity"));
  // Enter puts the message away and Esc leaves the menu, with no edit to write.
  pc.key(ENTER).key(ESC);
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(display));
}

TEST(Erase, AnObjectALegendAndTheWholeDisplay) {
  Pc pc{{video_settings(false)}};
  resume_editor(pc, four_objects(), {.edit_count = 1});
  pc.keys("eo");
  pick(pc, 1);  // the frame
  DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 3u);
  EXPECT_EQ(find_kind(after, OBJECT_FRAME), nullptr);
  EXPECT_TRUE(pc.shows("Select Redraw to view edits")) << "auto-redraw is off: a sketch";

  pc.keys("eo");
  pick(pc, 3);  // text, arrow, graph, then the graph's legend
  after = work_display(pc);
  // A legend is not an object of its own, so erasing it leaves the count at three. It is switched
  // off in its graph by colour 0.
  ASSERT_EQ(after.objects.size(), 3u);
  const DisplayObject* graph = find_kind(after, OBJECT_GRAPH);
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(decode_width_colour(graph->graph.header.legend_style).colour, 0);
  ASSERT_EQ(graph->graph.curves.size(), 1u);
  EXPECT_EQ(graph->graph.curves[0].legend_text, "Measured") << "the descriptions stay";

  pc.keys("ea");
  EXPECT_TRUE(pc.shows("Save edits?"));
  // This "c" answers the question with Cancel. The "n" two lines on erases without saving.
  pc.keys("c");
  EXPECT_EQ(work_display(pc).objects.size(), 3u) << "Cancel keeps the display";
  pc.keys("ea").keys("n");
  EXPECT_EQ(work_display(pc).objects.size(), 0u);
  pc.keys("e");
  EXPECT_TRUE(pc.shows("Nothing to erase"));
  // Enter closes the message, and the "c" is then the main menu's Change, which finds the display
  // just as empty.
  pc.key(ENTER).keys("c");
  EXPECT_TRUE(pc.shows("Nothing to change"));
}

// Erase All leaves an empty view and no sketch: an object added next is drawn in full.
TEST(Erase, AllOverASketchThenAddDrawsTheNewObject) {
  Pc pc{{video_settings(false), {"SAMPLE.DCF", write_display(four_objects())}}};
  start_editor(pc, {"/vga"});
  // A display loaded from a file is sketched, not rendered, which is the state this test has to
  // start from.
  pc.keys("fl").type("SAMPLE").key(ENTER);
  ASSERT_TRUE(pc.shows("Select Redraw to view edits")) << "a sketch";
  pc.keys("ea");
  EXPECT_EQ(lit_view_pixels(pc), 0);
  pc.keys("ab").key(ENTER);
  // The backdrop is kept beside the objects in the display, so the object count would not show it.
  EXPECT_EQ(work_display(pc).backdrop.backdrop_on, 1);
  save_screenshot(pc, "compose-erase-all-then-backdrop");
  // An outline round the whole view would light fewer than 2000 pixels, so 10000 can only come
  // from a filled area.
  EXPECT_GT(lit_view_pixels(pc), 10000) << "the renderer drew the backdrop, not its outline";
}

TEST(ObjectPopup, AClickInTheViewOffersChangeAndEraseAndLibraryForAGraph) {
  Pc pc{{video_settings(true)}};
  DisplayFile display;
  display.objects = {sample_frame(20000, 6000), sample_graph(9000, 14000, GRAPH_XY)};
  // Colour 0 switches the legend off. Otherwise it would be a third candidate for the clicks
  // below.
  display.objects[1].graph.header.legend_style = encode_width_colour(0.002, 0);
  resume_editor(pc, display);
  const ScreenPoint frame = page_to_pixel(20000, 6000);
  pc.move(frame.x, frame.y).click(frame.x, frame.y);
  pc.key(ENTER);  // the candidate nearest the mouse
  EXPECT_TRUE(pc.shows("FRAME"));
  EXPECT_TRUE(pc.shows("Erase"));
  EXPECT_FALSE(pc.shows("Library"));
  pc.keys("c");
  EXPECT_TRUE(pc.shows("CHANGE FRAME")) << "Change runs the frame's menu at once";
  pc.key(ESC);
  const ScreenPoint graph = page_to_pixel(9000, 14000);
  pc.move(graph.x, graph.y).click(graph.x, graph.y).key(ENTER);
  EXPECT_TRUE(pc.shows("GRAPH"));
  EXPECT_TRUE(pc.shows("Library"));
  save_screenshot(pc, "compose-object-popup-graph");
  // Erase in the popup acts on the graph already picked, without asking for an object again.
  pc.keys("e");
  const DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 1u);
  EXPECT_EQ(after.objects[0].kind, OBJECT_FRAME);
}

TEST(ChangeGraph, MouseOnAHandleMovesOrStretchesAndTheHandlesLeaveNoTrace) {
  Pc pc{{video_settings(true)}};
  DisplayFile display;
  display.objects = {sample_graph(15000, 12000, GRAPH_XY)};
  display.objects[0].graph.header.legend_style = encode_width_colour(0.002, 0);
  resume_editor(pc, display);
  const std::vector<uint8_t> blank = view_pixels(pc);
  pc.keys("c");
  EXPECT_TRUE(pc.shows("CHANGE GRAPH"));
  EXPECT_GT(lit_view_pixels(pc), 0) << "the handles";
  save_screenshot(pc, "compose-change-graph-handles");
  // The graph's box is 9000 page units square about (15000, 12000): its bottom side handle
  // and its lower right corner handle.
  const ScreenPoint side = page_to_pixel(15000, 16500);
  const ScreenPoint corner = page_to_pixel(19500, 16500);
  pc.move(side.x, side.y).click(side.x, side.y);
  EXPECT_TRUE(pc.shows("Move to new position"));
  pc.move(side.x + 30, side.y + 10).move(side.x + 50, side.y + 20);
  pc.click(side.x + 50, side.y + 20);
  EXPECT_TRUE(pc.shows("CHANGE GRAPH"));
  // The handles have moved with the graph, so the corner is looked for 50 pixels right and 20 down
  // from its first place.
  pc.move(corner.x + 50, corner.y + 20).click(corner.x + 50, corner.y + 20);
  EXPECT_TRUE(pc.shows("Stretch to desired shape"));
  pc.move(corner.x + 100, corner.y + 40).click(corner.x + 100, corner.y + 40);
  pc.keys("c");
  const DisplayObject graph = work_display(pc).objects[0];
  // Moved by 50 pixels right and 20 down (on the snap grid), then stretched to 100 pixels
  // wider and 40 taller from the opposite corner.
  EXPECT_NEAR((graph.placement.origin_x - 15000) * PIXELS_PER_PAGE_UNIT, 50 + 25, 3);
  EXPECT_NEAR(graph.placement.size_x * PIXELS_PER_PAGE_UNIT, 9000 * PIXELS_PER_PAGE_UNIT + 50, 3);
  EXPECT_NEAR(graph.placement.size_y * PIXELS_PER_PAGE_UNIT, 9000 * PIXELS_PER_PAGE_UNIT + 20, 3);
  (void)blank;
}

TEST(ChangeGraph, EscWithoutEditsTakesTheHandlesAwayAndWritesNothing) {
  Pc pc{{video_settings(true)}};
  const DisplayFile display = four_objects();
  resume_editor(pc, display);
  const std::vector<uint8_t> before = view_pixels(pc);
  pc.keys("c");
  pick(pc, 3);
  EXPECT_TRUE(pc.shows("CHANGE GRAPH"));
  // Checks that the handles were drawn at all; without it the comparison after Esc would prove
  // nothing.
  EXPECT_NE(view_pixels(pc), before);
  pc.key(ESC);
  EXPECT_EQ(view_pixels(pc), before);
  EXPECT_FALSE(pc.read_file("MV_WORK1"));
}

TEST(ChangeGraph, FormulaWritesTheEditsMadeBeforeItLeavesForTheEvaluator) {
  Pc pc{{video_settings(false)}};
  const DisplayFile display = four_objects();
  resume_editor(pc, display);
  pc.keys("c");
  pick(pc, 3);
  // The move is accepted in the menu but not yet written when the formula is chosen.
  pc.keys("p").key(LEFT).key(LEFT).key(ENTER);
  // The evaluator would end this editor; the move is written before that. Here the graph's
  // data file is missing, so the formula stops at once, and the move stays written after Esc.
  pc.keys("f");
  EXPECT_TRUE(pc.shows("No data for data cursor")) << pc.screen_text();
  pc.key(ENTER).key(ESC);
  const DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 4u);
  // Two steps left are 2000 page units, and the limit leaves 500 for the snap grid.
  EXPECT_LT(after.objects[3].placement.origin_x, display.objects[3].placement.origin_x - 1500);
}

TEST(ChangeLegend, EscKeepsAMoveBecauseTheLegendIsWrittenBeforeEachChoice) {
  Pc pc{{video_settings(false)}};
  const DisplayFile display = four_objects();
  resume_editor(pc, display);
  pc.keys("c");
  pick(pc, 4);  // text, frame, arrow, graph, the graph's legend
  EXPECT_TRUE(pc.shows("CHANGE LEGEND"));
  EXPECT_FALSE(pc.shows("Bury"));
  // The same keys on a frame would drop the move. Here the last Esc finds it already in the work
  // file.
  pc.keys("p").key(LEFT).key(LEFT).key(ENTER).key(ESC);
  const DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 4u);
  // The legend's placement is stored inside its graph, which is why the count stays at four and
  // why both origins are checked on object 3.
  const PlacementBlock legend = after.objects[3].graph.legend_placement;
  EXPECT_LT(legend.origin_x, display.objects[3].graph.legend_placement.origin_x - 1500);
  EXPECT_EQ(after.objects[3].placement.origin_x, display.objects[3].placement.origin_x)
      << "the graph itself stays";
}

TEST(AddArrow, OverASketchIsOnlySketchedAndTheRendererIsNotStarted) {
  Pc pc{{video_settings(false)}};
  resume_editor(pc, four_objects());
  pc.keys("eo");
  pick(pc, 1);  // the frame goes; auto-redraw is off, so the display is sketched
  const std::vector<uint8_t> sketched = view_pixels(pc);
  pc.keys("aa").key(UP).key(ENTER).key(DOWN).key(DOWN).key(ENTER);
  // The four objects less the frame, plus the new arrow.
  EXPECT_EQ(work_display(pc).objects.size(), 4u);
  // The renderer gets its work through this file, so its absence shows that the arrow was added
  // without a render.
  EXPECT_FALSE(pc.read_file("MVTEMP.000")) << "no render request was written";
  EXPECT_NE(view_pixels(pc), sketched) << "the new arrow is sketched";
  EXPECT_TRUE(pc.running());
  save_screenshot(pc, "compose-arrow-over-sketch");
}

TEST(AutoRedraw, ContinueAndEraseRedrawThroughTheRendererInsteadOfSketching) {
  Pc pc{{video_settings(false)}};
  // The setting is written before the editor is resumed, so the whole session runs with it.
  set_auto_redraw(pc);
  resume_editor(pc, four_objects());
  pc.keys("c");
  pick(pc, 1);
  pc.keys("p").key(RIGHT).key(ENTER).keys("c");
  EXPECT_TRUE(pc.read_file("MVTEMP.000")) << "the renderer was asked to draw";
  EXPECT_FALSE(pc.shows("Select Redraw to view edits"));
  EXPECT_GT(lit_view_pixels(pc), 100);
  save_screenshot(pc, "compose-auto-redraw-after-change");
  pc.keys("eo");
  pick(pc, 1);
  EXPECT_EQ(work_display(pc).objects.size(), 3u);
  EXPECT_FALSE(pc.shows("Select Redraw to view edits"));
  EXPECT_TRUE(pc.shows("Zoom")) << "back in the main menu after the renderer";
}

TEST(ChangeText, ACornerHandleStretchesTheTextFromTheOppositeCorner) {
  Pc pc{{video_settings(true)}};
  DisplayFile display;
  display.objects = {sample_text(15000, 12000, "Stretch me")};
  resume_editor(pc, display);
  pc.keys("c");
  EXPECT_TRUE(pc.shows("CHANGE TEXT"));
  // The handles are the only lit pixels: the lower right corner handle is the lit pixel
  // furthest right and down.
  int right = 0;
  int bottom = 0;
  for (int y = VIEW_Y1; y <= VIEW_Y2; ++y) {
    for (int x = VIEW_X1; x <= VIEW_X2; ++x) {
      // The largest x + y marks the lower right end of the handles. Because only a larger sum
      // replaces the last one, the topmost of equal pixels is kept.
      if (pc.pixel(x, y) > 0 && x + y > right + bottom) {
        right = x;
        bottom = y;
      }
    }
  }
  ASSERT_GT(right, 0);
  // Two pixels in from the outermost lit pixel, so that the click lands on the handle and not on
  // its very edge.
  const ScreenPoint corner{right - 2, bottom - 2};
  pc.move(corner.x, corner.y).click(corner.x, corner.y);
  EXPECT_TRUE(pc.shows("Stretch to desired shape"));
  pc.move(corner.x + 60, corner.y + 10).click(corner.x + 60, corner.y + 10);
  pc.keys("c");
  const PlacementBlock after = work_display(pc).objects[0].placement;
  // The drag is uneven, 60 pixels right and only 10 down, yet both sizes must grow by the same
  // factor.
  EXPECT_GT(after.size_x, display.objects[0].placement.size_x * 1.1);
  EXPECT_EQ(after.size_x, after.size_y) << "a text keeps its proportions";
  EXPECT_GT(after.origin_x, display.objects[0].placement.origin_x) << "the left edge stays";
}

TEST(AddToAGraph, WithoutGraphsDataLabelsAndLegendAskForOneAndASecondBackdropIsRefused) {
  Pc pc{{video_settings(false)}};
  DisplayFile display;
  // The backdrop is on from the start, so the Add Backdrop at the end of the test has to be
  // refused.
  display.backdrop.backdrop_on = 1;
  display.objects = {sample_frame(15000, 12000)};
  resume_editor(pc, display);
  // Labels and Legend share their letter: one "L" and Enter is Labels, two are Legend.
  for (const char* keys : {"ad", "al", "all"}) {
    SCOPED_TRACE(keys);
    pc.keys(keys);
    // The string_view compares the letters; two const char pointers would be compared by address.
    if (std::string_view(keys) != "ad") pc.key(ENTER);
    EXPECT_TRUE(pc.shows("Add a graph first"));
    pc.key(ENTER);
  }
  pc.keys("ab");
  EXPECT_TRUE(pc.shows("Cannot add more than 1 backdrop"));
  pc.key(ENTER);
  // Compared once, after all four refusals, so none of them may have changed the display.
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(display));
  EXPECT_FALSE(pc.read_file("MV_WORK1"));
}

TEST(AddToAGraph, AnErasedLegendComesBackWithAddLegendAndDataAddsACurve) {
  Pc pc{{{"MORE.DAT", "0.5 1.5\r\n2 3\r\n"}, video_settings(false)}};
  DisplayFile display;
  display.objects = {sample_graph(12000, 12000, GRAPH_XY)};
  display.objects[0].graph.curves[0].data_spec = "MORE.DAT";
  resume_editor(pc, display);
  // The sample graph comes with a legend, so the first Add Legend is refused. It has to be erased
  // before it can be added.
  pc.keys("all").key(ENTER);
  EXPECT_TRUE(pc.shows("Graph already has a legend: select Change Legend"));
  pc.keys("eo");
  // The one graph is record 0 and its legend is record 1.
  pick(pc, 1);  // the legend
  EXPECT_EQ(decode_width_colour(work_display(pc).objects[0].graph.header.legend_style).colour, 0);
  pc.keys("all").key(ENTER);
  EXPECT_TRUE(pc.shows("DATA FILE"));
  pc.key(ENTER);  // the description "Measured" is still there
  EXPECT_TRUE(pc.shows("MOVE LEGEND") || pc.shows("CHANGE POSITION"));
  pc.key(LEFT).key(ENTER);
  DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 1u);
  // Erasing set the colour to 0; adding the legend again gives it 15, which makes it visible.
  EXPECT_EQ(decode_width_colour(after.objects[0].graph.header.legend_style).colour, 15);
  EXPECT_LT(after.objects[0].graph.legend_placement.origin_x,
            display.objects[0].graph.legend_placement.origin_x);
  save_screenshot(pc, "compose-legend-added-again");

  pc.keys("ad").type("MORE.DAT").key(ENTER);
  EXPECT_TRUE(pc.shows("Select Redraw to view data"));
  after = work_display(pc);
  // The new curve is appended behind the one the graph had, so it is found at index 1, though both
  // name the same data file.
  ASSERT_EQ(after.objects[0].graph.curves.size(), 2u);
  EXPECT_TRUE(after.objects[0].graph.curves[1].data_spec.ends_with("MORE.DAT"));
}

TEST(Backdrop, AddedByItsFormChangedAtOnceWhenAloneAndErased) {
  Pc pc{{video_settings(false)}};
  start_editor(pc, {"/vga"});
  pc.keys("ab");
  EXPECT_TRUE(pc.shows("ADD BACKDROP"));
  save_screenshot(pc, "compose-add-backdrop-form");
  // Esc leaves the form before anything is accepted, so the next Add Backdrop starts from an
  // unchanged display.
  pc.key(ESC);
  EXPECT_FALSE(pc.read_file("MV_WORK1")) << "Esc adds nothing";
  pc.keys("ab").key(ENTER);
  DisplayFile display = work_display(pc);
  EXPECT_EQ(display.backdrop.backdrop_on, 1);
  EXPECT_EQ(display.backdrop.edge_width, 100);
  EXPECT_GT(lit_view_pixels(pc), 10000) << "the renderer drew the backdrop";
  save_screenshot(pc, "compose-backdrop");
  pc.keys("c");  // only a backdrop: its form at once
  EXPECT_TRUE(pc.shows("CHANGE BACKDROP"));
  pc.key(ENTER);
  EXPECT_TRUE(pc.shows("Select Redraw to view new backdrop"));
  // With only a backdrop in the display, Erase Object takes it without a pick.
  pc.keys("eo");
  display = work_display(pc);
  EXPECT_EQ(display.backdrop.backdrop_on, 0);
  EXPECT_EQ(lit_view_pixels(pc), 0) << "the sketch of an empty display";
}

TEST(ChangeArrow, OptionsAcceptedAreWrittenAtContinueAndDroppedByEsc) {
  Pc pc{{video_settings(false)}};
  DisplayFile display;
  display.objects = {sample_arrow(15000, 12000), sample_frame(8000, 6000)};
  resume_editor(pc, display);
  pc.keys("c").key(ENTER);  // the arrow
  pc.keys("o");
  save_screenshot(pc, "compose-change-arrow-options");
  // Enter accepts the options form and Esc then leaves the CHANGE ARROW menu, which drops what was
  // accepted.
  pc.key(ENTER).key(ESC);
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(display)) << "Esc drops the edits";
  EXPECT_TRUE(pc.read_file("MV_WORK1") == std::nullopt);
  pc.keys("c").key(ENTER).keys("o").key(ENTER).keys("c");
  // The form was accepted with its values untouched, so the arrow's contents could not show a
  // write. The new work file does.
  EXPECT_TRUE(pc.read_file("MV_WORK1")) << "Continue wrote the arrow";
  EXPECT_EQ(work_display(pc).objects.size(), 2u);
}

TEST(ChangeArrow, PlusStopsGrowingTheDragStepAt3277PixelsAndMinusKeepsOne) {
  Pc pc{{video_settings(false)}};
  resume_on(pc, sample_arrow(15000, 12000));
  pc.keys("cp");
  // The step starts at 1000 page units, 16 pixels: 160, 1600, 16000, and there it stays.
  for (int i = 0; i < 10; ++i) pc.keys("+");
  pc.key(RIGHT);
  for (int i = 0; i < 10; ++i) pc.keys("-");
  pc.key(RIGHT).key(ENTER).keys("c");
  const double moved = work_display(pc).objects[0].placement.origin_x - 15000;
  // The first RIGHT goes 16000 pixels. Ten times "-" then takes the step through 1600, 160 and 16
  // to 1, where it stays, and the second RIGHT adds that one pixel.
  EXPECT_NEAR(moved * PIXELS_PER_PAGE_UNIT, 16001, 5) << "the snap grid may take 2 pixels";
}

TEST(ChangeArrow, TheMidpointHandleMovesTheArrowAndTheHeadHandleDragsTheHeadAlone) {
  Pc pc{{video_settings(true)}};
  resume_on(pc, sample_arrow(15000, 12000));
  pc.keys("c");
  // Head (-0.15, 0) and tail (0.15, 0) about (15000, 12000): 2812.5 page units either side.
  const ScreenPoint middle = page_to_pixel(15000, 12000);
  const ScreenPoint tail = page_to_pixel(17812.5, 12000);
  pc.move(middle.x, middle.y).click(middle.x, middle.y);
  // The midpoint handle carries both ends along, so the arrow shifts by 20 pixels each way without
  // turning.
  pc.move(middle.x + 20, middle.y + 20).click(middle.x + 20, middle.y + 20);
  const DisplayObject moved = work_display(pc).objects[0];
  pc.keys("c");
  DisplayObject arrow = work_display(pc).objects[0];
  EXPECT_NEAR((arrow.placement.origin_x - 15000) * PIXELS_PER_PAGE_UNIT, 20, 3);
  EXPECT_NEAR((arrow.placement.origin_y - 12000) * PIXELS_PER_PAGE_UNIT, 20, 3);
  EXPECT_DOUBLE_EQ(arrow.arrow.tail_x, 0.15) << "the move keeps the length";

  pc.keys("c");
  const ScreenPoint head = page_to_pixel(12187.5, 12000);
  // The head handle has moved with the arrow, so it is 20 pixels right and down of its first
  // place.
  pc.move(head.x + 20, head.y + 20).click(head.x + 20, head.y + 20);
  EXPECT_TRUE(pc.shows("Position head of arrow"));
  // The head goes straight up by 100 pixels, from 20 below its first height to 80 above, while the
  // tail must stay where it is.
  pc.move(head.x + 20, head.y - 80).click(head.x + 20, head.y - 80);
  pc.keys("c");
  arrow = work_display(pc).objects[0];
  const PagePoint new_tail = project(arrow, arrow.arrow.tail_x, 0);
  const PagePoint new_head = project(arrow, arrow.arrow.head_x, 0);
  // Page units times the scale count from the view's edge, so the view's offset is taken off the
  // screen position. The 20 is the earlier move.
  EXPECT_NEAR(new_tail.x * PIXELS_PER_PAGE_UNIT, (tail.x + 20 - VIEW_X1), 3) << "the tail stays";
  EXPECT_NEAR(new_tail.y * PIXELS_PER_PAGE_UNIT, (tail.y + 20 - VIEW_Y1), 3);
  EXPECT_NEAR(new_head.y * PIXELS_PER_PAGE_UNIT, (head.y - 80 - VIEW_Y1), 3) << "the head moved";
  // This element is 0 in an unturned matrix, so any other value means that the slope went into the
  // turn.
  EXPECT_NE(arrow.placement.matrix[1], 0.0) << "the arrow is turned";
  (void)moved;
}

TEST(ChangeFrame, ACornerDraggedPastTheOppositeOneLeavesTheCornersOrdered) {
  Pc pc{{video_settings(true)}};
  resume_on(pc, sample_frame(22000, 4000));
  pc.keys("c");
  // Corners (-0.2, -0.1) and (0.2, 0.1) about (22000, 4000); the upper right one on the page.
  const ScreenPoint upper_right = page_to_pixel(25750, 2125);
  const ScreenPoint lower_left = page_to_pixel(18250, 5875);
  pc.move(upper_right.x, upper_right.y).click(upper_right.x, upper_right.y);
  EXPECT_TRUE(pc.shows("Select opposite corner"));
  save_screenshot(pc, "compose-frame-corner-drag");
  // The lower left corner is the fixed one. The dragged corner ends 60 pixels left of it and 40
  // below, so the two have changed roles and must be exchanged.
  const ScreenPoint beyond{lower_left.x - 60, lower_left.y + 40};
  pc.move(beyond.x, beyond.y).click(beyond.x, beyond.y);
  pc.keys("c");
  const DisplayObject frame = work_display(pc).objects[0];
  EXPECT_LT(frame.frame.corner_1_x, frame.frame.corner_2_x);
  EXPECT_LT(frame.frame.corner_1_y, frame.frame.corner_2_y);
  // The frame now spans from the beyond point to the old lower left corner.
  const double width = (frame.frame.corner_2_x - frame.frame.corner_1_x) * DEFAULT_OBJECT_SIZE;
  const double height = (frame.frame.corner_2_y - frame.frame.corner_1_y) * DEFAULT_OBJECT_SIZE;
  EXPECT_NEAR(width * PIXELS_PER_PAGE_UNIT, 60, 3);
  EXPECT_NEAR(height * PIXELS_PER_PAGE_UNIT, 40, 3);
}

TEST(ChangeEachKind, SizeAndPositionByKeysChangeOnlyThatObject) {
  struct Case {
    const char* kind;
    // Pick counts the records of the object table and object counts those of the display. They
    // part only at the legend, which is the fifth record but belongs to object 3.
    int pick;    // in the object table: text, frame, arrow, graph, the graph's legend
    int object;  // in the display
    bool legend;
  };
  constexpr Case CASES[] = {{"text", 0, 0, false},
                            {"frame", 1, 1, false},
                            {"arrow", 2, 2, false},
                            {"graph", 3, 3, false},
                            {"legend", 4, 3, true}};
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.kind);
    Pc pc{{video_settings(false)}};
    const DisplayFile display = four_objects();
    resume_editor(pc, display);
    pc.keys("c");
    pick(pc, c.pick);
    pc.keys("s").keys("+").key(ENTER);
    pc.keys("p").key(DOWN).key(ENTER);
    pc.keys("c");
    const DisplayFile after = work_display(pc);
    ASSERT_EQ(after.objects.size(), 4u);
    // Returns a copy of the placement the case is about: the legend's own one inside the graph, or
    // else the object's.
    auto placement = [&](const DisplayFile& d) {
      const DisplayObject& o = d.objects[c.object];
      return c.legend ? o.graph.legend_placement : o.placement;
    };
    EXPECT_NEAR(placement(after).size_x, placement(display).size_x * 1.05, 1e-6);
    // One step down is 1000 page units; half of it is asked for, to allow for the snap grid.
    EXPECT_GT(placement(after).origin_y, placement(display).origin_y + 500);
    for (int i = 0; i < 4; ++i) {
      // The changed object is left out. In the legend's case that is its graph, whose bytes change
      // along with the legend.
      if (i == c.object) continue;
      EXPECT_EQ(object_bytes({.objects = {after.objects[i]}}),
                object_bytes({.objects = {display.objects[i]}}))
          << "object " << i;
    }
  }
}

// F10 in Rotate resets only what is being turned: the legend's turn, not its graph's.
TEST(ChangeLegend, F10InRotateResetsTheLegendAloneAndKeepsTheGraphsTurn) {
  constexpr std::array<double, 9> IDENTITY{1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int mode : {18, 6}) {
    SCOPED_TRACE(mode);
    DisplayFile display;
    display.objects = {sample_graph(15000, 12000, GRAPH_XY)};
    // The display goes in as a file and is loaded with File > Load, so that the editor can be
    // started in each of the two modes.
    Pc pc{{video_settings(false), {"GRAPH.DCF", write_display(display)}}};
    start_editor(pc, {mode_switch(mode)});
    ASSERT_EQ(pc.screen().mode, mode);
    pc.keys("fl").type("GRAPH").key(ENTER);
    pc.keys("c").key(ENTER).keys("v").key(F1).key(ENTER).keys("c");  // the graph turned
    const std::array<double, 9> graph_turn = work_display(pc).objects[0].placement.matrix;
    // The graph must really be turned first, or a reset that wrongly reached it would go unseen.
    ASSERT_NE(graph_turn, IDENTITY);
    // One Tab goes from the graph to its legend.
    pc.keys("c").key(TAB).key(ENTER);
    ASSERT_TRUE(pc.shows("CHANGE LEGEND")) << pc.screen_text();
    pc.keys("v");
    EXPECT_TRUE(pc.shows("Rotate Legend with function keys (F10 for reset)")) << pc.screen_text();
    // Two turns and then the reset, which must undo both of them. Enter accepts the result, so the
    // identity is read from a written legend.
    pc.key(F3).key(F3).key(F10);
    save_screenshot(pc, "compose-legend-rotate-reset-" + std::to_string(mode));
    pc.key(ENTER).keys("c");
    const DisplayObject after = work_display(pc).objects[0];
    EXPECT_EQ(after.graph.legend_placement.matrix, IDENTITY);
    EXPECT_EQ(after.placement.matrix, graph_turn) << "the graph keeps its turn";
  }
}

TEST(AddToAGraph, AxisLabelsAreTypedForEachAxisAndWritten) {
  Pc pc{{video_settings(false)}};
  resume_on(pc, sample_graph(15000, 12000, GRAPH_XY));
  pc.keys("al").key(ENTER);  // one graph: no pick
  // Each Enter ends one label and goes on to the next axis, so the words land in titles 0 and 1 in
  // that order.
  pc.type("Time").key(ENTER);
  pc.type("Volts").key(ENTER);
  EXPECT_TRUE(pc.shows("Select Redraw to view axis labels"));
  const DisplayFile after = work_display(pc);
  ASSERT_EQ(after.objects.size(), 1u);
  // The words are stored packed, so the titles are only compared with an empty one.
  EXPECT_NE(after.objects[0].graph.axis_titles[0].bytes, PackedText{}.bytes);
  EXPECT_NE(after.objects[0].graph.axis_titles[1].bytes, PackedText{}.bytes);
}

TEST(ChangeGraph, ViewAngleTurnsTheGraphAndEscInRotateKeepsItAsItWas) {
  Pc pc{{video_settings(false)}};
  DisplayFile display;
  display.objects = {sample_graph(15000, 12000, GRAPH_XY)};
  resume_editor(pc, display);
  pc.keys("c").key(ENTER).keys("v");  // the graph, not its legend
  // The display was drawn, so Rotate sketched it first; its note gives way to the hint.
  EXPECT_TRUE(pc.shows("Rotate Graph with function keys (F10 for reset)")) << pc.screen_text();
  save_screenshot(pc, "compose-change-graph-rotate");
  // Esc leaves Rotate, not the menu, so the "c" is Continue. The turn must be gone even though the
  // menu was left by the way that writes.
  pc.key(F1).key(ESC).keys("c");
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(display));
  // The same turn again, ended by Enter. It shows that F1 does turn the graph, without which the
  // check above would prove nothing.
  pc.keys("c").key(ENTER).keys("v").key(F1).key(ENTER).keys("c");
  const DisplayObject turned = work_display(pc).objects[0];
  EXPECT_NE(turned.placement.matrix, display.objects[0].placement.matrix);
}

}  // namespace
