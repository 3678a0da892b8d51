// File, Print, Slides and Options through the real programs: GRAPH.PGM on the test driver's PC,
// with the renderer beside it.
#include <gtest/gtest.h>

#include "core/display/display_io.h"
#include "editor/commands/slides.h"
#include "tests/editor/editor_pc.h"

namespace {

DisplayFile two_objects() {
  DisplayFile display;
  display.objects = {sample_text(7000, 3000, "Sample"), sample_frame(22000, 4000)};
  return display;
}

TEST(GraphFiles, LoadRedrawSaveAndQuitKeepTheObjectsByteForByte) {
  const DisplayFile display = two_objects();
  Pc pc{{{"SHOW.DCF", write_display(display)}}};
  start_editor(pc, {"/ega"});
  pc.keys("fl").type("SHOW").key(ENTER);
  save_screenshot(pc, "files-loaded-sketch");
  EXPECT_TRUE(pc.shows("SHOW")) << pc.screen_text();
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(display));
  pc.keys("r");  // through the renderer and back
  EXPECT_TRUE(pc.running());
  pc.keys("fs").type("COPY").key(ENTER);
  EXPECT_TRUE(pc.shows("Display saved as COPY")) << "it stands over the main menu's help";
  const auto saved = pc.read_file("COPY.DCF");
  ASSERT_TRUE(saved);
  EXPECT_EQ(object_bytes(read_display(*saved).display), object_bytes(display));
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
  EXPECT_FALSE(has_work_files(pc));
}

TEST(GraphFiles, AFailedLoadKeepsTheDisplayAndItsName) {
  const DisplayFile display = two_objects();
  std::string cut = write_display(display);
  cut.resize(cut.size() - 9);
  Pc pc{{{"SHOW.DCF", write_display(display)}, {"CUT.DCF", cut}}};
  start_editor(pc, {"/vga"});
  pc.keys("fl").type("SHOW").key(ENTER);
  pc.keys("fl").type("CUT").key(ENTER);
  EXPECT_TRUE(pc.shows("File CUT corrupted")) << pc.screen_text();
  pc.key(ENTER);
  pc.keys("fl").type("GONE").key(ENTER);
  EXPECT_TRUE(pc.shows("Error: C:\\GONE.DCF not found")) << pc.screen_text();
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(display));
  EXPECT_TRUE(pc.shows("SHOW"));
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

// The View box of the text look shows the part of the page in view from the editor's start; a
// loaded display is shown whole, and so is the page in the box.
TEST(GraphFiles, LoadShowsTheWholePageInTheViewBox) {
  const DisplayFile display = two_objects();
  Pc pc{{{"SHOW.DCF", write_display(display)}}};
  // An editor that ended leaves the screen in a text mode, so the resume sets its own mode.
  start_editor(pc, {"/cga"}).keys("q");
  ASSERT_EQ(pc.exit_code(), 0);
  leave_hand_over(pc, display, {.video_mode = 6});
  // Zoomed in four times before the hand-over.
  std::string state = *pc.read_file("MV_WORK3");
  state.replace(0, state.find('\r'), "4.000000E+00 4.000000E+00 0.000000E+00 0.000000E+00");
  pc.write_file("MV_WORK3", state);
  pc.start("GRAPH.PGM", {"CONTINUE_GRAPH"});
  const PixelRect inset{24, 105, 104, 177};  // inside the View box's frame in mode 6
  auto lit = [&] {
    int count = 0;
    for (int y = inset.y1 + 2; y <= inset.y2 - 2; ++y) {
      for (int x = inset.x1 + 2; x <= inset.x2 - 2; ++x) count += pc.pixel(x, y) != 0;
    }
    return count;
  };
  save_screenshot(pc, "files-zoomed-view-box");
  const int zoomed = lit();
  EXPECT_GT(zoomed, 0) << "from the start the View box shows the part of the page in view";
  pc.keys("fl").type("SHOW").key(ENTER);
  save_screenshot(pc, "files-loaded-view-box");
  EXPECT_GT(lit(), 4 * zoomed) << "zoomed " << zoomed;
}

TEST(GraphFiles, LoadAsksAboutUnsavedEditsFirst) {
  const DisplayFile edited = two_objects();
  DisplayFile other;
  other.objects = {sample_arrow(15000, 8000)};
  Pc pc{{{"OTHER.DCF", write_display(other)}}};
  resume_editor(pc, edited, {.edit_count = 3});
  pc.keys("fl");
  EXPECT_TRUE(pc.shows("Save edits?")) << pc.screen_text();
  pc.keys("c");  // Cancel: no prompt, the display stays
  EXPECT_FALSE(pc.shows("LOAD DISPLAY FILE"));
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(edited));
  pc.keys("fl").keys("n").type("OTHER").key(ENTER);
  EXPECT_EQ(object_bytes(work_display(pc)), object_bytes(other));
  pc.keys("q");  // loaded and unedited: no question
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(GraphFiles, AFailedSaveSaysSoAndTheEditsStayUnsaved) {
  Pc pc;
  resume_editor(pc, two_objects(), {.edit_count = 2});
  pc.keys("fs").type("C:\\NODIR\\X").key(ENTER);
  EXPECT_TRUE(pc.shows("Error writing C:\\NODIR\\X.DCF")) << pc.screen_text();
  pc.keys("q");  // the message stands on the message line; the key goes on to the menu
  EXPECT_TRUE(pc.shows("Save edits?")) << pc.screen_text();
  pc.keys("n");
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(GraphFiles, EraseSaysDeletedOnlyWhenItWas) {
  Pc pc{{{"OLD.DCF", write_display(two_objects())}}};
  start_editor(pc, {"/ega"});
  pc.keys("feg").type("OLD").key(ENTER);
  EXPECT_TRUE(pc.shows("File deleted")) << pc.screen_text();
  EXPECT_FALSE(pc.read_file("OLD.DCF"));
  pc.keys("feg").type("OLD").key(ENTER);
  EXPECT_FALSE(pc.shows("File deleted")) << pc.screen_text();
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(GraphFiles, PrintWritesThePlotFileAndComesBack) {
  Pc pc{{{"SHOW.DCF", write_display(two_objects())}}};
  start_editor(pc, {"/ega"});
  pc.keys("fl").type("SHOW").key(ENTER);
  pc.keys("p");
  EXPECT_TRUE(pc.shows("PLOT FILE NAME")) << pc.screen_text();
  pc.key(ENTER);
  const auto plot = pc.read_file("SHOW.PLT");
  ASSERT_TRUE(plot);
  EXPECT_GT(plot->size(), 10u);
  // The next redraw draws to the screen alone.
  pc.write_file("SHOW.PLT", "kept");
  pc.keys("r");
  EXPECT_EQ(pc.read_file("SHOW.PLT"), "kept");
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(GraphFiles, LibrarySavesTheGraph) {
  DisplayFile display;
  display.objects = {sample_graph(15000, 10000, 5)};
  Pc pc{{{"POLAR.DCF", write_display(display)}}};
  start_editor(pc, {"/ega"});
  pc.keys("fl").type("POLAR").key(ENTER);
  pc.keys("l").key(ENTER);  // the graph, not its legend, is offered first
  EXPECT_TRUE(pc.shows("SAVE LIBRARY GRAPH")) << pc.screen_text();
  pc.type("ROSE").key(ENTER);
  const auto bytes = pc.read_file("ROSE.LCF");
  ASSERT_TRUE(bytes) << pc.screen_text();
  const auto library = read_library_graph(*bytes);
  ASSERT_TRUE(library);
  EXPECT_EQ(library->graph.header.graph_type, 5);
  pc.keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(GraphFiles, SlideMadeAndShownAndOptionsChangeTheScreenMode) {
  Pc pc{{{"SHOW.DCF", write_display(two_objects())}}};
  start_editor(pc, {"/ega"});
  pc.keys("fl").type("SHOW").key(ENTER).keys("r");
  pc.keys("sm").type("VIEW").key(ENTER);
  const auto slide = pc.read_file("VIEW.SCF");
  ASSERT_TRUE(slide);
  EXPECT_EQ(parse_slide_file(*slide, 16).error, SLIDE_READ_OK);
  pc.keys("l").type("VIEW").key(ENTER);
  save_screenshot(pc, "files-slide-shown");
  pc.key(ENTER).key(ESC);
  // Screen mode: EGA to VGA.
  pc.keys("oc");
  for (int i = 0; i < 5; ++i) pc.key(TAB);
  pc.key(RIGHT).key(ENTER);
  EXPECT_EQ(pc.screen().mode, 18);
  save_screenshot(pc, "files-options-to-vga");
  // The slide was made in another mode.
  pc.keys("sl").type("VIEW").key(ENTER);
  EXPECT_TRUE(pc.shows("C:\\VIEW.SCF has incompatible video mode")) << pc.screen_text();
  pc.key(ENTER).key(ESC).keys("q");
  EXPECT_EQ(pc.exit_code(), 0);
  const auto video = pc.read_file("MVVIDEO.INI");
  ASSERT_TRUE(video);
  EXPECT_EQ(std::stoi(*video), 18);
}

}  // namespace
