// The long beating: editors beaten one after another, in turn in the 3-D look and the two BIOS
// looks, each with its own seed drawn from the one given, until the events are spent.
//
//   meridova-beat --events N --seed S [--round R] [--first F] [--log]
//
// Prints each round, every finding with what repeats it, and the totals; ends with 1 when
// anything was found. --first starts at round F, with the look and seed that round has in a
// whole run, so that a finding's round is repeated alone. The programs run from a copy of the
// home folder taken at the start, so that a build meanwhile cannot reach them.
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "tests/beating/beat.h"
#include "tests/driver/pc.h"

namespace {

constexpr int LOOKS[] = {18, 6, 15};

// Asked to end (Ctrl+C, kill, a closed terminal): the editor in hand is ended and the copy of
// the home folder removed, as at the end of a whole run.
std::atomic<bool> stop_requested{false};
extern "C" void request_stop(int) { stop_requested.store(true); }

void end_on_request() {
  struct sigaction action {};
  action.sa_handler = request_stop;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

bool read_number(const char* text, long& value) {
  char* end = nullptr;
  value = std::strtol(text, &end, 10);
  return end != text && *end == 0 && value >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  long events = 200000;
  long seed = 1;
  long round_events = 5000;  // so that every beater takes each look in turn
  long first_round = 0;
  bool log = false;
  struct NumberOption {
    const char* name;
    long& value;
    long least;
  };
  const NumberOption numbers[] = {{"--events", events, 0},
                                  {"--seed", seed, 0},
                                  {"--round", round_events, 1},
                                  {"--first", first_round, 0}};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--log") == 0) {
      log = true;
      continue;
    }
    const auto* option = std::find_if(std::begin(numbers), std::end(numbers), [&](const auto& o) {
      return std::strcmp(argv[i], o.name) == 0;
    });
    if (option == std::end(numbers) || i + 1 == argc || !read_number(argv[i + 1], option->value) ||
        option->value < option->least) {
      std::fprintf(stderr, "usage: %s --events N --seed S [--round R] [--first F] [--log]\n",
                   argv[0]);
      return 2;
    }
    ++i;
  }
  end_on_request();
  FrozenHome frozen;
  freeze_home(frozen);
  if (frozen.path.empty()) {
    std::fprintf(stderr, "cannot copy the programs' home folder %s\n", pc_home_directory().c_str());
    return 2;
  }
  long sent = 0;
  int starts = 0;
  int findings = 0;
  for (long round = first_round; sent < events; ++round) {
    BeatOptions options{.seed = static_cast<uint64_t>(seed) * 1000 + static_cast<uint64_t>(round),
                        .events = std::min(round_events, events - sent),
                        .mode = LOOKS[round % std::size(LOOKS)],
                        .log_events = log,
                        .stop = &stop_requested};
    const BeatReport report = beat_editor(options);
    sent += report.events_sent;
    starts += report.starts;
    findings += static_cast<int>(report.findings.size());
    std::printf("round %ld: mode %d seed %llu: %ld events, %d starts, %zu findings\n", round,
                options.mode, static_cast<unsigned long long>(options.seed), report.events_sent,
                report.starts, report.findings.size());
    if (!report.findings.empty()) std::printf("%s", describe_findings(options, report).c_str());
    std::fflush(stdout);
    if (report.events_sent == 0 || stop_requested.load()) break;  // nothing more can be sent
  }
  std::printf("in all: %ld events, %d editor starts, %d findings\n", sent, starts, findings);
  return findings == 0 ? 0 : 1;
}
