// The editor's screen frame: the rectangles of the layout as they follow from the video mode, the
// colours of the two looks, the frame itself in both looks, the status font, and the sunken edges
// and title ribbons that the frame and the forms share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "editor/ui/ui.h"

struct VideoConfig;

// The colours of the look: the 3-D look with colour_ui, white frame texts with white_text.
UiColours ui_colours_for(bool colour_ui, bool white_text);

// The layout of a video configuration; aspect is the video settings' aspect factor.
ScreenLayout layout_for(const VideoConfig& config, double aspect);

// Lays the screen out for the mode in force: the layout, the look and its colours, an emptied
// button table and, in the 3-D look, the six tool buttons.
void compute_screen_layout(EditorUi& ui, double aspect);

// Draws the whole frame in the look of the mode, setting the mouse up with the arrow cursor in
// the middle of the screen; the text look also draws the View panel's indicator (the hook).
void draw_editor_frame(EditorUi& ui);
// The "File:" label of the status row, before the file-name field.
void draw_file_label(EditorUi& ui);

// Registers the home directory's bitmap fonts and selects the status font; the error text
// ("Error: can't register fonts" or "Error: can't set font") when that fails.
std::optional<std::string> register_editor_status_font(EditorUi& ui);

// Sets the mode, else the best-resolution mode; the mode actually set, or 0 when none can be.
// After a fallback the caller rewrites the video settings with the mode returned.
int editor_set_video_mode(int mode);

// A title tag with slanted ends about a text at a text cell.
void draw_ribbon(EditorUi& ui, int row, int column, std::string_view text);

// The fixed texts of the frame.
inline constexpr std::string_view FRAME_TITLE_TEXT = " M E R I D O V A ";
inline constexpr std::string_view RIBBON_TITLE_TEXT = "M E R I D O V A";
inline constexpr std::string_view FILE_LABEL_TEXT = "File:";
inline constexpr int FILE_LABEL_COLUMN = 62;
