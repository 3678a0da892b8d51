// meridova-monitor: the window that shows a screen memory and feeds the keyboard and the mouse
// back into it.
//
// Started by the first graphics mode set as: meridova-monitor <screen name> <owner pid>. It
// reports MONITOR_READY once its window shows, MONITOR_FAILED when there is no display (SDL's
// offscreen and dummy drivers count as none). It repaints only when the picture, the palette or
// the mouse cursor changed, and ends with its owner, taking the screen's name with it when the
// owner could not.
#include <SDL2/SDL.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/monitor/bios_keys.h"
#include "platform/screen_memory.h"

namespace {

// How often the loop wakes to look at the picture: a frame at 60 Hz while things happen, and
// ten times a second once nothing has for a while, so that an idle window costs next to nothing.
constexpr int FRAME_MS = 16;
constexpr int IDLE_FRAME_MS = 100;
constexpr Uint32 IDLE_AFTER_MS = 1000;
constexpr int MOUSE_LEFT = 1;
constexpr int MOUSE_RIGHT = 2;

volatile sig_atomic_t asked_to_end = 0;
// SIGUSR1 asks for what the window shows, read back from the renderer, as a binary PPM at the
// path MERIDOVA_MONITOR_DUMP names: how a test sees the real window.
volatile sig_atomic_t dump_requested = 0;

// For an end through exit() deep in the display library (the X server went away).
const ScreenHandle* watched_screen = nullptr;
int watched_owner = 0;

extern "C" void on_terminate(int) { asked_to_end = 1; }
extern "C" void on_dump_request(int) { dump_requested = 1; }

// What the picture on the window was made from; a repaint is due when any of it moves.
struct Shown {
  uint32_t frame = ~0u;
  uint32_t cursor_generation = ~0u;
  int32_t mouse_x = -1, mouse_y = -1, cursor_level = -2;
  int32_t mode = -1, width = -1, height = -1;
  bool window_changed = true;

  bool operator==(const Shown&) const = default;
};

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::vector<uint32_t> argb;  // the picture in window colours, SCREEN_MAX_WIDTH a row
  bool full = false;
  int ordinary_width = 0, ordinary_height = 0;  // the size to go back to from the full window
};

// The largest 4:3 rectangle in the middle of an area: a screen of any mode fills it, as a
// monitor's tube did.
SDL_Rect picture_rect(int area_width, int area_height) {
  int width = area_width, height = area_width * 3 / 4;
  if (height > area_height) {
    height = area_height;
    width = area_height * 4 / 3;
  }
  return {(area_width - width) / 2, (area_height - height) / 2, std::max(width, 1),
          std::max(height, 1)};
}

bool picture_shown(const ScreenMemory& screen) {
  return screen.width > 0 && screen.height > 0 && screen.width <= SCREEN_MAX_WIDTH &&
         screen.height <= SCREEN_MAX_HEIGHT;
}

uint32_t window_colour(uint32_t palette_entry) {
  auto scale = [](uint32_t six_bits) { return (six_bits & 0x3F) * 255 / 63; };
  return 0xFF000000u | scale(palette_entry) << 16 | scale(palette_entry >> 8) << 8 |
         scale(palette_entry >> 16);
}

// The pixel under the mouse cursor: the screen mask ANDs, the cursor mask XORs, as the mouse
// driver does in video memory.
uint8_t under_cursor(const ScreenMemory& screen, int x, int y, uint8_t pixel) {
  int column = x - (screen.mouse_x.load() - screen.mouse_hot_x);
  int row = y - (screen.mouse_y.load() - screen.mouse_hot_y);
  if (column < 0 || column > 15 || row < 0 || row > 15) return pixel;
  int bit = 15 - column;
  uint8_t all = screen.colours == 2 ? 1 : 15;
  bool keep = (screen.mouse_masks[row] >> bit) & 1;
  bool flip = (screen.mouse_masks[16 + row] >> bit) & 1;
  return uint8_t(((keep ? pixel : 0) ^ (flip ? all : 0)) & all);
}

// Writes what the renderer holds now, before it is presented. A temporary name and a rename, so
// that a reader never sees half a picture.
void dump_window(const Window& window, const char* path) {
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(window.renderer, &width, &height);
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  if (width <= 0 || height <= 0 ||
      SDL_RenderReadPixels(window.renderer, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(),
                           width * 3) != 0) {
    return;
  }
  std::string temporary = std::string(path) + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return;
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
  written = std::fclose(file) == 0 && written;
  if (written) std::rename(temporary.c_str(), path);
}

void paint(Window& window, const ScreenMemory& screen, const char* dump_path = nullptr) {
  SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
  SDL_RenderClear(window.renderer);
  if (picture_shown(screen)) {
    uint32_t colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = window_colour(screen.palette[i]);
    bool cursor = screen.mouse_cursor_level.load() >= 0;
    int cursor_x = screen.mouse_x.load() - screen.mouse_hot_x;
    int cursor_y = screen.mouse_y.load() - screen.mouse_hot_y;
    for (int y = 0; y < screen.height; ++y) {
      const uint8_t* row = screen.pixels + size_t(y) * screen.width;
      uint32_t* out = window.argb.data() + size_t(y) * SCREEN_MAX_WIDTH;
      bool cursor_row = cursor && y >= cursor_y && y < cursor_y + 16;
      for (int x = 0; x < screen.width; ++x) {
        uint8_t pixel = row[x] & 15;
        if (cursor_row && x >= cursor_x && x < cursor_x + 16) {
          pixel = under_cursor(screen, x, y, pixel);
        }
        out[x] = colours[pixel];
      }
    }
    SDL_Rect source{0, 0, screen.width, screen.height};
    SDL_UpdateTexture(window.texture, &source, window.argb.data(),
                      SCREEN_MAX_WIDTH * int(sizeof(uint32_t)));
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(window.renderer, &width, &height);
    SDL_Rect target = picture_rect(width, height);
    SDL_RenderCopy(window.renderer, window.texture, &source, &target);
  }
  if (dump_path != nullptr) dump_window(window, dump_path);
  SDL_RenderPresent(window.renderer);
}

Shown what_to_show(const ScreenMemory& screen) {
  Shown now;
  now.frame = screen.frame.load();
  now.cursor_generation = screen.mouse_cursor_generation.load();
  now.cursor_level = screen.mouse_cursor_level.load();
  bool cursor = now.cursor_level >= 0;
  now.mouse_x = cursor ? screen.mouse_x.load() : 0;
  now.mouse_y = cursor ? screen.mouse_y.load() : 0;
  now.mode = screen.mode;
  now.width = screen.width;
  now.height = screen.height;
  now.window_changed = false;
  return now;
}

// Window coordinates to screen pixels, through the same 4:3 rectangle the picture fills.
SDL_Point screen_point(const Window& window, const ScreenMemory& screen, int x, int y) {
  int window_width = 0, window_height = 0;
  SDL_GetWindowSize(window.window, &window_width, &window_height);
  SDL_Rect picture = picture_rect(window_width, window_height);
  int width = std::max(1, int(screen.width)), height = std::max(1, int(screen.height));
  int px = int(int64_t(x - picture.x) * width / picture.w);
  int py = int(int64_t(y - picture.y) * height / picture.h);
  return {std::clamp(px, 0, width - 1), std::clamp(py, 0, height - 1)};
}

void request_break(ScreenMemory& screen) {
  screen.break_requests.fetch_add(1);
  screen_signal_input(screen);
}

// The program moved the mouse: the real pointer follows, to the middle of that screen pixel, so
// that the next motion goes on from there. The motion event the move causes maps back to the
// same pixel and changes nothing.
void follow_placed_mouse(const Window& window, const ScreenMemory& screen, uint32_t& placed) {
  uint32_t now = screen.mouse_placed.load();
  if (now == placed) return;
  placed = now;
  int window_width = 0, window_height = 0;
  SDL_GetWindowSize(window.window, &window_width, &window_height);
  SDL_Rect picture = picture_rect(window_width, window_height);
  int width = std::max(1, int(screen.width)), height = std::max(1, int(screen.height));
  int x = picture.x + int((int64_t(screen.mouse_x.load()) * 2 + 1) * picture.w / (2 * width));
  int y = picture.y + int((int64_t(screen.mouse_y.load()) * 2 + 1) * picture.h / (2 * height));
  if (SDL_GetMouseFocus() == window.window) SDL_WarpMouseInWindow(window.window, x, y);
}

struct Keyboard {
  // After a key that Ctrl or Alt made into a BIOS code, the text SDL may still send for it
  // (Alt+I also types "i") is dropped until the next plain key.
  bool drop_text = false;
};

void key_down(ScreenMemory& screen, Keyboard& keyboard, const SDL_Keysym& key) {
  bool ctrl = key.mod & KMOD_CTRL;
  if ((ctrl && key.sym == SDLK_c) || key.scancode == SDL_SCANCODE_PAUSE || key.sym == SDLK_CANCEL) {
    request_break(screen);  // Ctrl+C and Ctrl+Break
    keyboard.drop_text = true;
    return;
  }
  std::optional<KeyStroke> stroke = bios_key_for(key);
  keyboard.drop_text = stroke.has_value() && (key.mod & (KMOD_CTRL | KMOD_LALT));
  if (stroke && screen_push_key(screen, *stroke)) screen_signal_input(screen);
}

void text_typed(ScreenMemory& screen, const Keyboard& keyboard, const char* utf8) {
  if (keyboard.drop_text || (SDL_GetModState() & (KMOD_CTRL | KMOD_LALT))) return;
  bool pushed = false;
  for (char c : code_page_437(utf8)) {
    KeyStroke stroke = key_for_character(uint8_t(c));
    pushed = screen_push_key(screen, stroke) || pushed;
  }
  if (pushed) screen_signal_input(screen);
}

void mouse_moved(ScreenMemory& screen, SDL_Point at) {
  if (at.x == screen.mouse_x.load() && at.y == screen.mouse_y.load()) return;
  screen.mouse_x.store(at.x);
  screen.mouse_y.store(at.y);
  screen_signal_input(screen);
}

void mouse_button(ScreenMemory& screen, SDL_Point at, uint8_t button, bool down) {
  int bit = button == SDL_BUTTON_LEFT ? MOUSE_LEFT : button == SDL_BUTTON_RIGHT ? MOUSE_RIGHT : 0;
  if (bit == 0) return;
  uint32_t buttons = screen.mouse_buttons.load();
  buttons = down ? (buttons | bit) : (buttons & ~uint32_t(bit));
  screen.mouse_x.store(at.x);
  screen.mouse_y.store(at.y);
  screen.mouse_buttons.store(buttons);
  screen_push_mouse_change(screen, {int16_t(at.x), int16_t(at.y), uint8_t(buttons)});
  screen_signal_input(screen);
}

void handle_event(ScreenMemory& screen, Window& window, Keyboard& keyboard, Shown& shown,
                  const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      request_break(screen);  // the close button asks the program, which decides
      break;
    case SDL_WINDOWEVENT:
      shown.window_changed = true;
      break;
    case SDL_KEYDOWN:
      key_down(screen, keyboard, event.key.keysym);
      break;
    case SDL_TEXTINPUT:
      text_typed(screen, keyboard, event.text.text);
      break;
    case SDL_MOUSEMOTION:
      mouse_moved(screen, screen_point(window, screen, event.motion.x, event.motion.y));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouse_button(screen, screen_point(window, screen, event.button.x, event.button.y),
                   event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    default:
      break;
  }
}

bool owner_gone(int owner) { return getppid() != owner || !process_alive(owner); }

void at_exit() {
  if (watched_screen != nullptr && owner_gone(watched_owner)) remove_screen_name(*watched_screen);
}

// SDL wants a runtime directory. A session without one gets one of its user's own under /tmp,
// kept from run to run as the session's would be, so that no run leaves one behind; a directory
// of that name that is not the user's alone is not used.
void ensure_runtime_directory() {
  const char* set = std::getenv("XDG_RUNTIME_DIR");
  if (set != nullptr && *set != '\0') return;
  std::string path = "/tmp/meridova-runtime-" + std::to_string(getuid());
  mkdir(path.c_str(), 0700);
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != getuid() ||
      (status.st_mode & 077) != 0) {
    return;
  }
  setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}

bool open_window(Window& window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
      std::strcmp(driver, "dummy") == 0) {
    SDL_SetError("no display (video driver %s)", driver != nullptr ? driver : "none");
    return false;  // nobody would see it
  }
  int width = 960, height = 720;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    SDL_Rect fit = picture_rect(usable.w * 9 / 10, usable.h * 9 / 10);
    if (fit.h < height) {
      width = fit.w;
      height = fit.h;
    }
  }
  window.window = SDL_CreateWindow("MERIDOVA", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width, height, SDL_WINDOW_RESIZABLE);
  if (window.window == nullptr) return false;
  SDL_SetWindowMinimumSize(window.window, 320, 240);
  window.ordinary_width = width;
  window.ordinary_height = height;
  window.renderer = SDL_CreateRenderer(window.window, -1, 0);
  if (window.renderer == nullptr) {
    window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (window.renderer == nullptr) return false;
  window.texture =
      SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                        SCREEN_MAX_WIDTH, SCREEN_MAX_HEIGHT);
  if (window.texture == nullptr) return false;
  window.argb.assign(size_t(SCREEN_MAX_WIDTH) * SCREEN_MAX_HEIGHT, 0xFF000000u);
  SDL_ShowCursor(SDL_DISABLE);  // the program's own cursor is drawn into the picture
  SDL_StartTextInput();
  return true;
}

void close_window(Window& window) {
  if (window.texture != nullptr) SDL_DestroyTexture(window.texture);
  if (window.renderer != nullptr) SDL_DestroyRenderer(window.renderer);
  if (window.window != nullptr) SDL_DestroyWindow(window.window);
}

// The full window is a borderless window over the whole display rather than a fullscreen mode:
// it needs no window manager to honour it, and the desktop stays as it is.
void follow_full_window(Window& window, const ScreenMemory& screen, Shown& shown) {
  bool full = screen.full_window != 0;
  if (full == window.full) return;
  window.full = full;
  SDL_Rect display{};
  int index = SDL_GetWindowDisplayIndex(window.window);
  if (full && SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0) {
    SDL_GetWindowSize(window.window, &window.ordinary_width, &window.ordinary_height);
    SDL_SetWindowBordered(window.window, SDL_FALSE);
    SDL_SetWindowPosition(window.window, display.x, display.y);
    SDL_SetWindowSize(window.window, display.w, display.h);
  } else {
    SDL_SetWindowBordered(window.window, SDL_TRUE);
    SDL_SetWindowSize(window.window, window.ordinary_width, window.ordinary_height);
    SDL_SetWindowPosition(window.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  shown.window_changed = true;
}

int run(const ScreenHandle& handle, ScreenMemory& screen, int owner) {
  Window window;
  if (!open_window(window)) {
    std::fprintf(stderr, "meridova-monitor: no window: %s\n", SDL_GetError());
    close_window(window);
    screen.monitor_state.store(MONITOR_FAILED);
    return 1;
  }
  Shown shown;
  follow_full_window(window, screen, shown);
  paint(window, screen);
  shown = what_to_show(screen);
  screen.monitor_state.store(MONITOR_READY);
  Keyboard keyboard;
  uint32_t placed = screen.mouse_placed.load();
  Uint32 last_activity = SDL_GetTicks();
  while (!asked_to_end && !owner_gone(owner)) {
    SDL_Event event;
    bool idle = SDL_GetTicks() - last_activity > IDLE_AFTER_MS;
    if (SDL_WaitEventTimeout(&event, idle ? IDLE_FRAME_MS : FRAME_MS)) {
      last_activity = SDL_GetTicks();
      do {
        handle_event(screen, window, keyboard, shown, event);
      } while (SDL_PollEvent(&event));
    }
    follow_full_window(window, screen, shown);
    follow_placed_mouse(window, screen, placed);
    Shown now = what_to_show(screen);
    const char* dump_path = dump_requested ? std::getenv("MERIDOVA_MONITOR_DUMP") : nullptr;
    dump_requested = 0;
    if (!(now == shown) || shown.window_changed || dump_path != nullptr) {
      paint(window, screen, dump_path);
      shown = now;
      last_activity = SDL_GetTicks();
    }
  }
  // An owner that was killed could not take its screen's name away: the monitor does, before
  // anything of the window's teardown (the display may be gone too) can stop it.
  if (owner_gone(owner)) remove_screen_name(handle);
  close_window(window);
  return 0;
}

}  // namespace

#ifdef __SANITIZE_ADDRESS__
// What the display libraries keep until the process ends is theirs; the monitor's own memory is
// values and scopes. Leak reports would only bury a program's output under SDL's.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
#endif

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: meridova-monitor SCREEN-NAME OWNER-PID\n");
    return 2;
  }
  int owner = std::atoi(argv[2]);
  ScreenHandle handle = open_screen_by_name(argv[1]);
  if (handle.screen == nullptr) {
    std::fprintf(stderr, "meridova-monitor: no screen %s of this build\n", argv[1]);
    return 2;
  }
  ScreenMemory& screen = *handle.screen;
  watched_screen = &handle;
  watched_owner = owner;
  std::atexit(at_exit);

  struct sigaction action {};
  action.sa_handler = on_terminate;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  action.sa_handler = on_dump_request;
  sigaction(SIGUSR1, &action, nullptr);
  signal(SIGINT, SIG_IGN);

  ensure_runtime_directory();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp pixels
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  int result = 1;
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    result = run(handle, screen, owner);
    SDL_Quit();
  } else {
    std::fprintf(stderr, "meridova-monitor: no window: %s\n", SDL_GetError());
    screen.monitor_state.store(MONITOR_FAILED);
  }
  if (owner_gone(owner)) remove_screen_name(handle);
  watched_screen = nullptr;
  return result;
}
