// Beating the editor: seeded random keys and clicks, as a restless user would give them, sent to
// the real GRAPH.PGM on the test driver's PC with a small display loaded, beside a FIFO and links
// to /dev/zero that the directory lists offer as displays and data. After every burst the editor
// must be idle within the timeout or have ended of its own accord with code 0, and every work file
// it keeps must read whole with the display reader; now and then a second editor started in its
// directory must be refused without touching a file. Quitting (q, or yes to the
// ctrl-break question) is allowed: the editor is started again and the beating goes on.
//
// The same seed gives the same events, so a finding is repeated by its seed and burst alone.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/driver/pc.h"

struct BeatOptions {
  uint64_t seed = 1;
  long events = 2000;
  int mode = 18;   // the editor's video mode: 18 for the 3-D look, 6 or 15 for the BIOS look
  int burst = 50;  // events between two checks
  double timeout_seconds = HANG_SECONDS;
  bool log_events = false;  // every event on standard error as it is sent
  int most_findings = 10;
  const std::atomic<bool>* stop = nullptr;  // when set, the beating ends after the event
};

struct BeatFinding {
  long burst;          // the burst in which it showed (counted from 0)
  std::string what;    // crash, hang, exit code, unreadable work file
  std::string events;  // the burst's events, in order
};

struct BeatReport {
  long events_sent = 0;
  int starts = 0;  // the first start and every restart after the editor ended
  std::vector<BeatFinding> findings;
};

// Beats one editor until `events` have been sent or `most_findings` were found. After a crash,
// a hang or a damaged work file the editor is ended and started afresh, and the beating goes on;
// a finding is repeated by its seed, since the events up to it are always the same.
BeatReport beat_editor(const BeatOptions& options);

// The report's findings as lines for a person: seed, mode, burst, what, events.
std::string describe_findings(const BeatOptions& options, const BeatReport& report);

// A private copy of the programs' home folder that the beating runs from while it lives: a build
// that relinks the programs during a long beating would otherwise have editors started, or
// programs exec'd along the chain, from half-written files, and their ends would be taken for
// the editor's faults. Removed with the value.
struct FrozenHome {
  std::string path;    // empty when the copy could not be made
  std::string before;  // the home folder named before, restored at the end
  bool had_before = false;

  FrozenHome() = default;
  FrozenHome(const FrozenHome&) = delete;
  FrozenHome& operator=(const FrozenHome&) = delete;
  ~FrozenHome();
};

// Copies the home folder the test driver would use and points the driver at the copy.
void freeze_home(FrozenHome& frozen);
