// Menus, message boxes, popup windows and the message line, used as a user would use them.
#include <gtest/gtest.h>

#include "editor/ui/menu.h"
#include "editor/ui/popup.h"
#include "tests/editor_ui/ui_pc.h"

namespace {

bool output_has(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

// Pixels of a colour inside a rectangle.
int count_colour(const Pc& pc, const PixelRect& rect, int colour) {
  int count = 0;
  for (int y = rect.y1; y <= rect.y2; ++y) {
    for (int x = rect.x1; x <= rect.x2; ++x) count += pc.pixel(x, y) == colour;
  }
  return count;
}

struct MenuKeys {
  const char* name;
  int mode;
  std::vector<KeyStroke> keys;
  const char* expected;
};

}  // namespace

// The ADD demo menu: Arrow, Backdrop, Border, Text (two items share B).
TEST(Menu, KeysPickItems) {
  const KeyStroke b{'b', 0x30};
  const KeyStroke t{'T', 0x14};
  const KeyStroke z{'z', 0x2C};
  const MenuKeys cases[] = {
      {"a letter only one item has picks it at once", MODE_EGA, {t}, "choice 3"},
      {"a shared letter moves, Enter picks", MODE_EGA, {b, ENTER}, "choice 1"},
      {"the shared letter again moves to the next", MODE_CGA, {b, b, ENTER}, "choice 2"},
      {"and round to the first again", MODE_CGA, {b, b, b, ENTER}, "choice 1"},
      {"Up on the first item goes to the last", MODE_VGA, {UP, ENTER}, "choice 3"},
      {"Down on the last item goes to the first", MODE_HERCULES, {UP, DOWN, ENTER}, "choice 0"},
      {"Esc cancels", MODE_EGA_MONO, {DOWN, ESC}, "choice 27"},
      {"an unknown letter beeps and stays", MODE_EGA, {z, ENTER}, "choice 0"},
  };
  for (const MenuKeys& c : cases) {
    SCOPED_TRACE(c.name);
    Pc pc;
    start_demo(pc, c.mode, "menu");
    for (KeyStroke key : c.keys) pc.key(key);
    const std::string output = demo_output(pc);
    EXPECT_TRUE(output_has(output, c.expected)) << output;
    EXPECT_TRUE(output_has(output, std::string("beeps ") + (c.keys[0].ascii == 'z' ? "1" : "0")))
        << output;
  }
}

TEST(Menu, ToolItemsFollowTheLastItemInTheThreeDLook) {
  struct Case {
    std::vector<KeyStroke> keys;
    const char* expected;
  };
  const Case cases[] = {
      {{UP, ENTER}, "choice 1113"},          // up from Add: the bottom-right tool, print
      {{UP, UP, UP, ENTER}, "choice 1101"},  // up the right column to zoom in
      {{UP, RIGHT, ENTER}, "choice 0"},      // right from the last tool wraps to Add
  };
  for (const Case& c : cases) {
    Pc pc;
    start_demo(pc, MODE_VGA, "main");
    for (KeyStroke key : c.keys) pc.key(key);
    const std::string output = demo_output(pc);
    EXPECT_TRUE(output_has(output, c.expected)) << output;
  }
}

TEST(Menu, ToolButtonDownFromTheLastItem) {
  Pc pc;
  start_demo(pc, MODE_EGA, "main");
  for (int i = 0; i < 12; ++i) pc.key(DOWN);
  pc.key(DOWN).key(ENTER);
  save_screenshot(pc, "menu-tool-chosen");
  EXPECT_TRUE(output_has(demo_output(pc), "choice 1105"));
}

TEST(Menu, ShowsItemsTitleAndHelp) {
  Pc pc;
  start_demo(pc, MODE_HERCULES, "menu");
  save_screenshot(pc, "menu-8");
  EXPECT_TRUE(pc.shows("Backdrop"));
  EXPECT_TRUE(pc.shows("ADD"));
  EXPECT_TRUE(pc.shows("Select option or type command letter"));
  pc.key(DOWN);  // the help line follows the highlight
  EXPECT_TRUE(pc.shows("Add a backdrop"));
}

TEST(Menu, MouseClicksPickCancelOrFallThrough) {
  struct Case {
    int mode;
    int row, column;
    MouseButton button;
    const char* expected;
  };
  const Case cases[] = {
      {MODE_CGA, 4, 3, LEFT_BUTTON, "choice 2"},       // on the text "Border"
      {MODE_EGA, 5, 6, LEFT_BUTTON, "choice 3"},       // on the Text push button
      {MODE_EGA, 12, 40, LEFT_BUTTON, "choice 1001"},  // in the View
      {MODE_CGA, 12, 40, RIGHT_BUTTON, "choice 27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Pc pc;
    start_demo(pc, c.mode, "menu");
    click_cell(pc, c.row, c.column, c.button);
    EXPECT_TRUE(output_has(demo_output(pc), c.expected));
  }
}

// The middle of tool button k, as the layout places the six.
ScreenPoint tool_middle(const ScreenLayout& layout, int k) {
  const int top = layout.menu_panel.y2 + layout.ch / 2;
  const int height = (layout.view.y2 - top) / 3;
  const int width = (layout.menu_panel.x2 - layout.menu_panel.x1 + 1) / 2;
  return {layout.menu_panel.x1 + (k % 2) * (width - 1) + width / 2,
          top + (k / 2) * height + height / 2};
}

TEST(Menu, ToolButtonsAnswerOnlyWhereTheyAreEnabled) {
  Pc main_menu;
  start_demo(main_menu, MODE_VGA, "main");
  const ScreenPoint cursor = tool_middle(demo_layout(main_menu), 2);
  main_menu.click(cursor.x, cursor.y);
  save_screenshot(main_menu, "tool-clicked-18");
  EXPECT_EQ(main_menu.pixel(cursor.x - 20, cursor.y), 8);  // the face of a pressed button
  EXPECT_TRUE(output_has(demo_output(main_menu), "choice 1104"));

  // A command menu has its tools disabled: the click is an ordinary click outside the items.
  Pc command;
  start_demo(command, MODE_VGA, "menu");
  command.click(cursor.x, cursor.y);
  EXPECT_TRUE(output_has(demo_output(command), "choice 1001"));
}

TEST(Menu, CancellingLeavesNoHighlightAndAChoiceKeepsIt) {
  Pc cancelled;
  start_demo(cancelled, MODE_EGA, "menu");
  const PixelRect panel = demo_layout(cancelled).menu_panel;
  EXPECT_GT(count_colour(cancelled, panel, 12), 0);  // the red marker of the current item
  cancelled.key(DOWN).key(ESC);
  EXPECT_EQ(count_colour(cancelled, panel, 12), 0);

  Pc chosen;
  start_demo(chosen, MODE_EGA, "menu");
  chosen.key(DOWN).key(DOWN).key(ENTER);
  EXPECT_EQ(count_colour(chosen, panel, 12), 25);  // one 5 x 5 marker, on Border
  const ScreenLayout layout = demo_layout(chosen);
  EXPECT_EQ(chosen.pixel(panel.x1 + layout.cw / 2 + 1 + 7, 4 * layout.ch + layout.ch / 2), 12);
}

TEST(MessageBox, LettersEnterEscAndClicksAnswer) {
  struct Case {
    int mode;
    std::optional<KeyStroke> key;
    const char* expected;
  };
  const Case cases[] = {
      {MODE_EGA, KeyStroke{'n', 0x31}, "answer 1"},
      {MODE_CGA, KeyStroke{'C', 0x2E}, "answer 2"},
      {MODE_VGA, KeyStroke{'y', 0x15}, "answer 0"},
      {MODE_HERCULES, ENTER, "answer 13"},
      {MODE_EGA_MONO, ESC, "answer 27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Pc pc;
    start_demo(pc, c.mode, "message");
    EXPECT_TRUE(pc.shows("Save edits?"));
    pc.key(*c.key);
    EXPECT_TRUE(output_has(demo_output(pc), c.expected));
  }
  // A click on the middle of the No button, in both looks.
  for (int mode : {MODE_EGA, MODE_CGA}) {
    Pc pc;
    start_demo(pc, mode, "message");
    const ScreenLayout layout = demo_layout(pc);
    // Labels of 6 cells: e = 3 x 11, f = 36, h = 40; the second button's column and row.
    const int left = (layout.columns - 40) / 2;
    const int top = (layout.rows - 7) / 2;
    const int column = (36 - 33 + 3) / 2 + 11 + left + 2;
    const int x = column * layout.cw + 4 * layout.cw;
    const int y = layout.ch * (top + 5) - layout.ch / 2 + layout.ch;
    pc.click(x, y);
    EXPECT_TRUE(output_has(demo_output(pc), "answer 1")) << mode;
  }
}

TEST(MessageBox, TheTitleOfTheTextLookAnswersOkAndEsc) {
  for (auto [column_from_left, expected] : {std::pair{2, "answer 13"}, {38, "answer 27"}}) {
    Pc pc;
    start_demo(pc, MODE_CGA, "message");
    // The box is 40 cells wide from column 20; its title row is the row below its top.
    click_cell(pc, (25 - 7) / 2 + 1, 20 + column_from_left);
    EXPECT_TRUE(output_has(demo_output(pc), expected));
  }
}

TEST(MessageBox, OpenWithRetryAsksUntilTheFileOpensOrTheUserAborts) {
  {
    Pc pc;
    start_demo(pc, MODE_EGA, "retry");
    EXPECT_TRUE(pc.shows("Error opening MV_WORK3"));
    pc.keys("r");  // still missing: asked again
    EXPECT_TRUE(pc.shows("Error opening MV_WORK3"));
    ASSERT_TRUE(pc.write_file("MV_WORK3", "state"));
    pc.keys("r");
    const std::string output = demo_output(pc);
    EXPECT_TRUE(output_has(output, "opened 1")) << output;
  }
  {
    // Abort gives up the open alone: the caller goes on without the file.
    Pc pc;
    start_demo(pc, MODE_CGA, "retry");
    pc.keys("a");
    const std::string output = demo_output(pc);
    EXPECT_TRUE(output_has(output, "opened 0")) << output;
  }
}

TEST(MessageBox, ABoxOverABoxAnswersWithItsOwnButtons) {
  for (int mode : {MODE_EGA, MODE_CGA}) {
    SCOPED_TRACE(mode);
    Pc pc;
    start_demo(pc, mode, "message");
    const std::vector<uint8_t> outer = screen_pixels(pc);
    pc.request_break();
    EXPECT_TRUE(pc.shows("Terminate MERIDOVA?"));
    // The No button of the inner box stands where the outer box has its No as well.
    const ScreenLayout layout = demo_layout(pc);
    // Two labels of 3 cells: e = 16; the title makes f = 20, so the box is 24 cells wide.
    const int left = (layout.columns - 24) / 2;
    const int column = (20 - 16 + 3) / 2 + 8 + left + 2;
    pc.click((column + 2) * layout.cw, layout.ch * ((layout.rows - 7) / 2 + 5));
    EXPECT_EQ(screen_pixels(pc), outer);
    // The outer box's own No still answers: closing the inner box removed the inner's No, not
    // the outer's, though both have the id 2.
    const int outer_no = (36 - 33 + 3) / 2 + 11 + (layout.columns - 40) / 2 + 2;
    pc.click((outer_no + 2) * layout.cw, layout.ch * ((layout.rows - 7) / 2 + 5));
    const std::string output = demo_output(pc);
    EXPECT_TRUE(output_has(output, "break answer 1")) << output;
    EXPECT_TRUE(output_has(output, "answer 1")) << output;
  }
}

TEST(MessageBox, ShowsInEveryMode) {
  for (int mode : ALL_MODES) {
    Pc pc;
    start_demo(pc, mode, "message");
    save_screenshot(pc, "message-" + std::to_string(mode));
    EXPECT_TRUE(pc.shows("MERIDOVA"));
    EXPECT_TRUE(pc.shows("Cancel"));
  }
}

// Three windows and a message box stand one over the other; closing them brings back the very
// pixels that were there before.
TEST(Popup, ClosingNestedWindowsRestoresTheScreenExactly) {
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc;
    start_demo(pc, mode, "nest");
    const std::vector<uint8_t> before = screen_pixels(pc);
    pc.keys("q");  // opens the windows
    save_screenshot(pc, "nest-" + std::to_string(mode));
    EXPECT_NE(screen_pixels(pc), before);
    EXPECT_TRUE(pc.shows("INNER"));
    pc.key(ESC);
    EXPECT_EQ(screen_pixels(pc), before);
    const std::string output = demo_output(pc);
    EXPECT_TRUE(output_has(output, "depth 3")) << output;
    EXPECT_TRUE(output_has(output, "answer 27")) << output;
    EXPECT_TRUE(output_has(output, "depth 0")) << output;
  }
}

TEST(Popup, AWindowOverAnotherGetsTheSecondOkAndEsc) {
  Pc pc;
  start_demo(pc, MODE_EGA, "nest");
  pc.keys("q");
  // Esc and OK of the outer window, then the second pair for the two windows over it.
  EXPECT_TRUE(pc.output().find("buttons 27 13 1151 1150 1151 1150\n") != std::string::npos)
      << pc.output();
  // A click on the middle window's Esc (1151) reads as Esc and answers the message box.
  const ScreenLayout layout = demo_layout(pc);
  pc.click(layout.cw * (10 + 2) + layout.cw, layout.ch * (5 + 1) - 4 + layout.ch / 2);
  EXPECT_TRUE(output_has(demo_output(pc), "answer 27"));
}

// F3 in a file-name prompt opens the directory list over it; a name chosen there is taken.
TEST(Popup, DirectoryListShowsInEveryMode) {
  std::vector<PcFile> files;
  files.reserve(37);
  const char* bases[] = {"SINE", "DECAY", "WAVEFORM", "NOISE", "LOAD", "RINGS", "TOPO"};
  for (int i = 0; i < 37; ++i) {
    files.push_back(
        {std::string(bases[i % 7]).substr(0, 7) + std::to_string(i / 7 + 1) + ".DAT", "1 2\r\n"});
  }
  for (int mode : ALL_MODES) {
    SCOPED_TRACE(mode);
    Pc pc{files};
    start_demo(pc, mode, "directory");
    pc.key(F3);
    save_screenshot(pc, "directory-" + std::to_string(mode));
    EXPECT_TRUE(pc.shows("DIRECTORY"));
    EXPECT_TRUE(pc.shows("DECAY6"));
    EXPECT_TRUE(pc.shows("WAVEFOR5"));
    pc.key(END).key(ENTER);  // the last name, in byte order
    EXPECT_TRUE(output_has(demo_output(pc), "name [C:\\WAVEFOR5.DAT]"));
  }
}

TEST(MessageLine, AnErrorStandsUntilTheNextKey) {
  Pc pc;
  start_demo(pc, MODE_EGA, "error");
  EXPECT_TRUE(pc.shows("File BAD.DCF corrupted"));
  EXPECT_FALSE(pc.shows("Reading..."));
  pc.keys("q");
  EXPECT_FALSE(pc.shows("File BAD.DCF corrupted"));
  EXPECT_TRUE(pc.shows("Progress after the key"));

  // A left click only lets the next text replace the error; it stays on the screen.
  Pc clicked;
  start_demo(clicked, MODE_CGA, "error");
  click_cell(clicked, 12, 40);
  EXPECT_TRUE(clicked.shows("File BAD.DCF corrupted"));
}

TEST(Popup, AWindowBeyondTheSavesIsDrawnButPutsBackNothingOfOthers) {
  Pc pc;
  start_demo(pc, MODE_EGA, "deep");
  const std::vector<uint8_t> before = screen_pixels(pc);
  pc.keys("q");  // eleven windows on the same cells; only ten can be saved
  EXPECT_TRUE(pc.shows("Insufficient memory for screen overlays"));
  // Closing the unsaved one restores nothing, not the tenth window's save: the window stays.
  // (The key also takes the standing error off the message line, so only the window counts.)
  const PixelRect window = popup_pixels(demo_layout(pc), {10, 5, 50, 15});
  auto window_pixels = [&] {
    std::vector<int> pixels;
    for (int y = window.y1; y <= window.y2; ++y) {
      for (int x = window.x1; x <= window.x2; ++x) pixels.push_back(pc.pixel(x, y));
    }
    return pixels;
  };
  const std::vector<int> eleven = window_pixels();
  pc.keys("q");
  EXPECT_EQ(window_pixels(), eleven);
  pc.keys("q");  // the others put back the screen from before
  EXPECT_EQ(screen_pixels(pc), before);
  const std::string output = demo_output(pc);
  EXPECT_TRUE(output_has(output, "depth 11")) << output;
  EXPECT_TRUE(output_has(output, "depth 0")) << output;
}

TEST(Popup, ACascadeOfWindowsOverOneSavedRegionClosesAtOnce) {
  Pc pc;
  start_demo(pc, MODE_EGA, "cascade");
  const std::vector<uint8_t> before = screen_pixels(pc);
  pc.keys("q");
  EXPECT_TRUE(pc.shows("AXIS LABELS"));
  pc.keys("q");
  EXPECT_TRUE(pc.shows("AXIS LIMITS"));
  pc.keys("q");
  EXPECT_EQ(screen_pixels(pc), before);
  const std::string output = demo_output(pc);
  // The second window stands in for the first: one pair of OK and Esc, then none.
  EXPECT_TRUE(output_has(output, "buttons 27 13")) << output;
  EXPECT_TRUE(output_has(output, "depth 1")) << output;
  EXPECT_TRUE(output_has(output, "depth 0")) << output;
  EXPECT_TRUE(output_has(output, "buttons")) << output;
}

TEST(Input, PollGivesThePopupButtonsTheirOwnCodes) {
  struct Case {
    int x_cells;  // from the window's left column
    const char* expected;
  };
  Pc pc;
  start_demo(pc, MODE_EGA, "poll");
  const ScreenLayout layout = demo_layout(pc);
  // OK ends at column 60 less half a cell; its middle is three cells further left.
  pc.click(layout.cw * 60 - 4 - 3 * layout.cw, layout.ch * 7 - 4 + layout.ch / 2);
  pc.keys("x");
  const std::string output = demo_output(pc);
  EXPECT_TRUE(output_has(output, "poll 1150")) << output;
  EXPECT_TRUE(output_has(output, "wait 120")) << output;

  Pc esc;
  start_demo(esc, MODE_VGA, "poll");
  const ScreenLayout vga = demo_layout(esc);
  esc.click(vga.cw * 22 - 4 + 2 * vga.cw, vga.ch * 7 - 4 + vga.ch / 2);
  EXPECT_TRUE(output_has(demo_output(esc), "poll 1151"));
}

TEST(Input, ClicksQueuedInARowAreQueuedOnce) {
  Pc pc;
  start_demo(pc, MODE_EGA, "queue");
  pc.click(300, 200).click(310, 200);
  pc.click(300, 200, RIGHT_BUTTON);
  pc.keys("x");
  const std::string output = demo_output(pc);
  EXPECT_TRUE(output_has(output, "queue 1001 1002")) << output;
}

// In mode 6 the BIOS has no glyphs above 127: six Greek letters come from patterns of our own,
// any other such character leaves its cell blank.
TEST(Input, CgaDrawsTheGreekLettersOfItsTable) {
  Pc pc;
  start_demo(pc, MODE_CGA, "glyphs");
  save_screenshot(pc, "glyphs-6");
  const uint8_t PI[8] = {0x00, 0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x00};
  const uint8_t SIGMA[8] = {0xFC, 0xCC, 0x60, 0x30, 0x60, 0xCC, 0xFC, 0x00};
  auto cell_bits = [&](int column, int row) {
    std::vector<uint8_t> bits;
    for (int y = 0; y < 8; ++y) {
      uint8_t byte = 0;
      for (int x = 0; x < 8; ++x) {
        if (pc.pixel(column * 8 + x, row * 8 + y) != 0) byte |= 0x80 >> x;
      }
      bits.push_back(byte);
    }
    return bits;
  };
  EXPECT_EQ(cell_bits(20, 10), std::vector<uint8_t>(PI, PI + 8));
  EXPECT_EQ(cell_bits(21, 10), std::vector<uint8_t>(SIGMA, SIGMA + 8));
  EXPECT_EQ(cell_bits(25, 10), std::vector<uint8_t>(8, 0));  // the degree sign: not in the table
  EXPECT_NE(cell_bits(24, 10), std::vector<uint8_t>(8, 0));  // x, from the BIOS
  EXPECT_EQ(cell_bits(20, 12), std::vector<uint8_t>(PI, PI + 8));  // exclusive-or attribute
  std::vector<uint8_t> dark_pi;
  for (uint8_t row : PI) dark_pi.push_back(static_cast<uint8_t>(~row));
  EXPECT_EQ(cell_bits(20, 14), dark_pi);  // exclusive-or over a lit box: dark on light
}

TEST(Buttons, TheDataFileTableKeysShowTheirPictures) {
  for (int mode : {MODE_EGA, MODE_VGA}) {
    Pc pc;
    start_demo(pc, mode, "entrykeys");
    save_screenshot(pc, "entrykeys-" + std::to_string(mode));
    const ScreenLayout layout = demo_layout(pc);
    const int top = 20 * layout.ch - layout.ch / 2;
    for (int column : {18, 45}) {
      // The black triangles of the picture stand in the button's middle row.
      const PixelRect middle{column * layout.cw + 4, top + layout.ch, column * layout.cw + 68,
                             top + layout.ch};
      EXPECT_GT(count_colour(pc, middle, 0), 10) << column;
    }
    EXPECT_TRUE(pc.shows("Ins"));
    EXPECT_TRUE(pc.shows("(Alt+D)"));
  }
}
