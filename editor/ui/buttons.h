// On-screen buttons: the one table of everything clickable that is not a menu text or a form
// field (menu push buttons, popup OK and Esc, message-box buttons, the data-file table's keys and
// the six tool buttons), their pictures from .RES files, drawing in both looks and the hit test.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/ui/ui.h"

// The tool bar of the 3-D look, in layout order: three rows of two.
struct ToolBarEntry {
  int id;
  const char* picture;  // base name of the .RES file
  const char* help;     // the help line of the main menu's tool item
};

inline constexpr ToolBarEntry TOOL_BAR[] = {
    {EV_TOOL_ADD_GRAPH, "addgraph", "Graph data"},
    {EV_TOOL_ZOOM_IN, "zoomin", "Zoom in"},
    {EV_TOOL_CURSOR, "cursor", "Data cursor"},
    {EV_TOOL_PROCESS, "process", "Process data"},
    {EV_TOOL_FORMULA, "formula", "Enter a formula"},
    {EV_TOOL_PRINT, "print", "Print screen with current defaults"},
};
inline constexpr int TOOL_COUNT = 6;

// A picture file's two images, in the graphics library's get-image layout.
struct ButtonPictures {
  int height = 0;
  int width = 0;
  std::vector<uint8_t> released;
  std::vector<uint8_t> pressed;
};

// Reads a picture file: height, width and size words, then the released and pressed images.
// Nothing when the file cannot be read or does not hold what its words say.
std::optional<ButtonPictures> parse_button_pictures(std::span<const uint8_t> bytes);
std::optional<ButtonPictures> button_load_picture(std::string_view dos_path);

struct ButtonPlace {
  int x;
  int y;
  int width;
  int height;
};

// Adds a push button (or, with button_add_tool, a tool button). With pictures the text names the
// .RES file in the home directory; a picture that cannot be read leaves the button without one.
// False when the table is full.
bool button_add(EditorUi& ui, ButtonPlace place, ButtonStyle style, int id, bool pictures,
                std::string_view text);
bool button_add_tool(EditorUi& ui, ButtonPlace place, int id, bool pictures, std::string_view text);
void button_remove(EditorUi& ui, int id);
// The newest button with the id: a window over another may repeat its OK and Esc ids, and
// closes first.
void button_remove_newest(EditorUi& ui, int id);
void button_draw_newest(EditorUi& ui, int id, bool pressed);

// The first button with the id, or null.
ButtonRecord* find_button(EditorUi& ui, int id);
// The table index of the first button with the id; -1 when there is none.
int button_index(const EditorUi& ui, int id);
// BUTTON_PUSH or BUTTON_TOOL, 0 when there is none.
int button_kind(const EditorUi& ui, int id);

void button_draw(EditorUi& ui, int id, bool pressed);
// The small square that marks the highlighted item of a menu column.
void button_draw_marker(EditorUi& ui, int id, int colour);
void button_xor_outline(EditorUi& ui, int id);

// The id of the first enabled button that holds the point strictly inside its edges; 0 when none.
int button_find_at(const EditorUi& ui, int x, int y);

void button_enable_tools(EditorUi& ui, bool on);
bool tools_enabled(EditorUi& ui);
void button_release_pressed(EditorUi& ui);
void button_redraw_tools(EditorUi& ui);
