// Stroke fonts: the .FNT file, the glyph table it loads into, and the text height and descent
// that every Part drawing text sets before it measures or draws.
//
// A glyph is a list of stroke elements, each an op with a point. Its points are in font units:
// x to the right from the glyph's origin, y down from the top line of the character cell, which
// lies `cell_units` above the baseline. Drawing maps one cell onto a text frame (text_markup.h).
//
// One font is loaded at a time; each program owns its StrokeText and passes it down.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum StrokeFontId : int16_t {
  FONT_SIMPLEX = 0,
  FONT_MODERN = 1,
  FONT_TIMES = 2,
};
inline constexpr int STROKE_FONT_COUNT = 3;

// The base names of the font files in the home directory, by StrokeFontId.
inline constexpr const char* STROKE_FONT_NAMES[STROKE_FONT_COUNT] = {"SIMPL22", "MODRN22",
                                                                     "TIMES22"};
inline constexpr const char* STROKE_FONT_EXTENSION = "FNT";

// The low six bits of an op byte. Ops 1, 2, 3, 14 and 18 are the plot opcodes of the same
// numbers; other values are ignored.
enum GlyphOp : uint8_t {
  GLYPH_MOVE = 1,
  GLYPH_LINE = 2,
  GLYPH_STROKE = 3,
  GLYPH_FILL = 4,
  GLYPH_NEWPATH = 14,
  GLYPH_CLOSEPATH = 18,
};
inline constexpr uint8_t GLYPH_OP_MASK = 0x3F;
inline constexpr uint8_t GLYPH_Y_DOUBLED = 0x40;  // reaches below the baseline
inline constexpr uint8_t GLYPH_Y_NEGATED = 0x80;  // above the top line; only when not doubled

// One glyph. The three arrays have one entry per stroke element; a glyph without elements draws
// nothing and advances by the font's default advance.
struct Glyph {
  int8_t left_bearing = 0;  // font units added to every x
  uint8_t advance = 0;      // font units
  std::vector<uint8_t> ops;
  std::vector<uint8_t> xs;
  std::vector<uint8_t> ys;
};

inline int stroke_count(const Glyph& glyph) { return static_cast<int>(glyph.ops.size()); }

inline constexpr int GLYPH_CODES = 256;

struct GlyphTable {
  std::array<Glyph, GLYPH_CODES> glyphs{};
  int cell_units = 0;     // from the top line down to the baseline; 0: nothing draws
  int descent_units = 0;  // depth below the baseline
  int current_font = -1;  // -1 until a load was asked for
};

// y of a stroke element below the cell's top line, in font units, by the op byte's bits.
int glyph_element_y(uint8_t op, uint8_t y);

// Points to object units: the scale of text heights and of every text frame.
inline constexpr double OBJECT_UNITS_PER_POINT = 0.16 / 72.0;
inline double points_to_page_units(double points) { return points * OBJECT_UNITS_PER_POINT; }

// A text object or a legend is laid out at this height and scaled by its placement.
inline constexpr double TEXT_LAYOUT_POINTS = 30.0;

// The program's text state: the loaded font and the current character height.
struct StrokeText {
  GlyphTable font;
  double text_height = 0.0;   // object units: the length of a frame's vectors for one cell
  double text_descent = 0.0;  // object units below the baseline
};

// Sets text_height to points in object units and text_descent from the font (0 without one).
void set_text_height_points(StrokeText& text, double points);

// The descent at the current height, from the font as it is now.
double font_descent(const StrokeText& text);

// How far the figures rise above the baseline at the current height, object units: the top of
// the highest stroke of the digits, or of any glyph when the font has no digits; 0 without a
// font. A number is centred on a point by its glyphs, which fill only part of the cell.
double figure_height(const StrokeText& text);

// ---- Reading a font ---------------------------------------------------------------------------

enum FontParse {
  FONT_PARSED,
  FONT_DAMAGED,  // the file ends inside a record or holds impossible values; the glyphs read
                 // before the damage are kept
};

// Fills an empty table from the bytes of a .FNT file (cell, descent and glyphs). Records for
// codes outside 0..255 are passed over; a later record for a code replaces an earlier one.
FontParse parse_stroke_font(std::string_view bytes, GlyphTable& table);

enum StrokeFontLoad {
  FONT_LOADED,
  FONT_ALREADY_CURRENT,  // nothing was read
  FONT_NOT_FOUND,        // the table is empty and the number counts as current
};

// Where a loader shows its errors; the program's sink also lets the message stand.
using TextMessageSink = std::function<void(std::string_view message)>;

// The DOS path of a font file: home directory, base name, extension.
std::string stroke_font_path(std::string_view home_directory, int font);

// Loads a font unless it is the current one. The old glyphs go first and the number counts as
// current before the file is opened, so a missing font is tried once ("Error finding %s", with
// the full path). A damaged file keeps what it held before the damage and says
// "File %s corrupted". A number other than 0..2 names no file and is missing too.
// The renderer takes FONT_ALREADY_CURRENT as 0; the editor returns the font number then, and
// sets the height to 30 points after a load.
StrokeFontLoad load_stroke_font(StrokeText& text, int font, std::string_view home_directory,
                                const TextMessageSink& show_error);
