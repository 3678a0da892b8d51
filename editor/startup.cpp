#include "editor/startup.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include "core/console/bevels.h"
#include "core/files/home_directory.h"
#include "core/files/render_request.h"
#include "core/files/video_settings.h"
#include "editor/commands/change.h"
#include "editor/commands/main_menu.h"
#include "editor/commands/redraw.h"
#include "editor/document/document.h"
#include "editor/document/editor_state_file.h"
#include "editor/document/handover.h"
#include "editor/document/product_settings.h"
#include "editor/ui/buttons.h"
#include "editor/ui/file_names.h"
#include "editor/ui/frame.h"
#include "editor/ui/input.h"
#include "editor/ui/message.h"
#include "editor/ui/pick_list.h"
#include "editor/view/editor_text.h"
#include "editor/view/sketch.h"
#include "editor/view/zoom.h"
#include "platform/ctrl_break.h"
#include "platform/dos_files.h"
#include "platform/graphics.h"
#include "platform/programs.h"
#include "platform/video.h"

namespace {

enum CommandWord : int {
  WORD_CGA,
  WORD_MEGA,
  WORD_EGA,
  WORD_VGA,
  WORD_WHITE,
  WORD_HERC,
  WORD_CONTINUE_GRAPH,
  WORD_CONTINUE_PROCESS,
  WORD_CONTINUE_SPREADSHEET,
  WORD_SUCCESSFUL,
  WORD_ALTERED,
  WORD_FULL,
};

struct CommandWordEntry {
  std::string_view word;
  CommandWord code;
};

// In the order they are tried.
constexpr CommandWordEntry COMMAND_WORDS[] = {
    {"/cga", WORD_CGA},
    {"/mega", WORD_MEGA},
    {"/ega", WORD_EGA},
    {"/vga", WORD_VGA},
    {"/white", WORD_WHITE},
    {"/herc", WORD_HERC},
    {"continue_graph", WORD_CONTINUE_GRAPH},
    {"continue_process", WORD_CONTINUE_PROCESS},
    {"continue_spreadsheet", WORD_CONTINUE_SPREADSHEET},
    {"successful", WORD_SUCCESSFUL},
    {"altered", WORD_ALTERED},
    {"/full", WORD_FULL},
};

struct Rgb {
  uint32_t red, green, blue;  // 0..63
};

constexpr Rgb EDITOR_PALETTE[16] = {
    {0, 0, 0},   {0, 0, 47},   {0, 47, 0},   {0, 47, 47},  {47, 0, 0}, {47, 0, 47},
    {47, 47, 0}, {47, 47, 47}, {31, 31, 31}, {0, 0, 63},   {0, 63, 0}, {0, 63, 63},
    {63, 0, 0},  {63, 0, 63},  {63, 63, 0},  {63, 63, 63},
};

constexpr const char* BREAK_QUESTION = "Terminate MERIDOVA?";

// The ctrl-break handler is called from the console with no argument, so it finds the editor
// here; set once the editor record exists.
Editor* break_editor = nullptr;

constexpr const char* EDITOR_PROGRAM = "GRAPH.PGM";
constexpr const char* OUT_OF_MEMORY = "Insufficient Memory";

// Room given back when memory runs out, so that the way out can still be taken.
constexpr size_t MEMORY_RESERVE_BYTES = 256 * 1024;
std::unique_ptr<char[]> memory_reserve;
bool commands_running = false;  // the main menu has been reached

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

void set_bios_text_mode(const Editor& editor) {
  set_video_mode(editor.video_mode == MODE_HERCULES ? MODE_TEXT_MONO : MODE_TEXT_COLOUR);
}

void editor_ctrl_break_handler() {
  if (break_editor == nullptr) return;
  Editor& editor = *break_editor;
  set_break_handler(editor_ctrl_break_handler);
  const int answer = message_box(editor.ui, "", BREAK_QUESTION, {"Yes", "No"});
  if (answer == 0) editor_exit(editor);  // the settings file is not written
}

// Memory that cannot be had ends the command that asked for it. The display lives in the work
// files, which every change rewrites whole, so the editor starts itself again on them with the
// message standing, as it comes back from an outside program that failed. Before the main menu
// there is no command to end: the editor stops and leaves its work files.
void editor_out_of_memory() {
  std::set_new_handler(nullptr);  // a second failure on the way out ends the program
  memory_reserve.reset();
  if (break_editor == nullptr) std::abort();
  Editor& editor = *break_editor;
  if (commands_running && write_editor_state(editor)) {
    show_error(editor.ui, OUT_OF_MEMORY);
    dos_exec(EDITOR_PROGRAM, {EDITOR_PROGRAM, "continue_process"});
  }
  set_bios_text_mode(editor);
  std::printf("%s\n", OUT_OF_MEMORY);
  std::fflush(stdout);
  std::_Exit(1);
}

void install_memory_handler() {
  memory_reserve = std::make_unique<char[]>(MEMORY_RESERVE_BYTES);
  std::set_new_handler(editor_out_of_memory);
}

void install_ctrl_break_handler(Editor& editor) {
  break_editor = &editor;
  set_break_handler(editor_ctrl_break_handler);
  editor.doc.graph_count = 0;
  editor.doc.object_count = 0;
  editor.handover.plot_output = false;
  editor.data.data_file.clear();
  editor.doc.display_file.clear();
  editor.handover.plot_file.clear();
}

// The display's name from a word of the command line; false when the word is no file name.
bool take_display_name(Editor& editor, const std::string& word) {
  std::string name = word;
  if (!is_valid_dos_filename(name)) return false;  // which also upper-cases it
  if (name.find('.') == std::string::npos) name += ".DCF";
  editor.doc.display_file = name;
  return true;
}

void apply_command_word(Editor& editor, CommandWord code) {
  switch (code) {
    case WORD_CGA:
      editor.video_mode = MODE_CGA;
      break;
    case WORD_MEGA:
      editor.video_mode = MODE_EGA_MONO;
      break;
    case WORD_EGA:
      editor.video_mode = MODE_EGA;
      break;
    case WORD_VGA:
      editor.video_mode = MODE_VGA;
      break;
    case WORD_WHITE:
      editor.ui.white_text = true;
      break;
    case WORD_HERC:
      editor.video_mode = MODE_HERCULES;
      break;
    case WORD_CONTINUE_GRAPH:
      editor.continue_graph = true;
      break;
    case WORD_CONTINUE_PROCESS:
      editor.continue_process = true;
      break;
    case WORD_CONTINUE_SPREADSHEET:
      editor.continue_spreadsheet = true;
      break;
    case WORD_SUCCESSFUL:
      editor.data.process_successful = true;
      break;
    case WORD_ALTERED:
      editor.data.spreadsheet_altered = true;
      break;
    case WORD_FULL:
      editor.full_screen = true;
      break;
  }
}

// An error that the renderer or an outside program left in the message box stands until the
// next key or click, so that it can be read: the box is not blank then.
void keep_message_left_behind(Editor& editor) {
  EditorUi& ui = editor.ui;
  const PixelRect& box = ui.layout.message_box;
  const int background = ui.colour_ui ? 7 : 0;
  MouseHidden hidden{ui.console};
  for (int y = box.y1 + 2; y <= box.y2 - 2; ++y) {
    for (int x = box.x1 + 2; x <= box.x2 - 2; ++x) {
      if (get_pixel(x, y) != background) {
        ui.message_pending = true;
        return;
      }
    }
  }
}

// Without its state or its display the editor cannot go on. It ends saying why, with an exit code
// that says so, and leaves every work file as it is, so that what the user made stays on disk.
[[noreturn]] void end_on_failure(Editor& editor, const std::string& what) {
  set_bios_text_mode(editor);
  std::printf("%s\n", what.c_str());
  std::fflush(stdout);
  std::exit(1);
}

void resume_state(Editor& editor) {
  if (!read_editor_state(editor))
    end_on_failure(editor, std::string("Error opening ") + EDITOR_STATE_FILE);
}

void resume_from_renderer(Editor& editor) {
  resume_state(editor);
  if (editor.full_screen) {
    init_mouse_arrow(editor.ui.console, editor.ui.mouse_enabled);
    ui_beep(editor.ui);
    wait_key_or_click(editor.ui.console);
  }
  if (!init_graphics_screen(editor, editor.full_screen)) return;
  load_objects_until_selected(editor);
  if (editor.full_screen) redraw_or_sketch(editor);
  if (!editor.full_screen) keep_message_left_behind(editor);
  const auto& words = editor.handover.reentry_lines;
  if (!words.empty() && words[0] == "Change") change_command(editor, CHANGE_RESUME);
}

void resume_from_process(Editor& editor) {
  resume_state(editor);
  if (!init_graphics_screen(editor, false)) return;
  load_objects_until_selected(editor);
  editor.continue_process = false;
  keep_message_left_behind(editor);
  processing_result_menu(editor, data_tool_hooks());
}

// The user's worksheet program runs beside the window, so the screen comes back as the editor
// left it, with the worksheet's error, if any, in the message box. That error means the data
// file was left alone: the picture still holds and the error stands over it.
void resume_from_spreadsheet(Editor& editor) {
  resume_state(editor);
  if (!init_graphics_screen(editor, false)) return;
  load_objects_until_selected(editor);
  editor.handover.reentry_lines.clear();
  editor.continue_spreadsheet = false;
  keep_message_left_behind(editor);
  if (editor.ui.message_pending) return;
  redraw_or_sketch(editor);
  show_message(editor.ui, "");
}

// The screen is the editor's before the first work file is written, so that a failure to write
// it is asked on the editor's own screen, not over the title.
bool fresh_start(Editor& editor) {
  editor.handover.reentry_lines.clear();
  if (!init_graphics_screen(editor, true)) return false;
  if (!create_empty_display(editor)) {
    end_on_failure(editor, std::string("Error writing ") + work_file_name(0));
  }
  return true;
}

[[noreturn]] void no_graphics_mode(Editor& editor) {
  set_bios_text_mode(editor);
  std::printf("Graphics mode %d not supported\n", editor.video_mode);
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace

void parse_command_line(Editor& editor, const std::vector<std::string>& arguments) {
  bool named = false;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    bool matched = false;
    for (const CommandWordEntry& entry : COMMAND_WORDS) {
      if (!equal_ignoring_case(word, entry.word)) continue;
      apply_command_word(editor, entry.code);
      matched = true;
      break;
    }
    if (!matched && !named) named = take_display_name(editor, word);
  }
}

void set_16_colour_palette(int mode) {
  if (mode != MODE_EGA && mode != MODE_VGA) return;
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = EDITOR_PALETTE[i];
    remap_palette(i, c.red | c.green << 8 | c.blue << 16);
  }
}

bool save_video_settings(Editor& editor) {
  EditorUi& ui = editor.ui;
  if (write_video_settings(ui.home_directory, editor.video)) return true;
  show_error(ui, "Cannot open " + video_settings_path(ui.home_directory));
  return false;
}

bool init_graphics_screen(Editor& editor, bool set_mode) {
  EditorUi& ui = editor.ui;
  bool fell_back = false;
  // A screen that no program has put into a graphics mode has nothing worth keeping.
  if (video_config().width == 0) set_mode = true;
  if (set_mode) {
    const int mode = editor_set_video_mode(editor.video_mode);
    if (mode == 0) return false;
    if (mode != editor.video_mode) {
      editor.video_mode = mode;
      editor.video.video_mode = mode;
      fell_back = true;  // the settings are rewritten once the message line is there
    }
    set_16_colour_palette(mode);
  } else {
    editor.video_mode = video_config().mode;
  }
  set_full_window(editor.full_screen);
  compute_screen_layout(ui, editor.video.aspect);
  if (set_mode) {
    editor_init_mouse(ui);
    draw_editor_frame(ui);
    show_display_name(editor);
  } else {
    init_mouse_arrow(ui.console, ui.mouse_enabled);  // the pointer stays where it was
    // A long message may have covered the File field when the editor handed over.
    show_display_name(editor);
    restore_file_field(ui);
  }
  if (ui.colour_ui) {
    MouseHidden hidden{ui.console};
    const PixelRect& box = ui.layout.message_box;
    draw_sunken_border(box.x1, box.y1, box.x2, box.y2);
  }
  editor_load_stroke_font(editor, editor.settings.screen_font);
  if (fell_back) save_video_settings(editor);
  return true;
}

void delete_work_files() {
  for (const char* name : WORK_FILE_NAMES) {
    if (dos_file_exists(name)) dos_remove(name);
  }
  for (const char* name : {RENDER_REQUEST_FILE, FORMULA_REQUEST_FILE}) {
    if (dos_file_exists(name)) dos_remove(name);
  }
}

void editor_exit(Editor& editor) {
  delete_work_files();
  set_bios_text_mode(editor);
  std::fflush(stdout);
  std::exit(0);
}

int editor_main(Editor& editor, const std::vector<std::string>& arguments) {
  install_ctrl_break_handler(editor);
  install_memory_handler();
  EditorUi& ui = editor.ui;
  ui.home_directory = find_home_directory();
  ui.exit_editor = [&editor](std::string_view why) {
    end_on_failure(editor, "MERIDOVA ended: " + std::string(why));
  };
  editor.video = read_video_settings(ui.home_directory);
  editor.video_mode = editor.video.video_mode;
  ui.mouse_enabled = editor.video.mouse_enabled != 0;
  parse_command_line(editor, arguments);
  read_product_settings(editor);
  if (const auto error = register_editor_status_font(ui)) {
    std::printf("%s\n", error->c_str());
    return 1;
  }
  // Before the first frame: the text look's frame draws the View box's page, and every prompt
  // of a resumed command offers the directory on F3.
  install_directory_picker(ui);
  ui.draw_view_indicator = [&editor] { draw_view_indicator(editor, 1); };
  // A question asked before the screen is set up (a work file that cannot be opened on the way
  // back) is drawn in the layout of the screen the last program left.
  if (video_config().width > 0) compute_screen_layout(ui, editor.video.aspect);
  bool screen_ready = true;
  if (editor.continue_graph) {
    resume_from_renderer(editor);
  } else if (editor.continue_process) {
    resume_from_process(editor);
  } else if (editor.continue_spreadsheet) {
    resume_from_spreadsheet(editor);
  } else {
    screen_ready = fresh_start(editor);
  }
  if (!screen_ready || video_config().width == 0) no_graphics_mode(editor);
  button_redraw_tools(ui);
  commands_running = true;
  main_menu(editor);
  write_product_settings(editor);
  editor_exit(editor);
}
