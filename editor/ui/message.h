// How the editor talks to the user: the message line with its standing errors, the prompt box,
// centred message boxes with lettered buttons, the file-name prompt, the open-with-retry of work
// files and the report of a program that could not be started.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "editor/ui/ui.h"
#include "platform/dos_files.h"

// Writes the text on the message line unless an error stands there; an empty text clears it.
// A text too long for the line covers the File label and field until a shorter one comes.
void show_message(EditorUi& ui, std::string_view text);
// Shows a name in the file-name field (later, when a long message covers it).
void show_file_name(EditorUi& ui, std::string_view name);
// Draws the File label, the file-name field and their frames beside the message line again.
void restore_file_field(EditorUi& ui);
// Writes an error that stays until the next key or click, whatever stood before.
void show_error(EditorUi& ui, std::string_view text);
// A warning: the beep, and the text as an error that stays until the next key or click.
void show_warning(EditorUi& ui, std::string_view text);
// Writes the title of the running menu in the prompt box.
void show_prompt(EditorUi& ui, std::string_view text);
// Clears the box and writes the text into it: the status font in the 3-D look, BIOS text in
// whole cells otherwise. A text a little too long is set closer so that it fits.
void draw_text_in_box(EditorUi& ui, const PixelRect& box, std::string_view text);

// A centred box with a line of text and one button per label. The 0-based index of the button
// chosen (by click or by its first letter), or EV_ENTER or EV_ESC. An empty title is "MERIDOVA".
int message_box(EditorUi& ui, std::string_view title, std::string_view text,
                std::span<const std::string_view> labels);
int message_box(EditorUi& ui, std::string_view title, std::string_view text,
                std::initializer_list<std::string_view> labels);
void message_box_ok(EditorUi& ui, std::string_view text);
// Shows "Insufficient Memory" and gives EV_ESC, so that the caller gives up as if cancelled.
int editor_report_insufficient_memory(EditorUi& ui);

// Asks for a file name in a small window. The name is completed with the data directory and the
// extension and upper-cased; with must_exist it must name a file. The key that accepted it, or
// EV_ESC. An empty name is returned empty, not completed.
int prompt_filename(EditorUi& ui, std::string_view title, std::string& name,
                    std::string_view extension, bool must_exist);

// Opens a file; with ask, a failure asks "Retry" or "Abort", and Abort gives up the open with
// the failure standing on the message line: the caller abandons what it was doing, and the
// display and the work files stay as they were.
DosFile open_file_with_retry(EditorUi& ui, std::string_view name, const char* mode, bool ask);

// The standing message for a program that could not be started; gives EV_ESC.
std::string exec_error_text(int error, std::string_view program);
int report_exec_error(EditorUi& ui, int error, std::string_view program);

// Fills the Menu panel with its background colour.
void clear_menu_area(EditorUi& ui);
// Fills the View with colour 0.
void clear_display_area(EditorUi& ui);

inline constexpr std::string_view DEFAULT_BOX_TITLE = "MERIDOVA";
