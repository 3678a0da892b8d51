// meridova-script: runs the programs on a PC without a window, step by step from a script, to
// make screenshots and to try things by hand.
//
//   meridova-script SCRIPT        (or - for standard input)
//
// One step a line; blank lines and lines from # on are passed over:
//   dir NAME                  the working directory's name (before the first file or start)
//   file NAME HOST-PATH       copies a host file into the working directory
//   start PROGRAM [ARGS...]   starts a program of the home folder and waits until it is idle
//   key NAME...               keys by name: ENTER, ESC, F1, ALT+I, CTRL+Z, UP, or a character
//   keys TEXT                 each character a key, waiting after each
//   type TEXT                 the rest of the line typed in one go
//   move X Y | click X Y [right] | drag X1 Y1 X2 Y2
//   break                     ctrl-break
//   wait                      waits until the program is idle or has ended
//   png PATH                  saves the screen
//   text                      prints the text on the screen
//   files                     prints the names in the working directory
//   expect TEXT               fails unless the screen shows the rest of the line
//   exit                      waits for the program to end and prints its exit code, or the
//                             signal that ended it
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/driver/pc.h"

namespace {

struct Script {
  PcOptions options;
  std::vector<PcFile> files;
  std::unique_ptr<Pc> pc;
  int line_number = 0;
};

Pc& the_pc(Script& script) {
  if (!script.pc) script.pc = std::make_unique<Pc>(script.files, script.options);
  return *script.pc;
}

std::string rest_of_line(std::istringstream& words) {
  std::string rest;
  std::getline(words, rest);
  size_t first = rest.find_first_not_of(' ');
  return first == std::string::npos ? std::string{} : rest.substr(first);
}

bool fail(const Script& script, const std::string& message) {
  std::fprintf(stderr, "line %d: %s\n", script.line_number, message.c_str());
  return false;
}

bool read_host_file(const std::string& path, std::string& contents) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream buffer;
  buffer << file.rdbuf();
  contents = buffer.str();
  return true;
}

bool run_step(Script& script, const std::string& line) {
  std::istringstream words(line);
  std::string step;
  if (!(words >> step) || step[0] == '#') return true;
  if (step == "dir" || step == "file") {
    if (script.pc) return fail(script, step + " must come before the first start");
    if (step == "dir") {
      script.options.directory_name = rest_of_line(words);
      return true;
    }
    std::string name, host;
    words >> name >> host;
    PcFile file{name, {}};
    if (name.empty() || !read_host_file(host, file.contents)) {
      return fail(script, "cannot read " + host);
    }
    script.files.push_back(file);
    return true;
  }
  Pc& pc = the_pc(script);
  if (step == "start") {
    std::string program, argument;
    words >> program;
    std::vector<std::string> arguments;
    while (words >> argument) arguments.push_back(argument);
    pc.start(program, arguments);
  } else if (step == "key") {
    std::string name;
    while (words >> name) {
      auto key = key_named(name);
      if (!key) return fail(script, "no key is called " + name);
      pc.key(*key);
    }
  } else if (step == "keys") {
    pc.keys(rest_of_line(words));
  } else if (step == "type") {
    pc.type(rest_of_line(words));
  } else if (step == "move" || step == "click") {
    int x = 0, y = 0;
    std::string button;
    if (!(words >> x >> y)) return fail(script, step + " needs X and Y");
    words >> button;
    if (step == "move")
      pc.move(x, y);
    else
      pc.click(x, y, button == "right" ? RIGHT_BUTTON : LEFT_BUTTON);
  } else if (step == "drag") {
    ScreenPoint from{}, to{};
    if (!(words >> from.x >> from.y >> to.x >> to.y)) return fail(script, "drag needs 4 numbers");
    pc.drag(from, to);
  } else if (step == "break") {
    pc.request_break();
  } else if (step == "files") {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(pc.directory()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) std::printf("%s\n", name.c_str());
  } else if (step == "wait") {
    if (!pc.wait_idle()) return fail(script, "the program did not become idle");
  } else if (step == "png") {
    std::string path = rest_of_line(words);
    if (!pc.save_png(path)) return fail(script, "cannot write " + path);
    std::printf("%s\n", path.c_str());
  } else if (step == "text") {
    std::printf("%s", pc.screen_text().c_str());
  } else if (step == "expect") {
    std::string text = rest_of_line(words);
    if (!pc.shows(text)) return fail(script, "the screen does not show \"" + text + "\"");
  } else if (step == "exit") {
    const int code = pc.exit_code();
    if (const int signal_number = pc.end_signal(); signal_number != 0) {
      std::printf("ended by signal %d (%s)\n", signal_number, strsignal(signal_number));
    } else {
      std::printf("exit code %d\n", code);
    }
  } else {
    return fail(script, "no step is called " + step);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: meridova-script SCRIPT (or - for standard input)\n");
    return 2;
  }
  std::ifstream file;
  std::istream* input = &std::cin;
  if (std::string(argv[1]) != "-") {
    file.open(argv[1]);
    if (!file) {
      std::fprintf(stderr, "cannot open %s\n", argv[1]);
      return 2;
    }
    input = &file;
  }
  Script script;
  std::string line;
  while (std::getline(*input, line)) {
    ++script.line_number;
    if (!run_step(script, line)) {
      if (script.pc) std::fprintf(stderr, "%s", script.pc->output().c_str());
      return 1;
    }
  }
  return 0;
}
