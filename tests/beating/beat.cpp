#include "tests/beating/beat.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "core/display/display_io.h"
#include "platform/keyboard.h"
#include "tests/editor/editor_pc.h"
#include "tests/support/process_helpers.h"

namespace {

// Bursts between two tries of a second editor in the same directory.
constexpr long SECOND_INSTANCE_EVERY = 8;

// The small display the editor is given: the x-y sample with its two data files.
constexpr const char* SAMPLE_FILES[] = {"XY.DCF", "WAVE.DAT", "ENVELOPE.DAT"};

std::vector<PcFile> sample_files() {
  std::vector<PcFile> files;
  for (const char* name : SAMPLE_FILES) {
    std::ifstream in(std::string(BEAT_SAMPLES_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files.push_back({name, bytes.str()});
  }
  return files;
}

// Files that are no regular files, for the directory lists to offer among the samples: a FIFO
// that nobody writes and links to an endless device, as displays and as data.
void add_special_files(const Pc& pc) {
  for (const char* name : {"PIPE.DCF", "PIPE.DAT"}) mkfifo(pc.path_of(name).c_str(), 0600);
  std::error_code error;
  for (const char* name : {"ZERO.DCF", "ZERO.DAT"}) {
    std::filesystem::create_symlink("/dev/zero", pc.path_of(name), error);
  }
}

// Draws from the seeded generator; modulo keeps the sequence the same on every library.
struct Dice {
  std::mt19937_64 engine;
  int below(int n) { return static_cast<int>(engine() % static_cast<uint64_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }
};

enum EventKind { EVENT_KEY, EVENT_CLICK, EVENT_RIGHT_CLICK, EVENT_DRAG, EVENT_BREAK };

struct Event {
  EventKind kind = EVENT_KEY;
  KeyStroke key{};
  std::string key_name;
  ScreenPoint from{0, 0};
  ScreenPoint to{0, 0};
};

// The keys other than letters and digits, by weight: Esc and Enter most, since they leave and
// take what is shown, then the arrows; the rest now and then.
struct WeightedKey {
  const char* name;
  int weight;
};
constexpr WeightedKey NAMED_KEYS[] = {
    {"ESC", 14}, {"ENTER", 12},    {"UP", 4},        {"DOWN", 4},  {"LEFT", 4}, {"RIGHT", 4},
    {"TAB", 3},  {"SHIFT+TAB", 1}, {"BACKSPACE", 2}, {"SPACE", 2}, {"HOME", 1}, {"END", 1},
    {"PGUP", 1}, {"PGDN", 1},      {"DEL", 1},       {"INS", 1},   {"F1", 1},   {"F2", 1},
    {"F3", 1},   {"F4", 1},        {"F5", 1},        {"F6", 1},    {"F7", 1},   {"F8", 1},
    {"F9", 1},   {"F10", 1},
};

Event key_event(const std::string& name) {
  Event event;
  event.kind = EVENT_KEY;
  event.key = *key_named(name);
  event.key_name = name;
  return event;
}

Event named_key_event(Dice& dice) {
  int total = 0;
  for (const WeightedKey& key : NAMED_KEYS) total += key.weight;
  int pick = dice.below(total);
  for (const WeightedKey& key : NAMED_KEYS) {
    if (pick < key.weight) return key_event(key.name);
    pick -= key.weight;
  }
  return key_event("ESC");
}

ScreenPoint anywhere(Dice& dice, int width, int height) {
  return {dice.below(width), dice.below(height)};
}

// One event as a user gives them: half letters and digits, a third other keys, the rest the
// mouse, and very seldom ctrl-break.
Event next_event(Dice& dice, int width, int height) {
  const int roll = dice.below(1000);
  if (roll < 420) {
    char letter = static_cast<char>('a' + dice.below(26));
    if (dice.chance(10)) letter = static_cast<char>(letter - 'a' + 'A');
    return key_event(std::string(1, letter));
  }
  if (roll < 500) return key_event(std::string(1, static_cast<char>('0' + dice.below(10))));
  if (roll < 830) return named_key_event(dice);
  Event event;
  event.from = anywhere(dice, width, height);
  if (roll < 950) {
    event.kind = EVENT_CLICK;
  } else if (roll < 975) {
    event.kind = EVENT_RIGHT_CLICK;
  } else if (roll < 998) {
    event.kind = EVENT_DRAG;
    event.to = anywhere(dice, width, height);
  } else {
    event.kind = EVENT_BREAK;
  }
  return event;
}

std::string describe(const Event& event) {
  auto point = [](ScreenPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); };
  switch (event.kind) {
    case EVENT_KEY:
      return event.key_name;
    case EVENT_CLICK:
      return "click " + point(event.from);
    case EVENT_RIGHT_CLICK:
      return "right " + point(event.from);
    case EVENT_DRAG:
      return "drag " + point(event.from) + "-" + point(event.to);
    case EVENT_BREAK:
      return "break";
  }
  return {};
}

void send(Pc& pc, const Event& event) {
  switch (event.kind) {
    case EVENT_KEY:
      pc.key(event.key);
      break;
    case EVENT_CLICK:
      pc.click(event.from.x, event.from.y);
      break;
    case EVENT_RIGHT_CLICK:
      pc.click(event.from.x, event.from.y, RIGHT_BUTTON);
      break;
    case EVENT_DRAG:
      pc.drag(event.from, event.to, LEFT_BUTTON, 4);
      break;
    case EVENT_BREAK:
      pc.request_break();
      break;
  }
}

// The editor started in its mode with the sample loaded, as a user begins.
bool start_with_sample(Pc& pc, int mode) {
  start_editor(pc, {mode_switch(mode)});
  if (!pc.running() || !pc.wait_idle()) return false;
  pc.keys("fl").type("XY").key(ENTER);
  return pc.wait_idle();
}

// What is wrong with the work files of a running editor; empty when they read. Both work files
// are written whole or not at all, so each that exists must read, and one must exist.
std::string work_file_fault(const Pc& pc) {
  bool any = false;
  for (const char* name : {"MV_WORK0", "MV_WORK1"}) {
    const std::optional<std::string> bytes = pc.read_file(name);
    if (!bytes) continue;
    any = true;
    const DisplayReadResult read = read_display(*bytes);
    if (read.status != DISPLAY_READ_OK) {
      return std::string(name) + " does not read (status " + std::to_string(read.status) + ", " +
             std::to_string(bytes->size()) + " bytes)";
    }
  }
  return any ? std::string() : "no work file while the editor runs";
}

// A second editor started in the directory of the beaten one, as from a second shell, must be
// refused before it touches a file. Empty when it was.
std::string second_instance_fault(const Pc& pc) {
  constexpr const char* NAMES[] = {"MV_WORK0", "MV_WORK1", "MV_WORK2", "MV_WORK3", "MVTEMP.000"};
  std::vector<std::optional<std::string>> before;
  for (const char* name : NAMES) before.push_back(pc.read_file(name));
  Child second = start_child({pc.directory(),
                              {pc_home_directory() + "/GRAPH.PGM", "XY"},
                              {},
                              {"DISPLAY", "WAYLAND_DISPLAY"}});
  const int code = wait_child(second, 30);
  if (code != 1 || second.output.find("MERIDOVA is already running") == std::string::npos) {
    return "a second editor in the directory was not refused (code " + std::to_string(code) +
           "): " + second.output;
  }
  for (size_t i = 0; i < std::size(NAMES); ++i) {
    if (pc.read_file(NAMES[i]) != before[i]) {
      return std::string("a second editor in the directory changed ") + NAMES[i];
    }
  }
  return {};
}

// The fault of an editor that has ended; empty for a clean end.
std::string ending_fault(Pc& pc) {
  const int code = pc.exit_code();
  if (code == -1) return "ended by a signal";  // what the driver reports for one
  if (code != 0) return "ended with code " + std::to_string(code);
  if (has_work_files(pc)) return "ended with code 0 but left work files";
  return {};
}

}  // namespace

BeatReport beat_editor(const BeatOptions& options) {
  BeatReport report;
  Dice dice{std::mt19937_64(options.seed * 1000003u + static_cast<uint64_t>(options.mode))};
  Pc pc{sample_files(), {.timeout_seconds = options.timeout_seconds}};
  add_special_files(pc);
  long burst = 0;
  // A finding is kept with the screen and the program's output; a hung or damaged editor is
  // then ended, and the next burst starts a fresh one.
  auto find = [&](const std::string& what, const std::string& events) {
    report.findings.push_back({burst, what + "\n" + pc.screen_text() + pc.output(), events});
    if (pc.running()) pc.kill_program(SIGKILL);
  };
  auto stopped = [&] { return options.stop != nullptr && options.stop->load(); };
  while (report.events_sent < options.events &&
         static_cast<int>(report.findings.size()) < options.most_findings && !stopped()) {
    if (!pc.running()) {  // the first start, or a restart after an end
      report.starts += 1;
      if (!start_with_sample(pc, options.mode)) {
        find("the editor did not start and load the sample", {});
        return report;
      }
    }
    const int width = pc.screen().width;
    const int height = pc.screen().height;
    std::string events;
    bool hung = false;
    for (int i = 0; i < options.burst && report.events_sent < options.events && !stopped(); ++i) {
      const Event event = next_event(dice, width, height);
      events += describe(event) + " ";
      if (options.log_events) std::fprintf(stderr, "%s\n", describe(event).c_str());
      const auto sent_at = std::chrono::steady_clock::now();
      send(pc, event);
      report.events_sent += 1;
      // The driver waits for idle after each step of a click or a drag; a step that timed out
      // shows here as an event that took longer than the timeout.
      const double took =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - sent_at).count();
      if (!pc.wait_idle() || took > options.timeout_seconds) {
        find("hung: not idle within the timeout after " + describe(event), events);
        hung = true;
        break;
      }
      if (!pc.running()) break;  // ended: its end is judged before the restart
    }
    if (!hung) {
      std::string fault = pc.running() ? work_file_fault(pc) : ending_fault(pc);
      // Now and then a second editor tries to start beside the one being beaten.
      if (fault.empty() && pc.running() && burst % SECOND_INSTANCE_EVERY == 0) {
        fault = second_instance_fault(pc);
      }
      if (!fault.empty()) find(fault, events);
    }
    burst += 1;
  }
  return report;
}

void freeze_home(FrozenHome& frozen) {
  namespace fs = std::filesystem;
  const std::string home = pc_home_directory();
  if (const char* named = std::getenv("MERIDOVA_HOME"); named != nullptr) {
    frozen.before = named;
    frozen.had_before = true;
  }
  std::error_code error;
  fs::create_directories(pc_scratch_root(), error);
  std::string pattern = pc_scratch_root() + "/beat-home-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return;
  // Whole copies, not links: a writer that rewrites a file in place would reach through a link.
  fs::copy(home, pattern, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
  if (error) {
    fs::remove_all(pattern, error);
    return;
  }
  frozen.path = pattern;
  setenv("MERIDOVA_HOME", frozen.path.c_str(), 1);
}

FrozenHome::~FrozenHome() {
  if (path.empty()) return;
  if (had_before) {
    setenv("MERIDOVA_HOME", before.c_str(), 1);
  } else {
    unsetenv("MERIDOVA_HOME");
  }
  std::error_code error;
  std::filesystem::remove_all(path, error);
}

std::string describe_findings(const BeatOptions& options, const BeatReport& report) {
  std::string text;
  for (const BeatFinding& finding : report.findings) {
    text += "seed " + std::to_string(options.seed) + " mode " + std::to_string(options.mode) +
            " burst " + std::to_string(finding.burst) + ": " + finding.what +
            "\nevents: " + finding.events + "\n";
  }
  return text;
}
