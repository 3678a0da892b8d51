// The console as a user meets it: the arrow cursor over the whole screen, clicks reported on
// release at the place of the press, and an error in the status box that stands until answered.
#include <gtest/gtest.h>

#include "core/console/console.h"
#include "tests/driver/pc.h"

TEST(ConsoleMouse, TheArrowCoversTheScreen) {
  Pc pc;
  pc.start(CONSOLE_PROBE);
  EXPECT_EQ(pc.read_file("EVENTS.TXT").value_or(""), "mouse 1\n");
  const ScreenMemory& screen = pc.screen();
  for (int i = 0; i < 32; ++i) EXPECT_EQ(screen.mouse_masks[i], ARROW_CURSOR[i]) << i;
  EXPECT_EQ(screen.mouse_hot_x, 0);
  EXPECT_EQ(screen.mouse_max_x, 640);
  EXPECT_EQ(screen.mouse_max_y, 480);
  EXPECT_GE(screen.mouse_cursor_level.load(), 0);  // shown after every hide and show
  pc.key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
}

TEST(ConsoleMouse, ClicksAndKeysBecomeEvents) {
  Pc pc;
  pc.start(CONSOLE_PROBE);
  pc.click(100, 200).click(639, 479, RIGHT_BUTTON).key(F1);
  pc.drag({30, 40}, {300, 400});  // reported on release, where the button went down
  pc.key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
  EXPECT_EQ(pc.read_file("EVENTS.TXT").value_or(""),
            "mouse 1\n"
            "1001 at 100 200 cell 12 12\n"
            "1002 at 639 479 cell 29 79\n"
            "559 at 639 479 cell 29 79\n"
            "1001 at 30 40 cell 2 3\n"
            "27 at 30 40 cell 2 3\n");
}

TEST(ConsoleMouse, TheSettingsCanTurnTheMouseOff) {
  Pc pc;
  pc.start(CONSOLE_PROBE, {"nomouse"});
  pc.click(100, 200).key({'q', 0x10}).key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
  EXPECT_EQ(pc.read_file("EVENTS.TXT").value_or(""),
            "mouse 0\n"
            "113 at 0 0 cell -1 -1\n"
            "27 at 0 0 cell -1 -1\n");
}

TEST(StatusBox, AnErrorStandsUntilTheNextEvent) {
  Pc pc;
  pc.start(CONSOLE_PROBE);
  EXPECT_TRUE(pc.shows("Insufficient memory"));
  EXPECT_FALSE(pc.shows("Drawing object 2"));
  pc.key({'a', 0x1E});
  EXPECT_FALSE(pc.shows("Insufficient memory"));
  EXPECT_TRUE(pc.shows("Drawing object 3"));
  pc.key(ESC);
  EXPECT_EQ(pc.exit_code(), 0);
}
