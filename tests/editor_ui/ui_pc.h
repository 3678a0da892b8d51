// The toolkit's tests run a small program on it (ui_demo) in the test driver's PC.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/ui/frame.h"
#include "platform/video.h"
#include "tests/driver/pc.h"

inline constexpr int ALL_MODES[] = {MODE_CGA, MODE_HERCULES, MODE_EGA_MONO, MODE_EGA, MODE_VGA};

// Starts the demo in a mode with a scene and waits until it is idle.
inline Pc& start_demo(Pc& pc, int mode, const std::string& scene,
                      std::vector<std::string> arguments = {}) {
  arguments.insert(arguments.begin(), {std::to_string(mode), scene});
  return pc.start(UI_DEMO_PROGRAM, arguments);
}

// The layout the demo has on the screen of this mode.
inline ScreenLayout demo_layout(const Pc& pc) {
  const ScreenMemory& screen = pc.screen();
  return layout_for({screen.mode, screen.width, screen.height, screen.colours, screen.text_columns,
                     screen.text_rows},
                    1.37);
}

// The middle pixel of a text cell, where a click on it lands.
inline ScreenPoint cell_middle(const ScreenLayout& layout, int row, int column) {
  return {column * layout.cw + layout.cw / 2, row * layout.ch + layout.ch / 2};
}

inline Pc& click_cell(Pc& pc, int row, int column, MouseButton button = LEFT_BUTTON) {
  const ScreenPoint at = cell_middle(demo_layout(pc), row, column);
  return pc.click(at.x, at.y, button);
}

inline std::vector<uint8_t> screen_pixels(const Pc& pc) {
  const ScreenMemory& screen = pc.screen();
  return {screen.pixels, screen.pixels + static_cast<size_t>(screen.width) * screen.height};
}

// Saves a screenshot for looking at: build/screenshots/editor_ui/<name>.png.
inline void save_screenshot(const Pc& pc, const std::string& name) {
  std::filesystem::create_directories(UI_SCREENSHOT_DIRECTORY);
  EXPECT_TRUE(pc.save_png(std::string(UI_SCREENSHOT_DIRECTORY) + "/" + name + ".png"));
}

// Everything the demo printed, once it has ended (q ends it).
inline std::string demo_output(Pc& pc) {
  for (int i = 0; i < 4 && pc.running(); ++i) pc.keys("q");
  pc.exit_code();
  return pc.output();
}
