// meridova, the program the user starts: it chooses the graphics mode, shows the title screen for
// three seconds and then becomes the editor, passing on its own command line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/console/bevels.h"
#include "core/files/home_directory.h"
#include "core/files/paths.h"
#include "core/files/video_settings.h"
#include "platform/bitmap_fonts.h"
#include "platform/clock.h"
#include "platform/ctrl_break.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/programs.h"
#include "platform/video.h"

namespace {

struct VideoSwitch {
  std::string_view word;
  int mode;
};

constexpr VideoSwitch VIDEO_SWITCHES[] = {
    {"/cga", MODE_CGA}, {"/mega", MODE_EGA_MONO}, {"/ega", MODE_EGA},
    {"/vga", MODE_VGA}, {"/herc", MODE_HERCULES},
};

struct Rgb {
  uint32_t red, green, blue;  // 0..63
};

// The editor's palette with red and blue exchanged; the editor sets its own when it starts.
constexpr Rgb TITLE_PALETTE[16] = {
    {0, 0, 0},   {47, 0, 0},   {0, 47, 0},   {47, 47, 0},  {0, 0, 47}, {47, 0, 47},
    {0, 47, 47}, {47, 47, 47}, {31, 31, 31}, {63, 0, 0},   {0, 63, 0}, {63, 63, 0},
    {0, 0, 63},  {63, 0, 63},  {0, 63, 63},  {63, 63, 63},
};

struct ExecFailure {
  int error;
  const char* message;
};

constexpr ExecFailure EXEC_FAILURES[] = {
    {DOS_ENOENT, "GRAPH.PGM not found\n"},
    {DOS_E2BIG, "Environment information exceeded\n"},
    {DOS_ENOEXEC, "GRAPH.PGM has invalid executable file format\n"},
    {DOS_ENOMEM, "Insufficient memory to load GRAPH.PGM\n"},
    {DOS_EACCES, "Locking or sharing violation of GRAPH.PGM\n"},
    {DOS_EMFILE, "Too many open files\n"},
};

constexpr const char* TITLE = "MERIDOVA";
constexpr int TITLE_SECONDS = 3;
constexpr int INPUT_NAP_MS = 50;

struct Launcher {
  std::string home_directory;
  int video_mode = 0;  // 0 until a switch sets it; then the mode in force
  bool colour_look = false;
  int title_height = 0;  // pixels
  int title_width = 0;
  bool title_font = false;  // the registration result, kept but not acted on
};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
    char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] - 'A' + 'a') : b[i];
    if (x != y) return false;
  }
  return true;
}

// The last switch that matches wins; 0 when none does.
int video_mode_from_switches(const std::vector<std::string>& arguments) {
  int mode = 0;
  for (size_t i = 1; i < arguments.size(); ++i) {
    for (const VideoSwitch& video_switch : VIDEO_SWITCHES) {
      if (equal_ignoring_case(arguments[i], video_switch.word)) mode = video_switch.mode;
    }
  }
  return mode;
}

bool launcher_set_video_mode(Launcher& launcher, int mode) {
  if (!set_video_mode(mode) && !set_video_mode(MODE_BEST_RESOLUTION)) return false;
  launcher.video_mode = video_config().mode;
  return true;
}

void launcher_set_palette() {
  int mode = video_config().mode;
  if (mode != MODE_EGA && mode != MODE_VGA) return;
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = TITLE_PALETTE[i];
    remap_palette(i, c.red | c.green << 8 | c.blue << 16);
  }
}

bool launcher_choose_video_mode(Launcher& launcher) {
  int mode = launcher.video_mode;
  if (mode == 0) mode = read_video_settings(launcher.home_directory).video_mode;
  if (mode == MODE_HERCULES) dos_system("MSHERC > NUL");
  if (!launcher_set_video_mode(launcher, mode)) {
    std::printf("Graphics mode %d not supported by hardware\n", mode);
    return false;
  }
  launcher_set_palette();
  VideoConfig config = video_config();
  launcher.colour_look = config.colours > 15;
  // The title is a sixth of the screen high, and as wide as it would be on a 4:3 screen; the
  // height and its five quarters are whole pixels.
  launcher.title_height = config.height / 6;
  int five_quarters = launcher.title_height * 5 / 4;
  launcher.title_width =
      static_cast<int>(five_quarters * (double(config.width) / config.height * 0.625));
  return true;
}

bool launcher_register_title_font(const Launcher& launcher) {
  if (register_fonts(build_file_path("*", launcher.home_directory, "FON")) <= 0) return false;
  char options[48];
  std::snprintf(options, sizeof options, "t'tmsrmn'h%dw%db", launcher.title_height,
                launcher.title_width);
  return set_font(options) == 0;
}

void draw_title(int colour, int x, int y) {
  set_colour(colour);
  move_to(x, y);
  draw_font_text(TITLE);
}

void launcher_title_screen(const Launcher& launcher) {
  VideoConfig config = video_config();
  int w = config.width;
  int h = config.height;
  int x = (w - font_text_width(TITLE)) / 2;
  int y = h / 3;
  if (!launcher.colour_look) {
    draw_title(15, x, y);
    return;
  }
  draw_raised_box(0, 0, w, h);
  int plate_x1 = w / 8;
  int plate_y1 = h / 3 - h / 6;
  int plate_x2 = w - w / 8;
  int plate_y2 = h / 5 + h / 3;
  draw_sunken_border(plate_x1, plate_y1, plate_x2, plate_y2);
  draw_raised_box(plate_x1, plate_y1, plate_x2 - plate_x1 + 1, plate_y2 - plate_y1 + 1);
  // Embossed: shadow above and to the left, light below, the face on top.
  draw_title(8, x, y - 1);
  draw_title(8, x - 1, y);
  draw_title(15, x, y + 1);
  draw_title(7, x, y);
}

// Sleeps rather than spins. Input cuts the idle wait short and stays for the editor: a break
// is delivered at once, and a key or click left unread makes the next wait return at once, so
// the launcher naps between looks until the time is up.
void launcher_wait_seconds(int seconds) {
  const double end = clock_monotonic() + seconds;
  for (;;) {
    int left_ms = static_cast<int>((end - clock_monotonic()) * 1000);
    if (left_ms <= 0) return;
    wait_for_input(left_ms);
    deliver_break_request();
    left_ms = static_cast<int>((end - clock_monotonic()) * 1000);
    if (left_ms > 0) sleep_milliseconds(std::min(left_ms, INPUT_NAP_MS));
  }
}

const char* exec_failure_message(int error) {
  for (const ExecFailure& failure : EXEC_FAILURES) {
    if (failure.error == error) return failure.message;
  }
  return "Error loading GRAPH.PGM\n";
}

}  // namespace

int launcher_main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  if (arguments.empty()) arguments.emplace_back();
  Launcher launcher;
  launcher.video_mode = video_mode_from_switches(arguments);
  launcher.home_directory = find_home_directory();
  if (!launcher_choose_video_mode(launcher)) return 1;
  launcher.title_font = launcher_register_title_font(launcher);
  launcher_title_screen(launcher);
  launcher_wait_seconds(TITLE_SECONDS);

  arguments[0] = "GRAPH";
  int error = dos_exec("GRAPH.PGM", arguments);
  set_video_mode(launcher.video_mode == MODE_HERCULES ? MODE_TEXT_MONO : MODE_TEXT_COLOUR);
  std::fputs(exec_failure_message(error), stdout);
  return 1;
}

int main(int argc, char** argv) { return launcher_main(argc, argv); }
