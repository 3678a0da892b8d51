// The test driver's PC: scratch directory, headless screen, a program and its input.
#include "tests/driver/pc.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/keyboard.h"
#include "tests/driver/png_image.h"

namespace fs = std::filesystem;

namespace {

// Environment a program started by the driver must not inherit from the test process.
constexpr const char* INHERITED_VARIABLES[] = {
    "MERIDOVA_SCREEN_FD", "MERIDOVA_SCREEN_NAME", "MERIDOVA_START_DIRECTORY", "DISPLAY",
    "WAYLAND_DISPLAY",
};

// What the programs read from their home and only read: linked. Settings files, which the
// programs also write, are copied.
bool linked_from_home(const std::string& name) {
  // The name is upper-cased first, so "a.fon" and "A.FON" both match; the three tails are
  // therefore written in capitals.
  std::string upper = name;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  auto ends_with = [&](const char* tail) {
    size_t n = std::strlen(tail);
    return upper.size() >= n && upper.compare(upper.size() - n, n, tail) == 0;
  };
  return ends_with(".FON") || ends_with(".FNT") || ends_with(".RES");
}

// The comparison is exact in case, unlike the one for linked files.
bool copied_from_home(const std::string& name) {
  return name == "MERIDOVA.INI" || name == "MVVIDEO.INI";
}

// Without a current test an assertion has nothing to attach to, so the message goes to stderr
// instead.
void report_failure(const std::string& message) {
  if (testing::UnitTest::GetInstance()->current_test_info() != nullptr) {
    ADD_FAILURE() << message;
  } else {
    std::fprintf(stderr, "%s\n", message.c_str());
  }
}

// Outside a running test this is false, so ~Pc then removes its scratch directory.
bool test_failed() {
  return testing::UnitTest::GetInstance()->current_test_info() != nullptr &&
         testing::Test::HasFailure();
}

// The monotonic clock keeps the deadlines right when the system time is set while a program is
// awaited.
double now_seconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The text runs whose pixels are still as they were written, oldest first, each once.
std::vector<TextRun> shown_runs(const ScreenMemory& screen) {
  std::vector<TextRun> runs;
  // The count keeps growing while the runs sit in a ring, so only the last TEXT_RUN_CAPACITY of
  // them can be read. With the count three above the capacity, reading starts at run 3, the oldest
  // not yet overwritten.
  uint32_t count = screen.text_run_count.load();
  uint32_t first = count > TEXT_RUN_CAPACITY ? count - TEXT_RUN_CAPACITY : 0;
  for (uint32_t i = first; i < count; ++i) {
    const TextRun& run = screen.text_runs[i % TEXT_RUN_CAPACITY];
    // The length is checked before it bounds the memcmp below and the string views built by the
    // callers.
    if (run.length == 0 || run.length > TEXT_RUN_LENGTH) continue;
    // The hash is taken again over the pixels as they are now; a difference means that something
    // was drawn over the text or wiped it.
    if (hash_screen_rect(screen, run.x1, run.y1, run.x2, run.y2) != run.pixel_hash) continue;
    auto same = [&](const TextRun& other) {
      return other.x1 == run.x1 && other.y1 == run.y1 && other.x2 == run.x2 && other.y2 == run.y2 &&
             other.length == run.length && std::memcmp(other.text, run.text, run.length) == 0;
    };
    // A later run over the same place replaces an earlier one.
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [&](const TextRun& other) {
                                // The same place means the same upper left corner, whatever the
                                // width. An identical run is spared here, and the test below then
                                // keeps it from being added twice.
                                return other.x1 == run.x1 && other.y1 == run.y1 && !same(other);
                              }),
               runs.end());
    if (std::none_of(runs.begin(), runs.end(), same)) runs.push_back(run);
  }
  return runs;
}

}  // namespace

// Only the scan code is taken from the looked-up key, and the letter is lowered first, so 'I' and
// 'i' give the same stroke.
KeyStroke alt_key(char letter) {
  return {0, key_for_character(uint8_t(std::tolower(letter))).scan};
}

KeyStroke ctrl_key(char letter) {
  // Control characters count from 1 at 'a': 'z' gives 122 - 97 + 1 = 26. The letter must be one of
  // a to z for this to hold.
  uint8_t code = uint8_t(std::tolower(letter) - 'a' + 1);
  return {code, key_for_character(uint8_t(std::tolower(letter))).scan};
}

std::optional<KeyStroke> key_named(std::string_view name) {
  struct NamedKey {
    const char* name;
    KeyStroke key;
  };
  static constexpr NamedKey NAMED[] = {
      {"ENTER", ENTER},
      {"ESC", ESC},
      {"TAB", TAB},
      {"SHIFT+TAB", SHIFT_TAB},
      {"BACKSPACE", BACKSPACE},
      {"UP", UP},
      {"DOWN", DOWN},
      {"LEFT", LEFT},
      {"RIGHT", RIGHT},
      {"HOME", HOME},
      {"END", END},
      {"PGUP", PAGE_UP},
      {"PGDN", PAGE_DOWN},
      {"INS", INSERT},
      {"DEL", DELETE},
      {"F1", F1},
      {"F2", F2},
      {"F3", F3},
      {"F4", F4},
      {"F5", F5},
      {"F6", F6},
      {"F7", F7},
      {"F8", F8},
      {"F9", F9},
      {"F10", F10},
      {"SPACE", {' ', 0x39}},
  };
  // Names are compared in capitals, so "f7" and "Ctrl+z" are found; the untouched name is kept for
  // the single character case.
  std::string upper(name);
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  for (const NamedKey& named : NAMED) {
    if (upper == named.name) return named.key;
  }
  // The exact length leaves room for one letter after the plus sign, so "ALT+F4" does not match
  // and ends as unknown.
  if (upper.size() == 5 && upper.starts_with("ALT+") && std::isalpha(uint8_t(upper[4]))) {
    return alt_key(upper[4]);
  }
  if (upper.size() == 6 && upper.starts_with("CTRL+") && std::isalpha(uint8_t(upper[5]))) {
    return ctrl_key(upper[5]);
  }
  // This uses the name as given, not the upper-cased copy, so "a" and "A" remain different keys.
  if (name.size() == 1) return key_for_character(uint8_t(name[0]));
  return std::nullopt;
}

void remove_stale_screens() {
  // The user id in the prefix limits the sweep to names made for this user.
  std::string prefix = "meridova-" + std::to_string(getuid()) + "-";
  DIR* listing = opendir("/dev/shm");
  if (listing == nullptr) return;
  // The names are gathered first and the listing closed, so that no entry is removed while the
  // directory is being read.
  std::vector<std::string> names;
  while (dirent* entry = readdir(listing)) {
    if (std::string_view(entry->d_name).starts_with(prefix)) names.push_back(entry->d_name);
  }
  closedir(listing);
  for (const std::string& name : names) {
    struct stat status {};
    // Young ones may be in the making, and the lock is taken only once they are made.
    if (stat(("/dev/shm/" + name).c_str(), &status) != 0 || status.st_mtime > time(nullptr) - 60) {
      continue;
    }
    ScreenHandle handle = open_screen_by_name("/" + name);
    // The lock attempt does not block: a screen locked by someone else is in use and is passed
    // over.
    if (handle.screen == nullptr || flock(handle.fd, LOCK_EX | LOCK_NB) != 0) continue;
    const ScreenMemory& screen = *handle.screen;
    // Which process must be alive depends on the kind of screen: the monitor for a headless one,
    // the owner otherwise. The name is removed only when that process is gone.
    int keeper = screen.headless != 0 ? screen.monitor_pid.load() : screen.owner_pid.load();
    if (!process_alive(keeper)) remove_screen_name(handle);
  }
}

std::string pc_home_directory() {
  // A variable that is set but empty counts as not set.
  if (const char* chosen = std::getenv("MERIDOVA_HOME"); chosen != nullptr && *chosen) {
    return chosen;
  }
  return MERIDOVA_HOME_DIRECTORY;
}

std::string pc_scratch_root() {
  if (const char* chosen = std::getenv("MERIDOVA_TEST_SCRATCH"); chosen != nullptr && *chosen) {
    return chosen;
  }
  return MERIDOVA_SCRATCH_DIRECTORY;
}

// Builds the directory first, then fills it, then makes the screen. If the scratch directory
// cannot be made, the Pc stays without a screen; start and the input methods then do nothing, and
// the destructor finds no directory to remove.
Pc::Pc(const std::vector<PcFile>& files, PcOptions chosen) : options(std::move(chosen)) {
  static bool swept = false;
  if (!swept) remove_stale_screens();
  swept = true;
  std::error_code error;
  fs::create_directories(pc_scratch_root(), error);
  // mkdtemp replaces the six X's in place, so it needs this writable string, which afterwards
  // holds the real path.
  std::string pattern = pc_scratch_root() + "/pc-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    report_failure("cannot make a scratch directory under " + pc_scratch_root());
    return;
  }
  // The path has to be absolute: the child opens its output file under it after changing
  // directory.
  scratch = fs::canonical(pattern).string();
  work_directory = scratch + "/" + (options.directory_name.empty() ? "c" : options.directory_name);
  fs::create_directories(work_directory, error);
  work_directory = fs::canonical(work_directory, error).string();
  // With the error code overload an unreadable home folder gives an empty loop instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(pc_home_directory(), error)) {
    std::string name = entry.path().filename().string();
    if (linked_from_home(name)) {
      fs::create_symlink(entry.path(), work_directory + "/" + name, error);
    } else if (copied_from_home(name)) {
      fs::copy_file(entry.path(), work_directory + "/" + name, error);
    }
  }
  // A name may contain folders, as in "SUB/A.DAT", so its parent is created before the file is
  // written.
  for (const PcFile& file : files) {
    fs::path target = work_directory + "/" + file.name;
    fs::create_directories(target.parent_path(), error);
    // If the name is a link, opening it for writing would follow it and truncate the home folder's
    // own file, so the link must go first.
    fs::remove(target, error);  // a given file replaces what came from the home folder
    if (!write_file(file.name, file.contents)) report_failure("cannot write " + target.string());
  }
  handle = create_headless_screen(work_directory, getpid());
  if (handle.screen == nullptr) report_failure("cannot make a screen for " + work_directory);
}

// The program is killed before its screen handle and directory are given up, so it cannot write
// into a directory that is being removed.
Pc::~Pc() {
  finish_program();
  handle = ScreenHandle{};
  if (scratch.empty()) return;
  if (test_failed()) {
    std::fprintf(stderr, "The scratch directory is kept: %s\n", scratch.c_str());
    return;
  }
  std::error_code error;
  fs::remove_all(scratch, error);
}

Pc& Pc::start(const std::string& program, const std::vector<std::string>& arguments) {
  if (handle.screen == nullptr) return *this;
  if (running()) {
    report_failure("start: a program is still running");
    return *this;
  }
  if (pid > 0) {
    // The one before has ended; only now may its pid go.
    waitpid(pid, nullptr, 0);
    pid = 0;
  }
  // A bare name is looked up in the home folder; a slash anywhere marks a path to be used as
  // given.
  std::string path =
      program.find('/') != std::string::npos ? program : pc_home_directory() + "/" + program;
  std::vector<std::string> argv{fs::path(program).filename().string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // execv wants a null-terminated array of pointers. These point into the strings of argv, which
  // must not change from here on.
  std::vector<char*> pointers;
  pointers.reserve(argv.size() + 1);
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  std::string output_path = scratch + "/output.txt";
  // All of this is reset before the fork. A waiting flag left at 1 by the previous program could
  // make wait_idle return before the new one has come up.
  screen().waiting.store(0);
  ended = false;
  exit_status = -1;
  exit_signal = 0;
  // Unwritten stdio output would otherwise be copied into the child along with its memory.
  std::fflush(nullptr);
  pid = fork();
  if (pid < 0) {
    report_failure("cannot start " + program);
    pid = 0;
    return *this;
  }
  if (pid == 0) {
    // The parent makes the same call after the fork. Whichever runs first, the group exists before
    // finish_program signals it.
    setpgid(0, 0);
    // The child leaves by _exit on every failure, so the exit handlers of the test process do not
    // run a second time in it.
    if (chdir(work_directory.c_str()) != 0) _exit(126);
    for (const char* name : INHERITED_VARIABLES) unsetenv(name);
    int input = open("/dev/null", O_RDONLY);
    // Appending lets the output of several programs started on one Pc collect in one file.
    int output = open(output_path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (input >= 0) dup2(input, 0);
    if (output >= 0) {
      dup2(output, 1);
      dup2(output, 2);
    }
    // This comes after the chdir, so a relative path is resolved against work_directory.
    execv(path.c_str(), pointers.data());
    // Reached only when execv fails. With the output redirected the message lands in output.txt,
    // and the test sees exit code 127.
    std::fprintf(stderr, "cannot run %s: %s\n", path.c_str(), std::strerror(errno));
    _exit(127);
  }
  setpgid(pid, pid);
  wait_idle();
  return *this;
}

bool Pc::ended_yet(bool block) {
  // Once the end has been seen the answer is remembered and the system is not asked again. Before
  // the first start this gives false.
  if (pid <= 0 || ended) return ended;
  siginfo_t info{};
  // WNOWAIT reads the status but leaves the zombie in place; start or finish_program collects it
  // later.
  int flags = WEXITED | WNOWAIT | (block ? 0 : WNOHANG);
  while (waitid(P_PID, id_t(pid), &info, flags) != 0) {
    if (errno != EINTR) return false;
  }
  // With WNOHANG a call that finds no ended child still returns 0, and si_pid keeps the zero it
  // was given above.
  if (info.si_pid != pid) return false;  // still running
  ended = true;
  // Only one of the two fields is set. The other keeps its value from start: -1 for the exit code,
  // 0 for the signal.
  if (info.si_code == CLD_EXITED) {
    exit_status = info.si_status;
  } else {
    exit_signal = info.si_status;
  }
  return true;
}

void Pc::finish_program() {
  if (pid <= 0) return;
  // The program, or what it started and left behind. Its pid is still held, as a zombie if it
  // has ended, so the group is surely its own.
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  pid = 0;
  ended = true;
}

bool Pc::running() { return pid > 0 && !ended_yet(false); }

bool Pc::wait_idle() {
  // With no program there is nothing to wait for, which counts as idle.
  if (handle.screen == nullptr || pid <= 0) return true;
  double deadline = now_seconds() + options.timeout_seconds;
  ScreenMemory& memory = screen();
  while (now_seconds() < deadline) {
    if (ended_yet(false)) return true;
    bool waiting = memory.waiting.load() == 1;
    // The waiting flag alone is not enough: just after input is signalled it can still be 1 from
    // before. With input_seq at 8 and idle_seq at 7 the program has yet to deal with that input.
    if (waiting && memory.idle_seq.load() == memory.input_seq.load()) return true;
    // Busy: sleep until the program next waits (or a millisecond, to see whether it ended).
    // Still waiting on input it has not seen: it is about to wake, so look again soon.
    if (!waiting) {
      screen_sleep_while_busy(memory, 1);
    } else {
      usleep(50);
    }
  }
  report_failure("the program did not become idle within " +
                 std::to_string(options.timeout_seconds) + " s");
  return false;
}

bool Pc::wait_end() {
  if (pid <= 0) return false;
  double deadline = now_seconds() + options.timeout_seconds;
  while (!ended_yet(false)) {
    if (now_seconds() > deadline) {
      report_failure("the program did not end within " + std::to_string(options.timeout_seconds) +
                     " s");
      return false;
    }
    // A blocking wait has no timeout, so look again soon.
    usleep(1000);
  }
  return true;
}

// The status is kept until the next start, so this and end_signal can be called repeatedly and in
// either order.
int Pc::exit_code() { return wait_end() ? exit_status : -1; }

int Pc::end_signal() { return wait_end() ? exit_signal : 0; }

// The signal goes to the program alone, not its group. The wait that follows has no timeout, so
// the signal must be one that ends the program.
void Pc::kill_program(int signal_number) {
  if (pid <= 0 || ended) return;
  kill(pid, signal_number);
  ended_yet(true);
}

void Pc::send_input() { screen_signal_input(screen()); }

// Tries twice: when the first push finds the buffer full, the program is woken and given time to
// become idle. If the buffer is still full then, the program is not reading keys, and the test
// fails.
bool Pc::push_key_waiting(KeyStroke key) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (screen_push_key(screen(), key)) return true;
    send_input();  // the buffer is full: let the program read before typing on
    if (!wait_idle()) return false;
  }
  report_failure("the keyboard buffer stays full");
  return false;
}

Pc& Pc::key(KeyStroke stroke) {
  if (handle.screen == nullptr) return *this;
  if (push_key_waiting(stroke)) send_input();
  wait_idle();
  return *this;
}

Pc& Pc::keys(std::string_view characters) {
  for (char c : characters) key(key_for_character(uint8_t(c)));
  return *this;
}

Pc& Pc::type(std::string_view text) {
  if (handle.screen == nullptr) return *this;
  for (char c : text) {
    // Keys are pushed without a signal unless the buffer fills up, so a short text is announced
    // once, after its last character. If a key cannot be delivered, the rest is dropped.
    if (!push_key_waiting(key_for_character(uint8_t(c)))) return *this;
  }
  send_input();
  wait_idle();
  return *this;
}

// The position is overwritten on every call, while a button change is also queued with its own
// coordinates. A quick press and release thus stay two events, and the signal follows once
// everything is stored.
void Pc::push_mouse(int x, int y, uint8_t buttons) {
  ScreenMemory& memory = screen();
  memory.mouse_x.store(x);
  memory.mouse_y.store(y);
  if (buttons != memory.mouse_buttons.load()) {
    memory.mouse_buttons.store(buttons);
    if (!screen_push_mouse_change(memory, {int16_t(x), int16_t(y), buttons})) {
      report_failure("the mouse queue is full");
    }
  }
  send_input();
}

Pc& Pc::move(int x, int y) {
  if (handle.screen == nullptr) return *this;
  // Passing the buttons as they stand means no change is queued, so a held button stays held
  // during the move.
  push_mouse(x, y, uint8_t(screen().mouse_buttons.load()));
  wait_idle();
  return *this;
}

Pc& Pc::click(int x, int y, MouseButton button) {
  if (handle.screen == nullptr) return *this;
  // Other buttons keep their state. With the right one held (2), a left click sends 3 and then 2.
  uint8_t held = uint8_t(screen().mouse_buttons.load());
  push_mouse(x, y, held | button);
  usleep(1000);  // a click a millisecond long: the queue keeps both changes for the program
  push_mouse(x, y, held & ~button);
  wait_idle();
  return *this;
}

Pc& Pc::drag(ScreenPoint from, ScreenPoint to, MouseButton button, int steps) {
  if (handle.screen == nullptr) return *this;
  // The pointer arrives and the program settles before the button goes down, so the press is seen
  // at the starting point.
  move(from.x, from.y);
  uint8_t held = uint8_t(screen().mouse_buttons.load());
  push_mouse(from.x, from.y, held | button);
  wait_idle();
  // At least one step is needed, since the count is a divisor below.
  steps = std::max(steps, 1);
  for (int step = 1; step <= steps; ++step) {
    // Multiplying before dividing makes the last step land exactly on the target. From 10 to 50 in
    // 8 steps x goes 15, 20, 25 and so on to 50.
    int x = from.x + (to.x - from.x) * step / steps;
    int y = from.y + (to.y - from.y) * step / steps;
    push_mouse(x, y, held | button);
    wait_idle();
  }
  push_mouse(to.x, to.y, held & ~button);
  wait_idle();
  return *this;
}

Pc& Pc::press(int x, int y, MouseButton button) {
  if (handle.screen == nullptr) return *this;
  move(x, y);
  push_mouse(x, y, uint8_t(screen().mouse_buttons.load() | button));
  wait_idle();
  return *this;
}

Pc& Pc::release(int x, int y, MouseButton button) {
  if (handle.screen == nullptr) return *this;
  push_mouse(x, y, uint8_t(screen().mouse_buttons.load() & ~button));
  wait_idle();
  return *this;
}

bool Pc::wait_until(const std::function<bool()>& condition) {
  const double deadline = now_seconds() + options.timeout_seconds;
  // The condition is tested before the deadline and the program's end, so one that already holds
  // succeeds even if the program has ended.
  while (!condition()) {
    if (now_seconds() > deadline || ended_yet(false)) {
      report_failure("the screen did not come to what the test waits for");
      return false;
    }
    // A program that polls wakes at least once a frame; the driver looks again when it next
    // goes back to waiting.
    screen_sleep_while_busy(screen(), 1);
    usleep(200);
  }
  return true;
}

Pc& Pc::request_break() {
  if (handle.screen == nullptr) return *this;
  // Requests are counted rather than flagged, so a second one made before the first is noticed
  // still adds to the number.
  screen().break_requests.fetch_add(1);
  send_input();
  wait_idle();
  return *this;
}

std::string screen_text(const ScreenMemory& screen) {
  std::vector<TextRun> runs = shown_runs(screen);
  std::stable_sort(runs.begin(), runs.end(), [](const TextRun& a, const TextRun& b) {
    return a.y1 != b.y1 ? a.y1 < b.y1 : a.x1 < b.x1;
  });
  // Runs a few pixels apart in height stand on one row; within a row a gap becomes a blank.
  std::string text;
  size_t row_start = 0;
  while (row_start < runs.size()) {
    // Heights are measured from the first run of the row, not from the previous one: runs at 100
    // and 102 share a row, and one at 103 opens the next. The first run always fits, so the outer
    // loop advances.
    size_t row_end = row_start;
    while (row_end < runs.size() && runs[row_end].y1 - runs[row_start].y1 <= 2) ++row_end;
    // The first sort put height before position, so a run at y 101 and x 0 followed one at y 100
    // and x 50; this puts the row in reading order.
    std::sort(runs.begin() + long(row_start), runs.begin() + long(row_end),
              [](const TextRun& a, const TextRun& b) { return a.x1 < b.x1; });
    std::string line;
    int last_x2 = -1000;
    for (size_t i = row_start; i < row_end; ++i) {
      const TextRun& run = runs[i];
      // A gap counts from three pixels on: after a run ending at 19, one starting at 21 is joined
      // directly and one at 22 gets a blank.
      if (!line.empty() && run.x1 > last_x2 + 2) line += ' ';
      line.append(run.text, run.length);
      // Runs can overlap, so the furthest right edge so far is kept, not that of the latest run.
      last_x2 = std::max(last_x2, int(run.x2));
    }
    text += line + "\n";
    row_start = row_end;
  }
  return text;
}

bool screen_shows(const ScreenMemory& screen, std::string_view text) {
  if (screen_text(screen).find(text) != std::string::npos) return true;
  for (const TextRun& run : shown_runs(screen)) {
    if (std::string_view(run.text, run.length).find(text) != std::string_view::npos) return true;
  }
  return false;
}

std::string Pc::screen_text() const {
  // The leading colons pick the free function; without them the name would find this member.
  return handle.screen == nullptr ? std::string() : ::screen_text(screen());
}

bool Pc::shows(std::string_view text) const {
  return handle.screen != nullptr && screen_shows(screen(), text);
}

int Pc::pixel(int x, int y) const {
  if (handle.screen == nullptr) return -1;
  const ScreenMemory& memory = screen();
  if (x < 0 || y < 0 || x >= memory.width || y >= memory.height) return -1;
  // Rows are packed at the current width, so the width is also the distance from one row to the
  // next.
  return memory.pixels[size_t(y) * memory.width + x];
}

bool Pc::save_png(const std::string& path) const {
  if (handle.screen == nullptr) return false;
  return write_screen_png(screen(), path);
}

std::string Pc::path_of(const std::string& name) const { return work_directory + "/" + name; }

std::optional<std::string> Pc::read_file(const std::string& name) const {
  std::ifstream file(path_of(name), std::ios::binary);
  // A file that cannot be opened gives none, while an empty one gives an empty string.
  if (!file) return std::nullopt;
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

bool Pc::write_file(const std::string& name, std::string_view contents) const {
  std::ofstream file(path_of(name), std::ios::binary | std::ios::trunc);
  file.write(contents.data(), std::streamsize(contents.size()));
  // Closing flushes the buffer, so the state tested next includes a failure of the last write as
  // well as of the open.
  file.close();
  return bool(file);
}

std::string Pc::output() const {
  // Before any program has run there is no such file, and the result is empty.
  std::ifstream file(scratch + "/output.txt", std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}
