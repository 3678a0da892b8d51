// A small program on the editor's File, Options and Slides commands for the tests: it starts
// the editor's screen in a mode with an empty display (or the display file named), runs one
// command, prints what the editor then holds and waits for q.
//
//   files_demo <mode> <scene> [display file]
//
// Scenes: file, options, slides, library, print, pick (the directory list of *.DAT), viewer (the
// pick list without choosing) and sketch (the screen marked as holding a sketch, then Options).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/home_directory.h"
#include "core/files/video_settings.h"
#include "editor/commands/file_menu.h"
#include "editor/commands/options.h"
#include "editor/commands/slides.h"
#include "editor/document/document.h"
#include "editor/document/product_settings.h"
#include "editor/startup.h"
#include "editor/ui/buttons.h"
#include "editor/ui/frame.h"
#include "editor/ui/input.h"
#include "editor/ui/message.h"
#include "editor/ui/pick_list.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"

namespace {

void print_state(const Editor& editor) {
  std::printf("display [%s]\n", editor.doc.display_file.c_str());
  std::printf("edit_count %d\n", editor.doc.edit_count);
  std::printf("objects %d\n", editor.doc.object_count);
  std::printf("data_directory [%s]\n", editor.settings.data_directory.c_str());
  std::printf("current_directory [%s]\n", dos_current_directory().c_str());
  std::printf("video_mode %d\n", editor.video_mode);
  std::printf("settings %d %d %d %d %d %d %d\n", editor.settings.auto_redraw,
              editor.settings.create_backup, editor.settings.long_menus,
              editor.settings.screen_font, editor.settings.print_font, editor.settings.snap_grid,
              editor.settings.snap_grid_pixels);
  std::printf("plot [%d %s]\n", editor.handover.plot_output ? 1 : 0,
              editor.handover.plot_file.c_str());
  std::fflush(stdout);
}

// Something to capture: a row of coloured boxes and a diagonal across the view.
void draw_test_pattern(const EditorUi& ui) {
  const PixelRect& view = ui.layout.view;
  const int width = view.x2 - view.x1;
  const int height = view.y2 - view.y1;
  for (int i = 0; i < 15; ++i) {
    set_colour(1 + i);
    draw_rectangle(SHAPE_FILL, view.x1 + 4 + i * width / 16, view.y1 + height / 4,
                   view.x1 + (i + 1) * width / 16, view.y1 + height / 2 + i);
  }
  set_colour(15);
  move_to(view.x1, view.y1);
  line_to(view.x2, view.y2);
}

void wait_for_quit(Editor& editor) {
  for (;;) {
    const int event = editor_wait_key_or_click(editor.ui);
    if (event == 'q') return;
    std::printf("event %d\n", event);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: files_demo <mode> <scene> [display file]\n");
    return 2;
  }
  // The BIOS fonts live in the build's home folder, not beside this program.
  setenv("MERIDOVA_FONT_DIR", FILES_HOME_FOLDER, 0);
  static Editor editor;
  EditorUi& ui = editor.ui;
  ui.home_directory = find_home_directory();
  editor.video = read_video_settings(ui.home_directory);
  editor.video_mode = std::atoi(argv[1]);
  editor.video.video_mode = editor.video_mode;
  ui.mouse_enabled = true;
  read_product_settings(editor);
  if (const auto error = register_editor_status_font(ui)) {
    std::printf("%s\n", error->c_str());
    return 1;
  }
  install_directory_picker(ui);
  create_empty_display(editor);
  if (!init_graphics_screen(editor, true)) return 1;
  editor_init_mouse(ui);
  button_redraw_tools(ui);
  if (argc > 3 && !load_display_file(editor, argv[3])) std::printf("load failed\n");

  const std::string scene = argv[2];
  if (scene == "file") {
    file_command(editor);
  } else if (scene == "options") {
    options_command(editor);
  } else if (scene == "sketch") {
    editor.view.sketch_pending = true;
    options_command(editor);
  } else if (scene == "slides") {
    draw_test_pattern(ui);
    slides_command(editor);
  } else if (scene == "library") {
    library_command(editor);
  } else if (scene == "print") {
    print_command(editor);
  } else if (scene == "pick") {
    std::string name;
    const int key = pick_from_directory(ui, name, editor.settings.data_directory, "DAT");
    std::printf("pick %d [%s]\n", key, name.c_str());
  } else if (scene == "viewer") {
    std::vector<std::string> texts;
    texts.reserve(120);
    for (int i = 0; i < 120; ++i) texts.push_back("ITEM" + std::to_string(i));
    int index = -1;
    const int key = pick_list(ui, "VIEWER", texts, 4, false, index);
    std::printf("viewer %d\n", key);
  }
  std::printf("scene done\n");
  print_state(editor);
  wait_for_quit(editor);
  return 0;
}
