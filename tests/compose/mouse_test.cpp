// The mouse where the keys have their own tests: text marked by dragging in the text editor, a
// zoom region picked with the mouse, and the Rotate buttons clicked and held. And the commands
// that poll the mouse, left alone, leave the processor to others.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "core/text/text_grid.h"
#include "tests/compose/compose_pc.h"

namespace {

// Mode 18: text cells of 8 by 16 pixels.
constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 16;

ScreenPoint cell_centre(int column, int row) {
  return {column * CELL_WIDTH + CELL_WIDTH / 2, row * CELL_HEIGHT + CELL_HEIGHT / 2};
}

// The first line of a text object as typed.
std::string first_line(const DisplayObject& text) {
  const TextGrid grid = decode_text_grid(text.text.text);
  std::string line;
  for (int k = 0; k < line_cell_count(grid, 0); ++k) {
    line += static_cast<char>(grid.cells[0][static_cast<size_t>(k)].character);
  }
  return line;
}

// The text editor's words window: text cells from column 20, row 13; its OK button on the
// title row at the right.
constexpr int TEXT_LEFT = 20;
constexpr int TEXT_TOP = 13;
constexpr ScreenPoint TEXT_OK_BUTTON{584, 183};
constexpr int MARK_COLOUR = 9;

TEST(TextEditorMouse, ADragMarksTheCellsItCrossesAndDeleteRemovesThem) {
  Pc pc{{video_settings(true)}};
  resume_on(pc, sample_text(15000, 12000, "Sample{U2}"));
  pc.keys("c");
  ASSERT_TRUE(pc.shows("CHANGE TEXT")) << pc.screen_text();
  pc.keys("w");
  ASSERT_TRUE(pc.shows("Press F6 to mark text, Esc to use menu")) << pc.screen_text();
  // Over "Sam", right to left: the mark is the same either way.
  pc.drag(cell_centre(TEXT_LEFT + 2, TEXT_TOP), cell_centre(TEXT_LEFT, TEXT_TOP));
  save_screenshot(pc, "compose-text-marked-by-drag");
  for (int column = TEXT_LEFT; column <= TEXT_LEFT + 3; ++column) {
    SCOPED_TRACE(column);
    const int corner = pc.pixel(column * CELL_WIDTH, TEXT_TOP * CELL_HEIGHT);
    EXPECT_EQ(corner == MARK_COLOUR, column <= TEXT_LEFT + 2) << "marked cells are highlighted";
  }
  pc.key(DELETE);
  EXPECT_EQ(pc.pixel(TEXT_LEFT * CELL_WIDTH, TEXT_TOP * CELL_HEIGHT), 0) << "the mark is gone";
  pc.click(TEXT_OK_BUTTON.x, TEXT_OK_BUTTON.y);
  ASSERT_TRUE(pc.shows("CHANGE TEXT")) << pc.screen_text();
  pc.keys("c");
  EXPECT_EQ(first_line(work_display(pc).objects[0]), "ple{U2}");
}

TEST(TextEditorMouse, AClickWithoutADragPlacesTheCursorAfterTheText) {
  Pc pc{{video_settings(true)}};
  resume_on(pc, sample_text(15000, 12000, "Sample"));
  pc.keys("c").keys("w");
  // Far right of the text on its line: the cursor lands just after the last character.
  const ScreenPoint beyond = cell_centre(TEXT_LEFT + 30, TEXT_TOP);
  pc.move(beyond.x, beyond.y).click(beyond.x, beyond.y);
  pc.type("!");
  pc.click(TEXT_OK_BUTTON.x, TEXT_OK_BUTTON.y);
  pc.keys("c");
  EXPECT_EQ(first_line(work_display(pc).objects[0]), "Sample!");
}

// The zoom state the editor hands over: its first line.
struct HandedZoom {
  double x_scale = 0, y_scale = 0, x_offset = 0, y_offset = 0;
};
HandedZoom handed_zoom(const Pc& pc) {
  HandedZoom zoom;
  const std::string state = pc.read_file("MV_WORK3").value_or("");
  std::sscanf(state.c_str(), "%lf %lf %lf %lf", &zoom.x_scale, &zoom.y_scale, &zoom.x_offset,
              &zoom.y_offset);
  return zoom;
}

TEST(ZoomMouse, TheRegionIsPickedByTwoClicksAndACancelLeavesNoTrace) {
  Pc pc{{video_settings(true)}};
  resume_on(pc, sample_frame(15000, 12000));
  const std::vector<uint8_t> before = view_pixels(pc);
  // Picked from the lower right to the upper left, half the page wide.
  const ScreenPoint from = page_to_pixel(22500, 18000);
  const ScreenPoint to = page_to_pixel(7500, 6000);
  pc.keys("z").keys("i");
  EXPECT_TRUE(pc.shows("ZOOM IN"));
  EXPECT_TRUE(pc.shows("Select anchor position")) << pc.screen_text();
  pc.move(from.x, from.y).click(from.x, from.y);
  EXPECT_TRUE(pc.shows("Select opposite corner")) << pc.screen_text();
  for (int step = 1; step <= 4; ++step) {
    pc.move(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
  }
  save_screenshot(pc, "compose-zoom-rubber-band");
  pc.click(to.x, to.y);
  EXPECT_TRUE(pc.shows("Press any key when ready for zoom")) << pc.screen_text();
  pc.key(ESC);
  EXPECT_TRUE(pc.shows("ZOOM")) << "a cancelled step comes back to the menu";
  EXPECT_EQ(view_pixels(pc), before) << "the band and the region's outline are gone";

  pc.keys("i");
  pc.move(from.x, from.y).click(from.x, from.y);
  pc.move(to.x, to.y).click(to.x, to.y);
  pc.key(ENTER);
  save_screenshot(pc, "compose-zoom-by-mouse");
  const HandedZoom zoom = handed_zoom(pc);
  // The corners land on the snap grid, a few pixels from where they were clicked.
  const double snap = 3 / PIXELS_PER_PAGE_UNIT;
  EXPECT_NEAR(zoom.x_scale, 2.0, 0.05) << "half the width fills the view";
  EXPECT_GT(zoom.y_scale, 0) << "the corners are ordered";
  EXPECT_NEAR(zoom.x_offset, 7500, snap) << "the left edge of the region";
  EXPECT_NEAR(zoom.y_offset, 6000, snap) << "the top edge of the region";
}

// The Rotate panel's F1 button in mode 18.
constexpr ScreenPoint F1_BUTTON{38, 95};
constexpr double STEP_DEGREES = 10;

// How far an arrow lying along x has been turned about the view's z axis, in degrees.
double turn_degrees(const DisplayObject& arrow) {
  const auto& m = arrow.placement.matrix;
  return std::atan2(m[1], m[0]) * 45 / std::atan(1.0);
}

TEST(RotateMouse, AClickIsOneStepAndAHeldButtonRepeatsUntilItsRelease) {
  Pc pc{{video_settings(true)}};
  DisplayFile display;
  display.objects = {sample_arrow(15000, 12000)};
  resume_editor(pc, display);
  const double start = turn_degrees(display.objects[0]);
  pc.keys("c").keys("v");
  ASSERT_TRUE(pc.shows("Rotate Arrow with function keys (F10 for reset)")) << pc.screen_text();
  pc.click(F1_BUTTON.x, F1_BUTTON.y);
  pc.key(ENTER).keys("c");
  EXPECT_NEAR(turn_degrees(work_display(pc).objects[0]) - start, STEP_DEGREES, 1e-9);

  pc.keys("c").keys("v");
  pc.press(F1_BUTTON.x, F1_BUTTON.y);
  save_screenshot(pc, "compose-rotate-button-held");
  // The press makes one step; held, the button steps again after a short delay.
  const std::vector<uint8_t> first_step = view_pixels(pc);
  EXPECT_TRUE(pc.wait_until([&] { return view_pixels(pc) != first_step; }));
  pc.release(F1_BUTTON.x, F1_BUTTON.y);
  pc.key(ENTER).keys("c");
  const double turned = turn_degrees(work_display(pc).objects[0]) - start - STEP_DEGREES;
  const double steps = turned / STEP_DEGREES;
  EXPECT_GE(steps, 2 - 1e-9) << "the held button repeated";
  EXPECT_NEAR(steps, std::round(steps), 1e-6) << "whole steps only";
}

// The processor time a process has used, in seconds: the scheduler's own count, which is
// finer than the clock ticks of its status.
double cpu_seconds(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
  double nanoseconds = -1;
  file >> nanoseconds;
  return nanoseconds / 1e9;
}

// A command that polls, idle and left alone: its share of one core over a second and a half.
// The share is measured over that time, not waited for: the command is idle before it starts.
double idle_share_of_a_core(Pc& pc) {
  using clock = std::chrono::steady_clock;
  pc.wait_idle();
  const double cpu_before = cpu_seconds(pc.program_pid());
  const auto start = clock::now();
  while (clock::now() - start < std::chrono::milliseconds(1500)) usleep(10000);
  const double wall = std::chrono::duration<double>(clock::now() - start).count();
  return (cpu_seconds(pc.program_pid()) - cpu_before) / wall;
}

struct PollingCommand {
  const char* name;
  ObjectKind kind;
  const char* keys;
  bool click_in_view;  // after the keys: the first corner of a rubber band
  const char* shows;
};
constexpr PollingCommand POLLING_COMMANDS[] = {
    {"rotate", OBJECT_ARROW, "cv", false, "Rotate Arrow with function keys"},
    {"text editor", OBJECT_TEXT, "cw", false, "Press F6 to mark text"},
    {"drag", OBJECT_FRAME, "cp", false, "Move to new position"},
    {"rubber band", OBJECT_FRAME, "af", true, "Select opposite corner"},
};

TEST(Idle, APollingCommandLeftAloneUsesUnderTwoPercentOfACore) {
  for (const PollingCommand& c : POLLING_COMMANDS) {
    SCOPED_TRACE(c.name);
    Pc pc{{video_settings(true)}};
    resume_on(pc, c.kind == OBJECT_ARROW  ? sample_arrow(15000, 12000)
                  : c.kind == OBJECT_TEXT ? sample_text(15000, 12000, "Sample")
                                          : sample_frame(15000, 12000));
    pc.keys(c.keys);
    if (c.click_in_view) pc.move(300, 200).click(300, 200);
    ASSERT_TRUE(pc.shows(c.shows)) << pc.screen_text();
    const double share = idle_share_of_a_core(pc);
    EXPECT_LT(share, 0.02);
    RecordProperty(std::string("idle share, ") + c.name, std::to_string(share));
  }
}

}  // namespace
