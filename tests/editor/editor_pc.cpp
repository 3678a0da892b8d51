/*
 * Builds the sample objects and displays of the editor's tests, hands them to the program through
 * its work files and reads back what it left there. The sample functions fill one object of a kind
 * each, and sample_display joins four of them. resume_editor writes the display and the state
 * before it starts the program, which then continues from them; work_display afterwards finds the
 * newer of the two work files.
 */
#include "tests/editor/editor_pc.h"

#include <sys/stat.h>
#include <filesystem>

#include "core/files/binary_io.h"
#include "core/text/text_grid.h"

namespace {

// Characters beyond the grid's width are dropped. The cast through uint8_t keeps codes from 128 up
// positive in the 16-bit cell.
PackedText packed_line(const std::string& line) {
  TextGrid grid = cleared_text_grid();
  for (size_t i = 0; i < line.size() && i < TEXT_GRID_COLUMNS; ++i) {
    grid.cells[0][i] = {static_cast<int16_t>(static_cast<uint8_t>(line[i])), 15};
  }
  return encode_text_grid(grid);
}

PlacementBlock placed(double x, double y, double size = DEFAULT_OBJECT_SIZE) {
  PlacementBlock placement;
  placement.origin_x = x;
  placement.origin_y = y;
  placement.size_x = placement.size_y = placement.size_z = size;
  return placement;
}

// A missing file gives -1 and so counts as older than one that exists.
long modified_nanoseconds(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return -1;
  return info.st_mtim.tv_sec * 1000000000L + info.st_mtim.tv_nsec;
}

}  // namespace

std::string mode_switch(int mode) {
  switch (mode) {
    case 6:
      return "/cga";
    case 8:
      return "/herc";
    case 15:
      return "/mega";
    case 16:
      return "/ega";
    default:
      return "/vga";
  }
}

DisplayObject sample_text(double x, double y, const std::string& line) {
  DisplayObject object;
  object.kind = OBJECT_TEXT;
  object.placement = placed(x, y);
  object.text.text_box = make_box_style(BORDER_SINGLE, 0);
  object.text.text_border = encode_width_colour(0.002, 14);
  object.text.text = packed_line(line);
  return object;
}

DisplayObject sample_frame(double x, double y) {
  DisplayObject object;
  object.kind = OBJECT_FRAME;
  object.placement = placed(x, y);
  object.frame.frame_colour = 10;
  object.frame.corner_1_x = -0.2;
  object.frame.corner_1_y = -0.1;
  object.frame.corner_2_x = 0.2;
  object.frame.corner_2_y = 0.1;
  return object;
}

DisplayObject sample_arrow(double x, double y) {
  DisplayObject object;
  object.kind = OBJECT_ARROW;
  object.placement = placed(x, y);
  object.arrow.arrow_colour = 12;
  object.arrow.head_x = -0.15;
  object.arrow.tail_x = 0.15;
  return object;
}

// The data file is one these helpers do not make; a test that needs data puts its own name in
// data_spec.
DisplayObject sample_graph(double x, double y, int graph_type) {
  DisplayObject object;
  object.kind = OBJECT_GRAPH;
  object.placement = placed(x, y, 9000);
  object.graph.header.graph_type = static_cast<int16_t>(graph_type);
  object.graph.legend_placement = placed(x + 6000, y - 3000);
  CurveRecord curve;
  curve.data_spec = "NOSUCH.DAT";
  curve.legend_text = "Measured";
  object.graph.curves.push_back(curve);
  return object;
}

// Tests count on this order: text 0, frame 1, arrow 2, graph 3.
DisplayFile sample_display() {
  DisplayFile display;
  display.header.date_text = "Tue Dec 29, 2026";
  display.objects = {sample_text(7000, 3000, "Sample{U2}"), sample_frame(22000, 4000),
                     sample_arrow(22000, 12000), sample_graph(9000, 12000, GRAPH_XY)};
  return display;
}

Pc& start_editor(Pc& pc, const std::vector<std::string>& arguments) {
  return pc.start("GRAPH.PGM", arguments);
}

// The state is written in the editor's own six-line form, with no zoom. The 0 after the file name
// is the work file's index and has to match MV_WORK0, where the display goes.
void leave_hand_over(Pc& pc, const DisplayFile& display, const ResumeState& state) {
  pc.write_file("MV_WORK0", write_display(display));
  char text[512];
  std::snprintf(text, sizeof text,
                "1.000000E+00 1.000000E+00 0.000000E+00 0.000000E+00\r\n"
                "%s 0 ... %d\r\n%d 0 0 0\r\n0 0 0\r\n%d 1 0 1\r\n%d 0 0 0 0\r\n",
                state.display_file.c_str(), state.edit_count, state.current_object,
                state.video_mode, state.full_screen);
  pc.write_file("MV_WORK3", text);
}

Pc& resume_editor(Pc& pc, const DisplayFile& display, const ResumeState& state) {
  leave_hand_over(pc, display, state);
  return pc.start("GRAPH.PGM", {"CONTINUE_GRAPH"});
}

// The editor writes its two work files in turn, so the one changed last is current. On equal
// times, or with both missing, MV_WORK0 is read; if that fails the display is empty.
DisplayFile work_display(const Pc& pc) {
  const bool second =
      modified_nanoseconds(pc.path_of("MV_WORK1")) > modified_nanoseconds(pc.path_of("MV_WORK0"));
  const auto bytes = pc.read_file(second ? "MV_WORK1" : "MV_WORK0");
  if (!bytes) return {};
  return read_display(*bytes).display;
}

bool has_work_files(const Pc& pc) {
  for (const char* name : {"MV_WORK0", "MV_WORK1", "MV_WORK2", "MV_WORK3", "MV_WORK4", "MV_WORK5",
                           "MVTEMP.000", "MVWKFORM.TMP"}) {
    if (pc.read_file(name)) return true;
  }
  return false;
}

// Header and backdrop are left out, so displays with different dates or versions still compare
// equal when their objects do.
std::string object_bytes(const DisplayFile& display) {
  std::string bytes;
  for (const DisplayObject& object : display.objects) write_display_object(bytes, object);
  return bytes;
}

void save_screenshot(const Pc& pc, const std::string& name) {
  std::filesystem::create_directories(EDITOR_SCREENSHOTS);
  EXPECT_TRUE(pc.save_png(std::string(EDITOR_SCREENSHOTS) + "/" + name + ".png"));
}
