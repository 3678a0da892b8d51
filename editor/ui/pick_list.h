// The pick list, a popup grid of names in columns of ten rows that the user scrolls through and
// chooses from by keys or mouse, and the directory picker on it: the files of a pattern by base
// name, sorted, in five columns. The file-name prompts and file fields open it with F3.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/ui/ui.h"

inline constexpr int PICK_ROWS = 10;
inline constexpr int DIRECTORY_LIST_CAPACITY = 250;
inline constexpr int DIRECTORY_LIST_COLUMNS = 5;

// EV_ENTER with index set to the chosen text, or EV_ESC. Without `choose` (or with no texts)
// the grid is only viewed and scrolled.
int pick_list(EditorUi& ui, std::string_view title, std::span<const std::string> texts, int columns,
              bool choose, int& index);

// The base names (text before the first dot, at most 8 characters) of the normal files that
// match the pattern: the first 250 found, sorted by byte.
std::vector<std::string> directory_base_names(std::string_view pattern);

// The list "title (pattern)"; the chosen name completed from the pattern's drive, directory and
// extension into result. EV_ESC when cancelled.
int show_directory_list(EditorUi& ui, std::string_view title, std::string_view pattern,
                        std::string& result);

// The search pattern of a name: completed from the directory and extension, upper-cased, the
// base name "*" unless it holds a wildcard; FOO.DAT in C:\DATA gives C:\DATA\*.DAT.
std::string build_search_pattern(std::string_view name, std::string_view directory,
                                 std::string_view extension);
// The name with the drive, directory and extension it lacks taken from the template path.
std::string complete_name_from_path(std::string_view template_path, std::string_view name);

// F3's picker: the "DIRECTORY" list on the pattern of the name; on a choice the name becomes the
// chosen file, completed. EV_ENTER or EV_ESC.
int pick_from_directory(EditorUi& ui, std::string& name, const std::string& directory,
                        const std::string& extension);
// Makes pick_from_directory the toolkit's F3 picker.
void install_directory_picker(EditorUi& ui);
