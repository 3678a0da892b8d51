#include "editor/commands/options.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/files/video_settings.h"
#include "editor/commands/redraw.h"
#include "editor/document/document.h"
#include "editor/document/product_settings.h"
#include "editor/startup.h"
#include "editor/ui/form.h"
#include "editor/ui/input.h"
#include "editor/ui/menu.h"
#include "editor/ui/message.h"
#include "editor/view/editor_text.h"
#include "editor/view/sketch.h"
#include "platform/dos_files.h"
#include "platform/programs.h"
#include "platform/video.h"

namespace {

constexpr MenuItem OPTIONS_ITEMS[] = {
    {"Change", "Change screen, font, and backup options"},
    {"Reset", "Reset screen, font, and backup options"},
};

// The modes of the "Screen mode:" choices, in their order.
constexpr int SCREEN_MODES[] = {MODE_CGA, MODE_EGA, MODE_VGA, MODE_EGA_MONO, MODE_HERCULES};

int screen_mode_choice(int video_mode) {
  const auto found = std::find(std::begin(SCREEN_MODES), std::end(SCREEN_MODES), video_mode);
  return found == std::end(SCREEN_MODES) ? 0 : static_cast<int>(found - std::begin(SCREEN_MODES));
}

// The values the form edits; stored into the settings only when it is accepted.
struct OptionsValues {
  ProductSettings settings;
  int screen_mode = 0;  // index into SCREEN_MODES
};

FieldTable options_fields(OptionsValues& values) {
  ProductSettings& s = values.settings;
  return FieldTable{
      choice_field("Auto-redraw:   ", {"No", "Yes"}, s.auto_redraw),
      choice_field("Create backup: ", {"No", "Yes"}, s.create_backup),
      choice_field("Menu Options:  ", {"Short", "Long"}, s.long_menus),
      choice_field("Screen font:   ", {"Simplex", "Modern", "Times"}, s.screen_font),
      choice_field("Print font:    ", {"Simplex", "Modern", "Times"}, s.print_font),
      choice_field("Screen mode:   ", {"CGA", "EGA", "VGA", "Mono-EGA", "Herc"},
                   values.screen_mode),
      choice_field("Snap grid:     ", {"No", "Yes"}, s.snap_grid),
      integer_field("Snap grid pixels", {.width = 3, .capacity = 3}, s.snap_grid_pixels),
  };
}

const FormWindow OPTIONS_WINDOW{
    .title = "OPTIONS", .left = 20, .top = 8, .extra_width = 2, .bottom = 20};

// The display shown again on a new screen: drawn in full with auto-redraw, else sketched.
void show_display_again(Editor& editor) {
  if (editor.settings.auto_redraw == 1) {
    editor.handover.reentry_lines.clear();
    redraw_display(editor);
  } else {
    sketch_display(editor);
  }
}

// Sets the chosen mode (the best-resolution mode when it cannot be) and lays the screen out
// again. When no mode at all can be set the old one is put back; false then.
bool change_screen_mode(Editor& editor, int mode) {
  const int old_mode = editor.video_mode;
  if (mode == MODE_HERCULES) dos_system("MSHERC > NUL");  // its result means nothing here
  editor.video_mode = mode;
  editor.video.video_mode = mode;
  if (!init_graphics_screen(editor, true)) {
    editor.video_mode = old_mode;
    editor.video.video_mode = old_mode;
    init_graphics_screen(editor, true);
    editor_init_mouse(editor.ui);
    show_error(editor.ui, "Video mode " + std::to_string(mode) + " not supported by hardware");
    return false;
  }
  editor.video.video_mode = editor.video_mode;
  save_video_settings(editor);
  editor_init_mouse(editor.ui);
  return true;
}

// Settings read from a file may hold any number; the form offers only its choices.
ProductSettings within_choices(ProductSettings settings) {
  settings.auto_redraw = std::clamp(settings.auto_redraw, 0, 1);
  settings.create_backup = std::clamp(settings.create_backup, 0, 1);
  settings.long_menus = std::clamp(settings.long_menus, 0, 1);
  settings.screen_font = std::clamp(settings.screen_font, 0, 2);
  settings.print_font = std::clamp(settings.print_font, 0, 2);
  settings.snap_grid = std::clamp(settings.snap_grid, 0, 1);
  return settings;
}

}  // namespace

int edit_options_form(Editor& editor) {
  OptionsValues values{within_choices(editor.settings), screen_mode_choice(editor.video_mode)};
  const int mode_choice = values.screen_mode;
  FieldTable table = options_fields(values);
  if (run_form(editor.ui, table, OPTIONS_WINDOW) == EV_ESC) return EV_ESC;

  // The directory and the carried words are not on the form.
  values.settings.data_directory = editor.settings.data_directory;
  editor.settings = values.settings;
  editor_load_stroke_font(editor, editor.settings.screen_font);
  if (values.screen_mode != mode_choice) {
    const int mode = SCREEN_MODES[std::clamp(values.screen_mode, 0, 4)];
    if (change_screen_mode(editor, mode)) show_display_again(editor);
    return EV_ENTER;
  }
  if (editor.settings.auto_redraw == 1 && editor.view.sketch_pending) {
    clear_display_area(editor);
    editor.handover.reentry_lines.clear();
    redraw_display(editor);
  }
  return EV_ENTER;
}

void reset_options(Editor& editor) {
  const std::string path = product_settings_path(editor.ui.home_directory);
  if (dos_file_exists(path)) dos_remove(path);
  read_product_settings(editor);
  write_product_settings(editor);
  editor_load_stroke_font(editor, editor.settings.screen_font);
}

void options_command(Editor& editor) {
  const int choice = run_menu(editor.ui, OPTIONS_ITEMS, "OPTIONS");
  if (choice == 0) {
    edit_options_form(editor);
  } else if (choice == 1) {
    reset_options(editor);
  }
}
