// A scratch PC made ready for MVIMAGE.PGM as the editor would start it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/files/render_request.h"
#include "tests/driver/pc.h"

// `files`, then the request as MVTEMP.000, the video settings of `mode` as MVVIDEO.INI and, when
// there is one, the work file under the request's name for it.
std::vector<PcFile> renderer_files(std::vector<PcFile> files, const RenderRequest& request,
                                   std::optional<std::string> work_file, int mode);

// Puts the stand-in editor into the PC's directory as GRAPH.PGM, for the renderer to hand back to.
void put_graph_stand_in(const Pc& pc, const std::string& stand_in);
