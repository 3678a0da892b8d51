// What the graphics tests share: one headless screen for the test program, in a scratch
// directory, and ways to look at its pixels and save them as a picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/screen_memory.h"

// The screen, made on first use before any platform call. Every test sets its mode first.
ScreenMemory& test_screen();

// Sets the mode (failing the test when it cannot) and forgets the fonts registered so far.
void use_mode(int mode);

// The five graphics modes.
inline constexpr int GRAPHICS_MODES[] = {6, 8, 15, 16, 18};

uint8_t pixel_at(int x, int y);
// How many pixels of the rectangle (inclusive) hold the value.
int count_pixels(int x1, int y1, int x2, int y2, uint8_t value);
// How many pixels of the rectangle are not 0.
int count_lit(int x1, int y1, int x2, int y2);
// A copy of every pixel of the screen.
std::vector<uint8_t> snapshot();
// Fills the screen with a fixed pattern of every pixel value the mode has.
void scatter_pixels(uint32_t seed);

// The DOS pattern of the .FON files the build made.
std::string home_fonts_pattern();

// Saves the screen as graphics-pictures/<name>.png through its palette; the path it wrote.
std::string save_picture(const std::string& name);
