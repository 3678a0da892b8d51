// The editor's tests: GRAPH.PGM run on the test driver's PC, as a user would, and displays of
// our own to give it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/display/display_io.h"
#include "tests/driver/pc.h"

inline constexpr int ALL_MODES[] = {6, 8, 15, 16, 18};  // CGA, Hercules, mono EGA, EGA, VGA

// The switch that starts the editor in a mode.
std::string mode_switch(int mode);

// A text in a box, a frame, an arrow and an x-y graph with a legend, placed about the page.
DisplayFile sample_display();
// An object alone, placed at a page point.
DisplayObject sample_text(double x, double y, const std::string& line);
DisplayObject sample_frame(double x, double y);
DisplayObject sample_arrow(double x, double y);
DisplayObject sample_graph(double x, double y, int graph_type);

// Starts GRAPH.PGM and waits until its main menu is idle.
Pc& start_editor(Pc& pc, const std::vector<std::string>& arguments = {});

// What the editor would leave for a hand-over: the display in MV_WORK0 and an MV_WORK3 with
// these values; then GRAPH.PGM started with the resume word, as the renderer starts it.
struct ResumeState {
  int edit_count = 0;
  int current_object = -1;
  int video_mode = 18;
  int full_screen = 0;
  std::string display_file = "...";
};
void leave_hand_over(Pc& pc, const DisplayFile& display, const ResumeState& state);
Pc& resume_editor(Pc& pc, const DisplayFile& display, const ResumeState& state = {});

// The display of the current work file (the newer of MV_WORK0 and MV_WORK1).
DisplayFile work_display(const Pc& pc);
bool has_work_files(const Pc& pc);

// The bytes of the objects of a display, without its header (the date changes with a load).
std::string object_bytes(const DisplayFile& display);

// Saves a screenshot to look at: build/screenshots/editor/<name>.png.
void save_screenshot(const Pc& pc, const std::string& name);
