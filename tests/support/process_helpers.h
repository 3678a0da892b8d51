// Running programs by hand: in a directory of their own, with
// a chosen environment, their output read through a pipe.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct Child {
  pid_t pid = -1;
  int output_fd = -1;  // standard output and error together
  std::string output;  // what has been read so far
  bool ended = false;
  int status = 0;
};

struct ChildSetup {
  std::string directory;
  std::vector<std::string> argv;  // argv[0] is the program's host path
  std::vector<std::pair<std::string, std::string>> set;
  std::vector<std::string> unset;
};

Child start_child(const ChildSetup& setup);
// Reads output until it holds the text; false after the timeout (seconds) or at its end.
bool read_until(Child& child, std::string_view text, double timeout);
// Waits for the end; the exit code, or -1 (killed first) after the timeout.
int wait_child(Child& child, double timeout);
void kill_child(Child& child);

// Polls a condition until it holds; false after the timeout.
bool wait_until(const std::function<bool()>& condition, double timeout);

bool process_running(pid_t pid);
bool shared_memory_exists(const std::string& name);

// Makes a directory the programs' own, as a user's copy of the build's home folder: the
// programs, fonts and pictures linked, the settings copied so that they may be written.
void link_home_into(const std::string& directory);

// A fresh directory under the test scratch folder, removed by the caller.
std::string make_test_directory(const std::string& name = "");
std::string read_text_file(const std::string& path);
