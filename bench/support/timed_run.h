// What every benchmark needs: a whole program run in a folder, timed from start to end with its
// peak memory, and small text files written for it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct TimedRun {
  bool ok = false;  // the program ran and ended with code 0
  double seconds = 0;
  double peak_mib = 0;  // its peak resident size, across any exec it makes
};

// Runs argv (looked up along PATH) in `directory` with standard output sent to /dev/null, and
// waits for it.
TimedRun run_program(const std::filesystem::path& directory, const std::vector<std::string>& argv);

// Writes the bytes as they stand; false when they could not all be written.
bool write_text(const std::filesystem::path& path, const std::string& text);

// The best of three runs of `start`: the machine's other work only ever adds time. The peak
// memory is the largest of the runs; a failed run ends the series and is the result.
TimedRun best_of_runs(const std::function<TimedRun()>& start);

// True when gnuplot, the stopwatch the benchmarks compare with, is on PATH.
bool gnuplot_installed();
