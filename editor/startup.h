// The editor's start and end. Every start of GRAPH.PGM, the first and each return from the
// renderer or an outside program, runs the same order: ctrl-break handler, home directory,
// video settings, command line, product settings, status font; then one of four paths (back
// from the renderer, from a processing program, from the spreadsheet, or a fresh start), the
// main menu, and the exit that leaves no work file behind.
#pragma once

#include <string>
#include <vector>

#include "editor/document/editor.h"

// The words of the command line from argv[1] on: video switches, "/white", "/full", the resume
// words and "successful" and "altered", compared without regard to case; the first other word
// that is a valid DOS file name becomes the display's name (upper-cased, ".DCF" added when it
// has no dot). Nothing is loaded from it.
void parse_command_line(Editor& editor, const std::vector<std::string>& arguments);

// The whole program; its exit code.
int editor_main(Editor& editor, const std::vector<std::string>& arguments);

// Brings the screen into the editor's state. With set_mode the video mode is set (the best
// mode in its place when it cannot be, and the video settings rewritten) and the frame drawn;
// without, what the screen shows stays. False when no graphics mode can be set.
bool init_graphics_screen(Editor& editor, bool set_mode);

// Writes MVVIDEO.INI with the mode in force; when it cannot be written, "Cannot open" and its
// path stand on the message line, and false.
bool save_video_settings(Editor& editor);

// The palette of the 16-colour modes; other modes keep the mode's own.
void set_16_colour_palette(int mode);

// Deletes MV_WORK0 to MV_WORK5 and MVTEMP.000 where they exist.
void delete_work_files();
// Deletes the work files, goes back to text mode and ends the program with code 0.
[[noreturn]] void editor_exit(Editor& editor);
