// A small program on the editor's toolkit for the tests: it sets a video mode, draws the frame
// and runs one menu, form, message box or window scene, then prints what the user chose.
//
//   ui_demo <mode> <scene> [arguments]
//
// Between steps it waits for a key, so that a test can look at the screen while it is idle.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files/home_directory.h"
#include "editor/ui/buttons.h"
#include "editor/ui/cells.h"
#include "editor/ui/form.h"
#include "editor/ui/frame.h"
#include "editor/ui/input.h"
#include "editor/ui/line_edit.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/ui/pick_list.h"
#include "editor/ui/popup.h"
#include "platform/ctrl_break.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace {

constexpr MenuItem MAIN_ITEMS[] = {
    {"Add", "Add new object to screen (e.g., graph, arrow, text, etc.)"},
    {"Change", "Change the format or appearance of an object"},
    {"Data", "Process or analyze on-screen data"},
    {"Erase", "Erase an object"},
    {"File", "Load, save, erase files or change default directory"},
    {"Library", "Save graph as a new library type"},
    {"Options", "Change or reset screen, font, and backup options"},
    {"Print", "Print or export graphics"},
    {"Quit", "Exit to DOS"},
    {"Redraw", "Redraw display"},
    {"Slides", "Save or recall screen-capture slides or view reel"},
    {"Worksheet", "Access spreadsheet to edit, import, or export data"},
    {"Zoom", "Zoom in, out, or pan on screen region"},
};

// Two items share the letter B, so B moves between them.
constexpr MenuItem OBJECT_ITEMS[] = {
    {"Arrow", "Add an arrow"},
    {"Backdrop", "Add a backdrop"},
    {"Border", "Add a border"},
    {"Text", "Add a text"},
};

constexpr uint32_t PALETTE[16] = {
    0x000000, 0x2F0000, 0x002F00, 0x2F2F00, 0x00002F, 0x2F002F, 0x002F2F, 0x2F2F2F,
    0x1F1F1F, 0x3F0000, 0x003F00, 0x3F3F00, 0x00003F, 0x3F003F, 0x003F3F, 0x3F3F3F,
};

EditorUi* break_ui = nullptr;

// Ctrl-break asks, as the editor does, with a box over whatever stands.
void ask_on_break() {
  const int answer = message_box(*break_ui, "", "Terminate MERIDOVA?", {"Yes", "No"});
  std::printf("break answer %d\n", answer);
  std::fflush(stdout);
}

void print_result(const char* what, int value) {
  std::printf("%s %d\n", what, value);
  std::fflush(stdout);
}

void print_text(const char* what, const std::string& text) {
  std::printf("%s [%s]\n", what, text.c_str());
  std::fflush(stdout);
}

// Waits until the user presses q; every other key or click is reported.
void wait_for_quit(EditorUi& ui) {
  for (;;) {
    const int event = editor_wait_key_or_click(ui);
    if (event == 'q') return;
    print_result("event", event);
  }
}

int scene_menu(EditorUi& ui, std::span<const MenuItem> items, bool tools) {
  button_enable_tools(ui, tools);
  const int choice = run_menu(ui, items, tools ? "" : "ADD");
  button_enable_tools(ui, false);
  print_result("choice", choice);
  return choice;
}

void scene_form(EditorUi& ui) {
  int arrow_type = 0;
  int colour = 3;
  int count = 12;
  double size = 0.123456789;
  std::string name = "FOO.DAT";
  std::string slices = "1,3";
  std::string legend = "Sine";
  FieldTable table{
      choice_field("Arrow type:  ", {"Straight", "Pointed"}, arrow_type),
      colour_field("Arrow color: ", {.width = 4, .capacity = 8}, colour),
      integer_field("Count:       ", {.width = 4, .capacity = 6}, count),
      real_field("Size, pts:   ", {.width = 8, .capacity = 12}, size),
      integer_list_field("Slices:      ", {.width = 12, .capacity = 39}, slices),
      file_field("Data file:   ", {.width = 16, .capacity = 80}, name),
      text_field("Legend:      ", {.width = 16, .capacity = 40}, legend),
      label_field("(3=nom)"),
  };
  // A row of sixteen colour swatches, one cell each from column 32 of the last row, for the
  // colour field's mouse test.
  auto swatches = [](EditorUi& ui, FieldTable& fields, int) {
    for (int j = 0; j < 16; ++j) {
      PixelRect swatch = cells_to_pixels(ui.layout, 32 + j, 15, 32 + j, 15);
      swatch.y1 += 2;
      swatch.y2 -= 2;
      fill_pixel_rect(swatch, j);
      fields.palettes.colours.push_back(swatch);
    }
  };
  const int key = run_form(ui, table,
                           {.title = "DEMO OPTIONS",
                            .left = 14,
                            .top = 5,
                            .extra_width = 4,
                            .bottom = 16,
                            .decorate = swatches});
  print_result("key", key);
  print_result("arrow_type", arrow_type);
  print_result("colour", colour);
  print_result("count", count);
  std::printf("size %.17g\n", size);
  print_text("slices", slices);
  print_text("name", name);
  print_text("legend", legend);
}

void print_push_buttons(const EditorUi& ui) {
  std::string ids = "buttons";
  for (const ButtonRecord& button : ui.buttons) {
    if (button.kind == BUTTON_PUSH) ids += " " + std::to_string(button.id);
  }
  std::printf("%s\n", ids.c_str());
  std::fflush(stdout);
}

// Four windows one inside the other, the innermost a message box.
void scene_nest(EditorUi& ui) {
  wait_for_quit(ui);
  {
    Popup outer{ui, {6, 3, 66, 21}, "OUTER"};
    Popup middle{ui, {10, 5, 62, 19}, "MIDDLE"};
    Popup inner{ui, {14, 7, 58, 17}, "INNER"};
    print_result("depth", popup_depth(ui));
    print_push_buttons(ui);
    print_result("answer", message_box(ui, "", "Save edits?", {"Yes", "No", "Cancel"}));
  }
  print_result("depth", popup_depth(ui));
  wait_for_quit(ui);
}

// The file-name prompt with the real directory picker behind F3.
void scene_directory(EditorUi& ui) {
  install_directory_picker(ui);
  std::string name;
  const int key = prompt_filename(ui, "LOAD DATA", name, "DAT", false);
  print_result("key", key);
  print_text("name", name);
}

// Greek letters in the BIOS text, which mode 6 draws from its own patterns.
void scene_glyphs(EditorUi& ui) {
  set_text_background(ui, 0);
  editor_write_bios_string(ui, 20, 10, "\xE3\xE4\xEB x\xF8y", 14);
  editor_write_bios_string(ui, 20, 12, "\xE3\xE4", 135);
  set_text_background(ui, 7);  // an edit box: dark glyphs on the lit box
  editor_write_bios_string(ui, 20, 14, "\xE3", 135);
  wait_for_quit(ui);
}

// A window with OK and Esc over a running operation that polls, as the data cursor does.
void scene_poll(EditorUi& ui) {
  Popup popup{ui, {20, 6, 60, 12}, "POLLING"};
  for (;;) {
    int x = 0;
    int y = 0;
    const int event = editor_poll_key_or_click(ui, x, y);
    if (event != EV_NONE) {
      print_result("poll", event);
      break;
    }
    wait_for_input(-1);
  }
  popup.close();
  print_result("wait", editor_wait_key_or_click(ui));
}

// A long operation that queues the mouse buttons it sees held, until a key comes.
void scene_queue(EditorUi& ui) {
  while (!key_waiting()) {
    editor_queue_mouse_buttons(ui);
    wait_for_input(-1);
  }
  std::string queued = "queue";
  for (int i = 0; i < ui.console.keys.count; ++i) {
    queued += " " + std::to_string(ui.console.keys.events[i]);
  }
  std::printf("%s\n", queued.c_str());
  std::fflush(stdout);
  ui.console.keys.count = 0;
}

// The entry window of the data-file table with its four entry keys, two of them pictures.
void scene_entry_keys(EditorUi& ui) {
  Popup popup{ui, {16, 2, 74, 22}, ""};
  const int cw = ui.layout.cw;
  const int ch = ui.layout.ch;
  struct EntryKey {
    int id;
    int column;
    bool picture;
    const char* text;
  };
  constexpr EntryKey KEYS[] = {
      {EV_F7, 18, true, "reverse"},
      {EV_ALT_I, 27, false, "Ins"},
      {EV_ALT_D, 36, false, "Del"},
      {EV_F8, 45, true, "forward"},
  };
  for (const EntryKey& key : KEYS) {
    button_add(ui, {key.column * cw, 20 * ch - ch / 2, 9 * cw, 2 * ch}, STYLE_PLAIN, key.id,
               key.picture, key.text);
    button_draw(ui, key.id, false);
  }
  set_text_background(ui, ui.colours.popup_background);
  editor_write_bios_string(ui, 18, 18, "  (F7)    (Alt+I)  (Alt+D)   (F8)",
                           ui.colours.popup_title_attribute);
  wait_for_quit(ui);
}

// More windows than the screen saves keep: the eleventh is drawn without a save.
void scene_deep(EditorUi& ui) {
  wait_for_quit(ui);
  for (int i = 0; i < 11; ++i) popup_open(ui, {10, 5, 50, 15}, "DEEP", POPUP_NO_BUTTONS);
  print_result("depth", popup_depth(ui));
  wait_for_quit(ui);
  popup_close(ui);
  wait_for_quit(ui);
  popup_close_all(ui);
  print_result("depth", popup_depth(ui));
  wait_for_quit(ui);
}

// The axis forms' cascade: one saved region, then windows drawn over it one after the other
// with saving off, closed together.
void scene_cascade(EditorUi& ui) {
  wait_for_quit(ui);
  popup_push_region(ui, {8, 3, 70, 22});
  ui.screen_saving = false;
  popup_open(ui, {8, 3, 70, 22}, "AXIS LABELS", POPUP_WITH_BUTTONS);
  wait_for_quit(ui);
  popup_open(ui, {12, 5, 66, 20}, "AXIS LIMITS", POPUP_WITH_BUTTONS);
  print_push_buttons(ui);
  popup_close(ui);  // with saving off this closes nothing
  print_result("depth", popup_depth(ui));
  wait_for_quit(ui);
  ui.screen_saving = true;
  popup_close(ui);
  print_result("depth", popup_depth(ui));
  print_push_buttons(ui);
  wait_for_quit(ui);
}

// Opens a work file that may be missing, asking Retry or Abort.
void scene_retry(EditorUi& ui) {
  const DosFile file = open_file_with_retry(ui, "MV_WORK3", "rb", true);
  print_result("opened", file != nullptr);
}

void scene_edit(EditorUi& ui, const std::string& start, int capacity) {
  Popup popup{ui, {20, 12, 65, 16}, "EDIT"};
  set_colour(ui.colours.highlight);
  draw_cell_box(ui, 32, 15, 41, 15);
  std::string text = start;
  const int key = edit_line(ui, {15, 32, 41}, text, capacity, 0, true);
  print_result("key", key);
  print_text("text", text);
}

void scene_prompt(EditorUi& ui, bool must_exist) {
  std::string name;
  const int key = prompt_filename(ui, "LOAD DISPLAY", name, "DCF", must_exist);
  print_result("key", key);
  print_text("name", name);
}

// A title in the prompt box and the same text in a box wide enough for it, to compare with; then
// a message too long for the message line, and after a key a short one.
void scene_status_row(EditorUi& ui, const std::string& title) {
  show_file_name(ui, "DEMO");
  show_prompt(ui, title);
  const ScreenLayout& layout = ui.layout;
  draw_text_in_box(ui, {layout.view.x1 + 8, 5 * layout.ch, layout.view.x2 - 8, 6 * layout.ch - 1},
                   title);
  show_message(ui, "Enter slides and pause durations (press F3 for slide directory)");
  wait_for_quit(ui);
  show_message(ui, "Select option or type command letter");
  wait_for_quit(ui);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: ui_demo <mode> <scene> [arguments]\n");
    return 2;
  }
  const int mode = std::atoi(argv[1]);
  const std::string scene = argv[2];

  // The BIOS fonts lie beside the programs of the home folder, not beside this test program.
  setenv("MERIDOVA_FONT_DIR", UI_HOME_FOLDER, 0);
  EditorUi ui;
  break_ui = &ui;
  set_break_handler(ask_on_break);
  ui.home_directory = find_home_directory();
  ui.data_directory = dos_current_directory();
  ui.mouse_enabled = true;
  int beeps = 0;
  ui.beep = [&beeps] { ++beeps; };
  ui.pick_from_directory = [](std::string& name, const std::string&, const std::string&) {
    name = "PICKED.DAT";
    return int{EV_ENTER};
  };
  if (editor_set_video_mode(mode) != mode) {
    std::printf("mode %d cannot be set\n", mode);
    return 1;
  }
  if (mode == MODE_EGA || mode == MODE_VGA) {
    for (int i = 0; i < 16; ++i) remap_palette(i, PALETTE[i]);
  }
  compute_screen_layout(ui, 1.37);
  if (const auto error = register_editor_status_font(ui)) std::printf("%s\n", error->c_str());
  draw_editor_frame(ui);

  if (scene == "frame") {
    wait_for_quit(ui);
  } else if (scene == "main") {
    scene_menu(ui, MAIN_ITEMS, true);
  } else if (scene == "menu") {
    scene_menu(ui, OBJECT_ITEMS, false);
  } else if (scene == "message") {
    print_result("answer", message_box(ui, "", "Save edits?", {"Yes", "No", "Cancel"}));
  } else if (scene == "form") {
    scene_form(ui);
  } else if (scene == "nest") {
    scene_nest(ui);
  } else if (scene == "directory") {
    scene_directory(ui);
  } else if (scene == "edit") {
    scene_edit(ui, argc > 3 ? argv[3] : "", argc > 4 ? std::atoi(argv[4]) : 10);
  } else if (scene == "prompt") {
    scene_prompt(ui, argc > 3 && std::string(argv[3]) == "exist");
  } else if (scene == "glyphs") {
    scene_glyphs(ui);
  } else if (scene == "poll") {
    scene_poll(ui);
  } else if (scene == "entrykeys") {
    scene_entry_keys(ui);
  } else if (scene == "queue") {
    scene_queue(ui);
  } else if (scene == "retry") {
    scene_retry(ui);
  } else if (scene == "cascade") {
    scene_cascade(ui);
  } else if (scene == "deep") {
    scene_deep(ui);
  } else if (scene == "status") {
    scene_status_row(ui, argc > 3 ? argv[3] : "CHANGE POSITION");
  } else if (scene == "error") {
    show_error(ui, "File BAD.DCF corrupted");
    show_message(ui, "Reading...");
    wait_for_quit(ui);
    show_message(ui, "Progress after the key");
    wait_for_quit(ui);
  }
  print_result("beeps", beeps);
  wait_for_quit(ui);
  return 0;
}
