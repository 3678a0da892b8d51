// The screen frame: the layout's rectangles in each mode, and the frame as it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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
    const bool colour = mode == MODE_EGA || mode == MODE_VGA;
    // The 3-D look moves its label off the cell grid; the status row's test reads its pixels.
    if (!colour) {
      EXPECT_TRUE(pc.shows("File:"));
    }
    EXPECT_TRUE(pc.shows("Zoom"));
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

namespace {

// Pixels other than the background inside a rectangle.
int ink(const Pc& pc, const PixelRect& rect, int background) {
  int count = 0;
  for (int y = rect.y1; y <= rect.y2; ++y) {
    for (int x = rect.x1; x <= rect.x2; ++x) count += pc.pixel(x, y) != background;
  }
  return count;
}

}  // namespace

// The boxes of the status row start 3 pixels above its text row; in the 3-D look the "File:"
// label stands in the middle of their height, as the texts in the boxes do.
TEST(Frame, TheFileLabelLinesUpWithTheStatusBoxes) {
  for (int mode : {MODE_EGA, MODE_VGA}) {
    SCOPED_TRACE(mode);
    Pc pc;
    start_demo(pc, mode, "frame");
    const ScreenLayout layout = demo_layout(pc);
    const PixelRect& box = layout.file_field;
    int top = layout.height;
    int bottom = -1;
    for (int y = box.y1 - 2; y < layout.height; ++y) {
      for (int x = FILE_LABEL_COLUMN * layout.cw; x < (FILE_LABEL_COLUMN + 5) * layout.cw; ++x) {
        if (pc.pixel(x, y) != 0) continue;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    ASSERT_GE(bottom, top) << "the label shows";
    EXPECT_GE(top, box.y1);
    EXPECT_LE(bottom, box.y2);
    EXPECT_LE(std::abs((top + bottom) - (box.y1 + box.y2)), 2) << top << " to " << bottom;
  }
}

// A menu title longer than the prompt box holds at the usual spacing is set closer, whole; a
// message longer than the message line reaches over the File field, which a shorter message
// gives back.
TEST(Frame, LongTitlesAndMessagesShowWhole) {
  const std::string help = "Enter slides and pause durations (press F3 for slide directory)";
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc;
    start_demo(pc, mode, "status");
    save_screenshot(pc, "status-row-" + std::to_string(mode));
    const ScreenLayout layout = demo_layout(pc);
    const bool colour = mode == MODE_EGA || mode == MODE_VGA;
    const int background = colour ? 7 : 0;
    // The same title drawn at its usual spacing in a wide box of the view.
    const PixelRect reference{layout.view.x1 + 8, 5 * layout.ch, layout.view.x2 - 8,
                              6 * layout.ch - 1};
    if (colour) {
      EXPECT_EQ(ink(pc, layout.prompt_box, background), ink(pc, reference, background));
    } else {
      // Set one pixel closer, each glyph loses its last column, which the reference keeps.
      const int first = (reference.x1 + layout.cw - 1) / layout.cw * layout.cw;
      int kept = 0;
      for (int y = reference.y1; y <= reference.y2; ++y) {
        for (int x = first; x <= reference.x2; ++x) {
          kept += (x - first) % layout.cw != layout.cw - 1 && pc.pixel(x, y) != background;
        }
      }
      EXPECT_EQ(ink(pc, layout.prompt_box, background), kept);
    }
    if (colour) {
      EXPECT_TRUE(pc.shows("CHANGE POSITION"));
    }
    EXPECT_TRUE(pc.shows(help));
    EXPECT_FALSE(pc.shows("DEMO")) << "the long message covers the file name";

    pc.keys("q");
    EXPECT_FALSE(pc.shows(help));
    EXPECT_TRUE(pc.shows("Select option or type command letter"));
    EXPECT_TRUE(pc.shows("DEMO"));
    if (colour) {
      // The two boxes have their own frames again: the light right edge of the message box
      // and the dark left edge of the field.
      const int y = (layout.message_box.y1 + layout.message_box.y2) / 2;
      EXPECT_EQ(pc.pixel(layout.message_box.x2 + 2, y), 15);
      EXPECT_EQ(pc.pixel(layout.file_field.x1 - 2, y), 8);
    } else {
      EXPECT_TRUE(pc.shows("File:"));
    }
  }
}
