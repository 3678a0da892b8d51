// How long the platform takes for what the programs do often: an exec along the chain, a key or
// a click from the sender to a program that has dealt with it, a DOS name looked up without
// regard to case in a full directory.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos_files.h"
#include "tests/driver/pc.h"

namespace fs = std::filesystem;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Prints the mean, not a single timing: 0.03 s over 300 keys comes out as 100.0 us.
void row(const char* what, int count, double seconds) {
  std::printf("%-44s %8d %12.1f us\n", what, count, 1e6 * seconds / count);
}

// The clock starts before pc.start, so launching the probe is part of the total. That is why the
// divisor is EXECS + 1, 201 for a chain of 200.
void exec_chain() {
  constexpr int EXECS = 200;
  Pc pc;
  auto start = std::chrono::steady_clock::now();
  pc.start(PLATFORM_PROBE, {"exec-chain", std::to_string(EXECS)});
  int code = pc.exit_code();
  if (code != 0) std::printf("exec chain ended with %d\n", code);
  row("exec, screen taken over (per exec)", EXECS + 1, seconds_since(start));
}

void input_round_trips() {
  constexpr int KEYS = 300;
  Pc pc;
  pc.start(PLATFORM_PROBE, {"echo"});
  // Started only after pc.start has returned, so launching the probe does not count towards the
  // keys. The clicks below reuse the same running program with a fresh clock.
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < KEYS; ++i) pc.key({'a', 0x1E});
  row("key to an idle program again", KEYS, seconds_since(start));
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < KEYS; ++i) pc.click(10 + i, 20);
  row("1 ms click to an idle program again", KEYS, seconds_since(start));
}

// Both loops look up the same 1000 names twice over, since i % FILES starts again at 0 when i
// reaches 1000; only the case of the letters differs between them.
void name_lookup() {
  constexpr int FILES = 1000, LOOKUPS = 2000;
  std::string directory = pc_scratch_root() + "/bench-lookup";
  fs::create_directories(directory);
  for (int i = 0; i < FILES; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/File%04d.Dat", i);
    std::ofstream(directory + name) << i;
  }
  std::string previous = fs::current_path().string();
  setenv("MERIDOVA_START_DIRECTORY", directory.c_str(), 1);
  if (chdir(directory.c_str()) != 0) return;
  auto start = std::chrono::steady_clock::now();
  // Sums the lengths of the returned paths over both loops, so the results are used; a total of 0
  // is reported as a failure at the end.
  size_t found = 0;
  for (int i = 0; i < LOOKUPS; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "FILE%04d.DAT", i % FILES);
    found += host_path(name).size();
  }
  row("name differing in case, 1000 in the directory", LOOKUPS, seconds_since(start));
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < LOOKUPS; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "File%04d.Dat", i % FILES);
    found += host_path(name).size();
  }
  row("name as the host has it", LOOKUPS, seconds_since(start));
  // The old working directory is restored before remove_all, so the process is not left standing
  // in a deleted folder.
  if (chdir(previous.c_str()) != 0 || found == 0) std::printf("lookup failed\n");
  fs::remove_all(directory);
}

}  // namespace

int main() {
  std::printf("%-44s %8s %15s\n", "platform", "count", "each");
  exec_chain();
  input_round_trips();
  name_lookup();
  return 0;
}
