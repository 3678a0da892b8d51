#include "bench/support/timed_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

TimedRun run_program(const std::filesystem::path& directory, const std::vector<std::string>& argv) {
  std::fflush(stdout);  // the child must not print the parent's buffered lines again
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(127);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    FILE* null_out = std::freopen("/dev/null", "w", stdout);
    (void)null_out;
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return {};
  auto end = std::chrono::steady_clock::now();
  return {.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0,
          .seconds = std::chrono::duration<double>(end - start).count(),
          .peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0};
}

bool write_text(const std::filesystem::path& path, const std::string& text) {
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
    if (!best.ok || run.seconds < best.seconds) {
      double peak = std::max(best.peak_mib, run.peak_mib);
      best = run;
      best.peak_mib = peak;
    }
  }
  return best;
}

bool gnuplot_installed() { return std::system("command -v gnuplot > /dev/null 2>&1") == 0; }
