/*
 * Lays out the files the renderer starts from and swaps in a substitute for the program it returns
 * to.
 */
#include "tests/support/renderer_run.h"

#include <filesystem>

namespace fs = std::filesystem;

std::vector<PcFile> renderer_files(std::vector<PcFile> files, const RenderRequest& request,
                                   std::optional<std::string> work_file, int mode) {
  // A request that cannot be formatted becomes an empty file.
  files.push_back({"MVTEMP.000", format_render_request(request).value_or("")});
  files.push_back({"MVVIDEO.INI", std::to_string(mode) + " 1.37E+00 0\n"});
  if (work_file) files.push_back({request.display_work_file, *work_file});
  return files;
}

void put_graph_stand_in(const Pc& pc, const std::string& stand_in) {
  // Without the overwrite option, a GRAPH.PGM already there would make the copy throw.
  fs::copy_file(stand_in, pc.path_of("GRAPH.PGM"), fs::copy_options::overwrite_existing);
}
