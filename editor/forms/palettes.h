// The panels drawn beside the forms: colours, line textures and plot symbols, each recording
// the rectangles of its samples for the form's mouse test; and the conversions between the
// records' values and what the forms show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/ui/form.h"
#include "editor/ui/ui.h"

void draw_colour_palette(EditorUi& ui, FieldTable& table, int column, int row);
void draw_texture_palette(EditorUi& ui, FieldTable& table, int column, int row);
void draw_symbol_palette(EditorUi& ui, FieldTable& table, double aspect, int column, int row);

// A colour's place among the 16 swatches; 16 when it has none.
int colour_to_swatch(int colour);
// The colour of swatch n, n held to 0..15.
int swatch_colour_clamped(int n);
// The colour of swatch n, n taken modulo 16.
int swatch_colour_wrapped(int n);

// Widths in steps of 0.0007 object units: the nominal 0.002 shows as 3.
int width_to_steps(double width);
double steps_to_width(int steps);  // a negative count is 0

// A standard texture as its digit 0..5, else four hexadecimal digits.
std::string texture_to_text(uint16_t mask);
uint16_t text_to_texture(std::string_view text);
