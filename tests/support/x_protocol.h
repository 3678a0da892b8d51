// A few requests spoken in the X protocol itself over a server's local socket, for what xdotool
// cannot ask, so that no client library is needed.
#pragma once

#include <cstdint>
#include <string>

// What a window manager sends when the user clicks a window's close button: a WM_PROTOCOLS
// client message with WM_DELETE_WINDOW, to the window's own client.
bool send_close_request(const std::string& display, uint32_t window);

// Gives the keysym, for good, to a keycode that has none; true when the keymap has it already.
// For a character the keymap lacks xdotool binds a keycode only while it types it and takes it
// back at once, and a busy client that reads the mapping after that sees no key at all.
bool map_spare_keycode(const std::string& display, uint32_t keysym);
