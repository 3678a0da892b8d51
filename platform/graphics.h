// The graphics library: drawing on the screen in the current mode, with the current colour,
// line style, write mode, fill mask and clip region.
//
// Coordinates are pixels, x right and y down, (0, 0) the top left, anywhere in int range.
// Everything is clipped to the clip region, which a mode change resets to the whole screen.
// Colours are taken modulo the mode's colour count, and in 2-colour modes every colour but 0 is
// the lit pixel, stored as 1. In a text mode the graphics calls draw nothing.
//
// Outlines (lines, rectangle, ellipse, arc and polygon borders) flip each of their pixels once
// in exclusive-or mode, corners of closed figures included; a chain of line_to calls after a
// move_to counts as one figure. The line style applies to lines and to the edges of rectangles
// and polygons, running on round an outline; ellipses and arcs are always solid.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct PixelPoint {
  int x;
  int y;
};

enum WriteMode : int {
  WRITE_REPLACE = 3,
  WRITE_XOR = 4,
};

// How put_image combines an image with the screen.
enum PutAction : int {
  PUT_OR = 0,
  PUT_REPLACE = 3,
  PUT_XOR = 4,
};

enum FillKind : int {
  SHAPE_BORDER = 2,
  SHAPE_FILL = 3,
};

void set_colour(int colour);
int current_colour();

// Bit 15 is the first pixel of a line; a line's pattern restarts at each line.
void set_line_style(uint16_t mask);
uint16_t current_line_style();

// Lines, outlines and pixels honour the write mode; fills always replace.
void set_write_mode(int mode);
int current_write_mode();

// An 8 x 8 pattern for fills, row by row, bit 7 the leftmost pixel; a pixel whose bit is 0 is
// left as it is. Without a mask fills are solid.
void set_fill_mask(std::optional<std::array<uint8_t, 8>> mask);

void set_clip_region(int x1, int y1, int x2, int y2);

void move_to(int x, int y);
PixelPoint current_position();
void line_to(int x, int y);  // the end point becomes the current position
void set_pixel(int x, int y);
int get_pixel(int x, int y);  // -1 outside the screen

void draw_rectangle(FillKind kind, int x1, int y1, int x2, int y2);
void draw_ellipse(FillKind kind, int x1, int y1, int x2, int y2);  // inscribed in the box
// The arc of the ellipse inscribed in (x1, y1)-(x2, y2), anticlockwise from the ray through
// (x3, y3) to the ray through (x4, y4).
void draw_arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
void draw_polygon(FillKind kind, std::span<const PixelPoint> points);

// Images: a width word, a height word (little-endian, pixels), then row by row each bit plane
// (one plane in 2-colour modes, four in 16-colour ones, bit 0 of the colour first), leftmost
// pixel in the top bit, each plane row padded to a byte. Pixels off the screen are taken as 0.
// image_size is -1 for a rectangle wider or taller than 65535. get_image writes nothing into a
// buffer too small for the image; put_image refuses an image shorter than its header says.
long image_size(int x1, int y1, int x2, int y2);
void get_image(int x1, int y1, int x2, int y2, std::span<uint8_t> image);
std::vector<uint8_t> get_image(int x1, int y1, int x2, int y2);
void put_image(int x, int y, std::span<const uint8_t> image, PutAction action);

// Clears the whole screen to colour 0.
void clear_screen();
