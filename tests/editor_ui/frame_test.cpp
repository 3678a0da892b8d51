// The screen frame: the layout's rectangles in each mode, and the frame as it is drawn.
#include <gtest/gtest.h>

#include "editor/ui/buttons.h"
#include "editor/ui/frame.h"
#include "tests/editor_ui/ui_pc.h"

namespace {

void expect_rect(const PixelRect& rect, int x1, int y1, int x2, int y2) {
  EXPECT_EQ(rect.x1, x1);
  EXPECT_EQ(rect.y1, y1);
  EXPECT_EQ(rect.x2, x2);
  EXPECT_EQ(rect.y2, y2);
}

}  // namespace

TEST(ScreenLayout, EgaGivesTheFrameOfTheManual) {
  const ScreenLayout layout = layout_for({MODE_EGA, 640, 350, 16, 80, 25}, 1.37);
  EXPECT_EQ(layout.cw, 8);
  EXPECT_EQ(layout.ch, 14);
  expect_rect(layout.view, 125, 16, 633, 328);
  expect_rect(layout.menu_panel, 8, 16, 117, 231);
  expect_rect(layout.prompt_box, 8, 333, 117, 346);
  expect_rect(layout.message_box, 125, 333, 488, 346);
  expect_rect(layout.file_field, 544, 333, 633, 346);
  EXPECT_DOUBLE_EQ(layout.aspect, 1.37);
}

TEST(ScreenLayout, VgaScalesDownwardAndMovesTheStatusRow) {
  const ScreenLayout layout = layout_for({MODE_VGA, 640, 480, 16, 80, 30}, 1.37);
  EXPECT_EQ(layout.ch, 16);
  EXPECT_EQ(layout.status_row, 29);
  EXPECT_EQ(layout.view_title_row, 21);
  // 13 and 325 scaled by 480 / 350, then 3 lower in the 3-D look.
  expect_rect(layout.view, 125, 21, 633, 449);
  expect_rect(layout.prompt_box, 8, 461, 117, 476);
  EXPECT_NEAR(layout.aspect, 1.37 * 350 / 480, 1e-12);
}

TEST(ScreenLayout, CgaHasSquareCellsAndTheAspectDividedBySy) {
  const ScreenLayout layout = layout_for({MODE_CGA, 640, 200, 2, 80, 25}, 1.37);
  EXPECT_EQ(layout.cw, 8);
  EXPECT_EQ(layout.ch, 8);
  EXPECT_NEAR(layout.aspect, 1.37 / (200.0 / 350), 1e-12);
  // The text look: nothing moves down, the prompt box reaches the last pixel row but one.
  expect_rect(layout.view, 125, 7, 633, 186);
  EXPECT_EQ(layout.prompt_box.y2, 199);
}

TEST(ScreenLayout, NoTextCellsGiveEightByFourteen) {
  const ScreenLayout layout = layout_for({MODE_EGA, 640, 350, 16, 0, 0}, 1.37);
  EXPECT_EQ(layout.cw, 8);
  EXPECT_EQ(layout.ch, 14);
}

TEST(ScreenLayout, ABrokenAspectBecomesTheDefault) {
  for (double aspect : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_DOUBLE_EQ(layout_for({MODE_EGA, 640, 350, 16, 80, 25}, aspect).aspect, 1.37);
  }
}

TEST(ScreenLayout, ValueBoxesOfTheReadoutStandSideBySide) {
  const ScreenLayout layout = layout_for({MODE_EGA, 640, 350, 16, 80, 25}, 1.37);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(layout.value_boxes[k + 1].x1 - layout.value_boxes[k].x2 - 1, layout.cw);
  }
  EXPECT_LE(layout.value_boxes[2].x2, layout.view.x2);
  EXPECT_GT(layout.value_boxes[0].x1, layout.point_box.x2);
}

// The frame with the main menu in every mode: its texts show, and in the 3-D look the six tool
// buttons carry their pictures.
TEST(Frame, DrawsInEveryModeWithTheMainMenu) {
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc;
    start_demo(pc, mode, "main");
    save_screenshot(pc, "frame-" + std::to_string(mode));
    EXPECT_TRUE(pc.shows("File:"));
    EXPECT_TRUE(pc.shows("Zoom"));
    const bool colour = mode == MODE_EGA || mode == MODE_VGA;
    EXPECT_TRUE(pc.shows(colour ? "M E R I D O V A" : " M E R I D O V A "));
    if (colour) {
      const ScreenLayout layout = demo_layout(pc);
      // The tool buttons' middle rows hold picture pixels other than the face colour.
      const int top = layout.menu_panel.y2 + layout.ch / 2;
      const int height = (layout.view.y2 - top) / 3;
      const int width = (layout.menu_panel.x2 - layout.menu_panel.x1 + 1) / 2;
      for (int k = 0; k < TOOL_COUNT; ++k) {
        const int x0 = layout.menu_panel.x1 + (k % 2) * (width - 1);
        const int y = top + (k / 2) * height + height / 2;
        int picture_pixels = 0;
        for (int x = x0 + 4; x < x0 + width - 4; ++x) picture_pixels += pc.pixel(x, y) != 7;
        EXPECT_GT(picture_pixels, 2) << "tool " << k;
      }
    }
  }
}
