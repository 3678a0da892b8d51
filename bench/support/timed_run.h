// What every benchmark needs: a whole program run in a folder, timed from start to end with its
// peak memory, and small text files written for it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct DisplayFile;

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

// A renderer benchmark's command line (BUILD [--keep]) and its scratch folder.
struct RendererBench {
  std::filesystem::path renderer;  // the build's MVIMAGE.PGM
  std::filesystem::path scratch;   // a fresh folder below the system's temporary folder
  bool keep = false;               // --keep: the scratch folder stays for a look
  bool with_gnuplot = false;
};

// Finds the renderer of the build named on the command line; false, after saying so, when there
// is none. `name` tells the scratch folder apart.
bool start_renderer_bench(int argc, char** argv, const std::string& name, RendererBench& bench);

// Makes `directory` a folder the renderer draws `display` in, in mode 18 with no plot output;
// the editor it hands back to ends at once. False when a file could not be written.
bool prepare_render_folder(const std::filesystem::path& directory, const DisplayFile& display);

// The table's heading: the first column `width` wide and titled `title`, gnuplot's columns only
// when it is installed.
void print_bench_header(const RendererBench& bench, int width, const char* title);

// Removes the scratch folder, or says where it was kept.
void finish_renderer_bench(const RendererBench& bench);
