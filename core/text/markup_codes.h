// The escape codes of marked-up text, shared by the line builder and the interpreter.
#pragma once

#include <cstdint>

inline constexpr uint8_t MARKUP_ESC = 27;

// The byte after an ESC; each takes one argument byte.
enum EscapeCode : uint8_t {
  ESC_COLOUR = 1,       // ESC 1 (colour + 1), so that colour 0 is not a zero byte
  ESC_LINE_SAMPLE = 2,  // ESC 2 curve: a line-and-symbol legend sample
  ESC_FILL_SAMPLE = 3,  // ESC 3 curve: a filled-box legend sample
};
