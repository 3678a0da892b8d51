// surface-picture: draws a display file with the real renderer on a PC without a window and
// saves the screen, for looking at 3-D graphs by hand:
//
//   surface-picture DISPLAY OUT.PNG [DATA-FILE...]
//
// The data files are copied in under their own names; the display is drawn in mode 18.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/display/display_io.h"
#include "tests/plots/plot_records.h"

namespace {

std::string read_host_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("Usage: surface-picture DISPLAY OUT.PNG [DATA-FILE...]\n", stderr);
    return 2;
  }
  DisplayReadResult read = read_display(read_host_file(argv[1]));
  if (read.status != DISPLAY_READ_OK) std::fprintf(stderr, "display read with damage\n");
  std::vector<PcFile> files;
  for (int i = 3; i < argc; ++i) {
    files.push_back({std::filesystem::path(argv[i]).filename().string(), read_host_file(argv[i])});
  }
  PlotRun run(read.display, files);
  bool drawn = run.render();
  std::printf("%s\n", run.pc.screen_text().c_str());
  std::map<int, int> opcodes;
  for (const PlotRecord& r : run.records) ++opcodes[r.opcode];
  for (auto [opcode, count] : opcodes) std::printf("plot opcode %d: %d records\n", opcode, count);
  bool saved = run.pc.save_png(argv[2]);
  if (std::getenv("SURFACE_PICTURE_OUTPUT") != nullptr) std::fputs(run.pc.output().c_str(), stderr);
  return drawn && saved ? 0 : 1;
}
