// The long beating: editors beaten one after another, in turn in the 3-D look and the two BIOS
// looks, each with its own seed drawn from the one given, until the events are spent.
//
//   meridova-beat --events N --seed S [--round R] [--log]
//
// Prints each round, every finding with what repeats it, and the totals; ends with 1 when
// anything was found.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "tests/beating/beat.h"

namespace {

constexpr int LOOKS[] = {18, 6, 15};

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
  bool log = false;
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--events") == 0 && has_value && read_number(argv[i + 1], events)) {
      ++i;
    } else if (std::strcmp(argv[i], "--seed") == 0 && has_value && read_number(argv[i + 1], seed)) {
      ++i;
    } else if (std::strcmp(argv[i], "--round") == 0 && has_value &&
               read_number(argv[i + 1], round_events) && round_events > 0) {
      ++i;
    } else if (std::strcmp(argv[i], "--log") == 0) {
      log = true;
    } else {
      std::fprintf(stderr, "usage: %s --events N --seed S [--round R] [--log]\n", argv[0]);
      return 2;
    }
  }
  long sent = 0;
  int starts = 0;
  int findings = 0;
  for (int round = 0; sent < events; ++round) {
    BeatOptions options{.seed = static_cast<uint64_t>(seed) * 1000 + static_cast<uint64_t>(round),
                        .events = std::min(round_events, events - sent),
                        .mode = LOOKS[round % std::size(LOOKS)],
                        .timeout_seconds = 10,
                        .log_events = log};
    const BeatReport report = beat_editor(options);
    sent += report.events_sent;
    starts += report.starts;
    findings += static_cast<int>(report.findings.size());
    std::printf("round %d: mode %d seed %llu: %ld events, %d starts, %zu findings\n", round,
                options.mode, static_cast<unsigned long long>(options.seed), report.events_sent,
                report.starts, report.findings.size());
    if (!report.findings.empty()) std::printf("%s", describe_findings(options, report).c_str());
    std::fflush(stdout);
    if (report.events_sent == 0) break;  // nothing more can be sent
  }
  std::printf("in all: %ld events, %d editor starts, %d findings\n", sent, starts, findings);
  return findings == 0 ? 0 : 1;
}
