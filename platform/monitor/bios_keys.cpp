// Key tables of the monitor: window keys to BIOS codes, and Unicode to code page 437.
#include "platform/monitor/bios_keys.h"

#include <array>
#include <cstdint>

namespace {

// The scan codes of the keys on their own and with Shift, Ctrl and Alt. An entry of 0 gives
// nothing (the key types text, or the BIOS has no code for the combination).
struct ExtendedKey {
  SDL_Scancode key;
  uint8_t ascii;  // on its own; 0 for an extended key
  // The scan codes for the four states; bios_key_for picks exactly one of them, and a 0 there
  // makes the whole key press give nothing.
  uint8_t plain, shift, ctrl, alt;
  uint8_t ctrl_ascii = 0;   // the character Ctrl gives instead, when it gives one
  // The marker is 1 because 0 is a real value here: Tab holds 0, so Shift+Tab comes out as ascii 0
  // with scan code 0x0F, while Shift+Enter keeps 13.
  uint8_t shift_ascii = 1;  // 1: as plain; else the character with Shift
};

// Each key appears once, so the order of the rows does not matter. Rows that leave out the last
// fields take their defaults, which fits keys whose ascii is 0.
constexpr ExtendedKey EXTENDED_KEYS[] = {
    {SDL_SCANCODE_F1, 0, 0x3B, 0x54, 0x5E, 0x68},
    {SDL_SCANCODE_F2, 0, 0x3C, 0x55, 0x5F, 0x69},
    {SDL_SCANCODE_F3, 0, 0x3D, 0x56, 0x60, 0x6A},
    {SDL_SCANCODE_F4, 0, 0x3E, 0x57, 0x61, 0x6B},
    {SDL_SCANCODE_F5, 0, 0x3F, 0x58, 0x62, 0x6C},
    {SDL_SCANCODE_F6, 0, 0x40, 0x59, 0x63, 0x6D},
    {SDL_SCANCODE_F7, 0, 0x41, 0x5A, 0x64, 0x6E},
    {SDL_SCANCODE_F8, 0, 0x42, 0x5B, 0x65, 0x6F},
    {SDL_SCANCODE_F9, 0, 0x43, 0x5C, 0x66, 0x70},
    {SDL_SCANCODE_F10, 0, 0x44, 0x5D, 0x67, 0x71},
    {SDL_SCANCODE_F11, 0, 0x85, 0x87, 0x89, 0x8B},
    {SDL_SCANCODE_F12, 0, 0x86, 0x88, 0x8A, 0x8C},
    {SDL_SCANCODE_HOME, 0, 0x47, 0x47, 0x77, 0x97},
    {SDL_SCANCODE_UP, 0, 0x48, 0x48, 0x8D, 0x98},
    {SDL_SCANCODE_PAGEUP, 0, 0x49, 0x49, 0x84, 0x99},
    {SDL_SCANCODE_LEFT, 0, 0x4B, 0x4B, 0x73, 0x9B},
    {SDL_SCANCODE_RIGHT, 0, 0x4D, 0x4D, 0x74, 0x9D},
    {SDL_SCANCODE_END, 0, 0x4F, 0x4F, 0x75, 0x9F},
    {SDL_SCANCODE_DOWN, 0, 0x50, 0x50, 0x91, 0xA0},
    {SDL_SCANCODE_PAGEDOWN, 0, 0x51, 0x51, 0x76, 0xA1},
    {SDL_SCANCODE_INSERT, 0, 0x52, 0x52, 0x92, 0xA2},
    {SDL_SCANCODE_DELETE, 0, 0x53, 0x53, 0x93, 0xA3},
    {SDL_SCANCODE_RETURN, 13, 0x1C, 0x1C, 0x1C, 0x1C, 10},
    {SDL_SCANCODE_KP_ENTER, 13, 0x1C, 0x1C, 0x1C, 0x1C, 10},
    {SDL_SCANCODE_ESCAPE, 27, 0x01, 0x01, 0x01, 0x01, 27},
    {SDL_SCANCODE_BACKSPACE, 8, 0x0E, 0x0E, 0x0E, 0x0E, 127},
    {SDL_SCANCODE_TAB, 9, 0x0F, 0x0F, 0x94, 0x00, 0, 0},
};

// Keypad keys without Num Lock are the cursor keys.
constexpr std::pair<SDL_Scancode, SDL_Scancode> KEYPAD_CURSOR[] = {
    {SDL_SCANCODE_KP_7, SDL_SCANCODE_HOME},   {SDL_SCANCODE_KP_8, SDL_SCANCODE_UP},
    {SDL_SCANCODE_KP_9, SDL_SCANCODE_PAGEUP}, {SDL_SCANCODE_KP_4, SDL_SCANCODE_LEFT},
    {SDL_SCANCODE_KP_6, SDL_SCANCODE_RIGHT},  {SDL_SCANCODE_KP_1, SDL_SCANCODE_END},
    {SDL_SCANCODE_KP_2, SDL_SCANCODE_DOWN},   {SDL_SCANCODE_KP_3, SDL_SCANCODE_PAGEDOWN},
    {SDL_SCANCODE_KP_0, SDL_SCANCODE_INSERT}, {SDL_SCANCODE_KP_PERIOD, SDL_SCANCODE_DELETE},
};

// Letters and digits by their scan code, for Ctrl and Alt combinations.
constexpr const char* LETTER_ROWS[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
// One start for each string in LETTER_ROWS, in the same order. Codes run on by one within a row,
// so 'd', third in the second row, is 0x1E + 2 = 0x20.
constexpr uint8_t LETTER_ROW_STARTS[] = {0x10, 0x1E, 0x2C};

// Expects a lower-case letter. The three rows hold the whole alphabet, so the 0 at the end is only
// for other characters.
uint8_t letter_scan_code(char letter) {
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; LETTER_ROWS[row][i] != '\0'; ++i) {
      if (LETTER_ROWS[row][i] == letter) return uint8_t(LETTER_ROW_STARTS[row] + i);
    }
  }
  return 0;
}

// Reads the key symbol, which follows the keyboard layout, where the table in bios_key_for goes by
// the key's physical place. The caller must have seen Ctrl or Alt down.
std::optional<KeyStroke> combination(const SDL_Keysym& key, bool ctrl, bool alt) {
  SDL_Keycode code = key.sym;
  if (code >= SDLK_a && code <= SDLK_z) {
    char letter = char('a' + (code - SDLK_a));
    uint8_t scan = letter_scan_code(letter);
    // Alt is tested first, so it wins over Ctrl. Alt+A gives {0, 0x1E}; without Alt the key must
    // have come with Ctrl, and gives {1, 0x1E}.
    if (alt) return KeyStroke{0, scan};
    return KeyStroke{uint8_t(code - SDLK_a + 1), scan};  // Ctrl+A is 1
  }
  if (alt && code >= SDLK_0 && code <= SDLK_9) {
    // The codes follow the key row, where 0 stands after 9, so SDLK_0 needs its own case: Alt+3 is
    // 0x78 + 2 = 0x7A, Alt+9 is 0x80 and Alt+0 is 0x81.
    return KeyStroke{0, uint8_t(code == SDLK_0 ? 0x81 : 0x78 + (code - SDLK_1))};
  }
  if (alt && code == SDLK_MINUS) return KeyStroke{0, 0x82};
  if (alt && code == SDLK_EQUALS) return KeyStroke{0, 0x83};
  // The characters are the low five bits of the key's own: '[' is 0x5B, which leaves 27, and ']'
  // is 0x5D, which leaves 29.
  if (ctrl && code == SDLK_LEFTBRACKET) return KeyStroke{27, 0x1A};
  if (ctrl && code == SDLK_RIGHTBRACKET) return KeyStroke{29, 0x1B};
  if (ctrl && code == SDLK_BACKSLASH) return KeyStroke{28, 0x2B};
  return std::nullopt;
}

// Code page 437 from 128 on, as Unicode.
constexpr std::array<uint16_t, 128> CP437_HIGH = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Gives 0 to 255, or -1 for a character the code page lacks. The place in the table is the code
// less 128: 0x00E9 is at index 2, so it becomes 130.
int to_code_page(uint32_t code_point) {
  if (code_point < 128) return int(code_point);
  for (size_t i = 0; i < CP437_HIGH.size(); ++i) {
    if (CP437_HIGH[i] == code_point) return int(128 + i);
  }
  if (code_point == 0x03B2) return 0xE1;  // Greek beta shares the German sharp s
  return -1;
}

}  // namespace

// Works in three steps: keypad keys become cursor keys, the table is searched by scancode, and
// what it lacks goes to combination() if Ctrl or Alt is down.
std::optional<KeyStroke> bios_key_for(const SDL_Keysym& key) {
  SDL_Scancode scancode = key.scancode;
  if (!(key.mod & KMOD_NUM)) {
    for (auto [keypad, cursor] : KEYPAD_CURSOR) {
      if (scancode == keypad) scancode = cursor;
    }
  }
  bool shift = key.mod & KMOD_SHIFT;
  bool ctrl = key.mod & KMOD_CTRL;
  bool alt = key.mod & KMOD_LALT;  // AltGr types characters on many layouts
  for (const ExtendedKey& entry : EXTENDED_KEYS) {
    if (entry.key != scancode) continue;
    // Alt goes before Ctrl and Ctrl before Shift, so Ctrl+Shift+F1 gives the Ctrl code 0x5E.
    uint8_t scan = alt ? entry.alt : ctrl ? entry.ctrl : shift ? entry.shift : entry.plain;
    // Returning here keeps a listed key from reaching combination(); Alt+Tab ends this way.
    if (scan == 0) return std::nullopt;
    uint8_t ascii = entry.ascii;
    if (ctrl && entry.ascii != 0) ascii = entry.ctrl_ascii;
    // Comes after the Ctrl step so that Ctrl+Alt+Enter ends with ascii 0, in keeping with the Alt
    // scan code chosen above.
    if (alt && entry.ascii != 0) ascii = 0;
    if (shift && !ctrl && !alt && entry.shift_ascii != 1) ascii = entry.shift_ascii;
    if (ctrl && entry.key == SDL_SCANCODE_TAB) ascii = 0;
    return KeyStroke{ascii, scan};
  }
  if (ctrl || alt) return combination(key, ctrl, alt);
  return std::nullopt;
}

std::string code_page_437(std::string_view utf8) {
  std::string text;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char lead = utf8[i];
    int length = lead < 0x80         ? 1
                 : (lead >> 5) == 6  ? 2
                 : (lead >> 4) == 14 ? 3
                 : (lead >> 3) == 30 ? 4
                                     : 1;
    // Strips the length bits from the lead byte: for two bytes the mask is 0x7F >> 2 = 0x1F. The
    // bytes C3 A9 give 3, then 3 << 6 | 0x29 = 0xE9, which becomes 130.
    uint32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
    // The test against the size stops a sequence cut off at the end from reading past the text.
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      code_point = code_point << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += length;
    int character = to_code_page(code_point);
    // Leaves out both -1 and a zero character. Codes from 128 on may be negative as char, so a
    // caller must convert them to an unsigned byte before using them as numbers.
    if (character > 0) text += char(character);
  }
  return text;
}
