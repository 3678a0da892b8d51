// What the BIOS would put into its keyboard buffer for a key pressed in the window.
#pragma once

#include <SDL2/SDL.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/screen_memory.h"

// The BIOS code of a key that gives no text of its own: function and cursor keys, Enter, Esc,
// Tab, Backspace, and every combination with Ctrl or Alt. Keys that type a character (with or
// without Shift) give nothing here: their text event carries them.
std::optional<KeyStroke> bios_key_for(const SDL_Keysym& key);

// Text typed in the window, from UTF-8 to code page 437; characters it lacks are left out.
std::string code_page_437(std::string_view utf8);
