// A scratch directory of the test's own, made current, and its name as the programs see it.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct ScratchDirectory {
  std::filesystem::path host;
  std::filesystem::path previous = std::filesystem::current_path();

  ScratchDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "meridova-files-XXXXXX").string();
    host = mkdtemp(pattern.data());
    std::filesystem::current_path(host);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(host, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The DOS name of a host path below the scratch directory: through the host's root drive, so
  // that it holds wherever the test started.
  std::string dos(const std::filesystem::path& relative = {}) const {
    std::string name = "Z:";
    for (char c : (relative.empty() ? host : host / relative).string()) {
      name.push_back(c == '/' ? '\\' : c);
    }
    return name;
  }

  void write(const std::filesystem::path& relative, const std::string& bytes) const {
    std::filesystem::create_directories((host / relative).parent_path());
    std::ofstream(host / relative, std::ios::binary) << bytes;
  }

  std::string read(const std::filesystem::path& relative) const {
    std::ifstream in(host / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

// While it lives, no file can grow past a few bytes, so writes fail as on a full disk.
struct FullDisk {
  rlimit saved{};
  explicit FullDisk(rlim_t bytes = 4) {
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the test
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &tight);
  }
  ~FullDisk() { setrlimit(RLIMIT_FSIZE, &saved); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
};
