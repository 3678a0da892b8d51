/*
 * Runs programs as child processes and measures them, and sets up and clears away what the
 * renderer benchmarks share. The order matters: start_renderer_bench fills the RendererBench that
 * the heading and the clean-up read later, and it only names the scratch folder. The folders below
 * it come into being in prepare_render_folder, whose files must be in place before run_program
 * starts the renderer there. Failures travel back as false or as a TimedRun whose ok is false, not
 * as exceptions from the timing code.
 */
#include "bench/support/timed_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/display/display_io.h"
#include "core/files/render_request.h"

TimedRun run_program(const std::filesystem::path& directory, const std::vector<std::string>& argv) {
  std::fflush(stdout);  // the child must not print the parent's buffered lines again
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    // execvp wants an array of char pointers ended by a null. The pointers refer to the strings in
    // argv, which the child has in its own copy of memory.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    FILE* null_out = std::freopen("/dev/null", "w", stdout);
    (void)null_out;
    execvp(args[0], args.data());
    // Reached only when execvp failed. _exit skips the exit handlers and stdio flushing inherited
    // from the parent, and 127 makes the parent's result not ok.
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return {};
  auto end = std::chrono::steady_clock::now();
  // A child killed by a signal is not ok either. On Linux ru_maxrss is in KiB, so 51200 becomes 50
  // MiB.
  return {.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0,
          .seconds = std::chrono::duration<double>(end - start).count(),
          .peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0};
}

bool write_text(const std::filesystem::path& path, const std::string& text) {
  // Flushing before the test brings out write errors that would otherwise stay hidden in the
  // buffer.
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

TimedRun best_of_runs(const std::function<TimedRun()>& start) {
  constexpr int RUNS = 3;
  TimedRun best;
  for (int i = 0; i < RUNS; ++i) {
    TimedRun run = start();
    if (!run.ok) return run;
    // best.ok is still false on the first pass, so the first run is taken whatever its time.
    if (!best.ok || run.seconds < best.seconds) {
      double peak = std::max(best.peak_mib, run.peak_mib);
      best = run;
      best.peak_mib = peak;
    }
  }
  return best;
}

bool gnuplot_installed() { return std::system("command -v gnuplot > /dev/null 2>&1") == 0; }

bool start_renderer_bench(int argc, char** argv, const std::string& name, RendererBench& bench) {
  const std::filesystem::path build = argc > 1 ? argv[1] : "build";
  bench.keep = argc > 2 && std::string(argv[2]) == "--keep";
  // Made absolute because run_program changes directory before the exec, where a relative build
  // path would no longer lead to the renderer.
  bench.renderer = std::filesystem::absolute(build / "home" / "MVIMAGE.PGM");
  if (!std::filesystem::exists(bench.renderer)) {
    std::printf("No renderer at %s\n", bench.renderer.c_str());
    return false;
  }
  bench.scratch = std::filesystem::temp_directory_path() /
                  ("meridova-" + name + "-bench-" + std::to_string(getpid()));
  bench.with_gnuplot = gnuplot_installed();
  return true;
}

void print_bench_header(const RendererBench& bench, int width, const char* title) {
  std::printf("%-*s %10s %10s %12s %8s\n", width, title, "MVIMAGE s", "peak MiB",
              bench.with_gnuplot ? "gnuplot s" : "", bench.with_gnuplot ? "ratio" : "");
}

void finish_renderer_bench(const RendererBench& bench) {
  if (bench.keep) {
    std::printf("Kept %s\n", bench.scratch.c_str());
  } else {
    // With an error code the removal does not throw, so a failed clean-up leaves the benchmark's
    // result alone.
    std::error_code error;
    std::filesystem::remove_all(bench.scratch, error);
  }
}

bool prepare_render_folder(const std::filesystem::path& directory, const DisplayFile& display) {
  RenderRequest request;
  request.view = {0, 0, 639, 439};
  request.message = {0, 450, 639, 479};
  request.display_work_file = "MV_WORK0";
  request.plot_file = ".";
  request.output_name = "NONE";
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  // This call sets the error code anew, but a folder that could not be created makes the copy fail
  // too, so the one check below covers both.
  std::filesystem::copy_file("/bin/true", directory / "GRAPH.PGM",
                             std::filesystem::copy_options::overwrite_existing, error);
  return !error &&
         write_text(directory / "MVTEMP.000", format_render_request(request).value_or("")) &&
         write_text(directory / "MVVIDEO.INI", "18 1.37E+00 0\n") &&
         write_text(directory / "MV_WORK0", write_display(display));
}
