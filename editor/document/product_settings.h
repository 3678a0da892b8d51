// MERIDOVA.INI in the home directory: nineteen little-endian words (auto-redraw, backup, screen
// font, print font, long menus, snap grid, its step, ten reserved words, two carried words) and
// then the default data directory with its NUL, from byte 38.
#pragma once

#include <string>
#include <string_view>

#include "editor/document/editor.h"

inline constexpr int PRODUCT_SETTINGS_WORDS = 19;
inline constexpr size_t DATA_DIRECTORY_OFFSET = 38;

// The settings a file of these bytes gives, over `defaults`: a short file keeps the defaults
// of whatever it lacks, and a data directory without its NUL or longer than 65 characters is
// not taken.
ProductSettings parse_product_settings(std::string_view bytes, const ProductSettings& defaults);
std::string format_product_settings(const ProductSettings& settings);

std::string product_settings_path(std::string_view home_directory);

// The defaults (the snap grid as `settings` holds it, the current directory as data directory),
// then the file when there is one.
void read_product_settings(Editor& editor);
// Writes the file whole or not at all; a failure says "Unable to save initialization file" and
// lets it stand. False then.
bool write_product_settings(Editor& editor);
