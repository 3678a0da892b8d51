// The records of a display: what a saved display file (.DCF) and the work files hold, in memory.
//
// A display is a header, a backdrop, and its objects back to front (the first is drawn first).
// Each object is a kind, a placement and the part of its kind. The records keep what the file
// holds, so that reading and writing again gives the same bytes; the value encodings below turn
// the packed words into widths, colours and sizes and back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum ObjectKind : int16_t {
  OBJECT_GRAPH = 0,
  OBJECT_TEXT = 1,
  OBJECT_ARROW = 2,
  OBJECT_FRAME = 3,
};

enum GraphType : int16_t {
  GRAPH_XY = 0,
  GRAPH_SURFACE = 1,
  GRAPH_PARAMETRIC = 2,
  GRAPH_HISTO_1 = 3,
  GRAPH_HISTO_2 = 4,
  GRAPH_POLAR = 5,
  GRAPH_COLUMN = 6,
  GRAPH_BAR = 7,
  GRAPH_PIE = 8,
  GRAPH_EYE = 9,
  GRAPH_SMITH = 10,
  GRAPH_TRANSFER = 11,
  GRAPH_TOPOGRAPH = 12,
};

// Border types of frames, text boxes and legend boxes.
enum BorderType : int16_t {
  BORDER_NONE = 0,
  BORDER_SINGLE = 1,
  BORDER_DOUBLE = 2,
  BORDER_SHADOW = 3,
};

enum EdgeType : int16_t {
  EDGE_NONE = 0,  // a flat backdrop
  EDGE_RAISED = 1,
  EDGE_LIGHTED = 2,
};

enum ArrowType : int16_t {
  ARROW_STRAIGHT = 0,  // a plain bar
  ARROW_POINTED = 1,   // with a head
};

// The format version the writers put in a new display.
constexpr double DISPLAY_VERSION = 3.0;
// Displays older than this carry no date text.
constexpr double FIRST_VERSION_WITH_DATE = 1.1;

// Page units per object unit of a new object.
constexpr double DEFAULT_OBJECT_SIZE = 18750.0;

struct DisplayHeader {
  double version = DISPLAY_VERSION;
  std::string date_text;  // "Tue Dec 29, 2026": 16 characters as written
};

// Capacity of the date text as the programs hold it.
constexpr size_t DATE_TEXT_CAPACITY = 79;

struct BackdropBlock {
  int16_t backdrop_on = 0;
  int16_t backdrop_colour = 15;
  int16_t edge_colour = 15;
  int16_t edge_type = EDGE_NONE;
  int16_t spare_1 = 0;  // carried unchanged
  int16_t spare_2 = 0;
  int16_t edge_width = 100;  // tenths of a point
};

// Local (x, y, z) becomes (m0 x + m3 y + m6 z, m1 x + m4 y + m7 z, m2 x + m5 y + m8 z), scaled by
// the sizes and moved to the origin. Local y grows upward, page y downward.
struct PlacementBlock {
  double origin_x = 0;
  double origin_y = 0;
  double size_x = DEFAULT_OBJECT_SIZE;  // page units per local unit
  double size_y = DEFAULT_OBJECT_SIZE;
  double size_z = DEFAULT_OBJECT_SIZE;
  std::array<double, 9> matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// A text block in its stored form, byte for byte: a line count, then per line a cell count and,
// for a line with cells, a justification byte and (character, colour + 1) pairs. The text layer
// decodes it into a grid. The bytes always hold at least the line count.
struct PackedText {
  std::string bytes = std::string(1, '\0');
};

struct TextPart {
  int16_t text_box = 0;     // BoxStyle
  int16_t text_border = 0;  // WidthColourWord
  PackedText text;
};

// The editor stores an arrow of length 2L as head (-L, 0) and tail (L, 0); its direction lies in
// the placement matrix.
struct ArrowPart {
  int16_t arrow_texture = -1;  // carried, not drawn
  int16_t arrow_type = ARROW_POINTED;
  int16_t arrow_colour = 15;
  double head_x = 0;
  double head_y = 0;
  double tail_x = 0;
  double tail_y = 0;
};

// Corner 1 is the lower left (smaller x and y, local y upward), corner 2 the upper right.
struct FramePart {
  int16_t frame_type = BORDER_SINGLE;
  int16_t frame_colour = 15;
  int16_t frame_fill = 0;      // FillWord
  int16_t frame_texture = -1;  // DashMask
  int16_t frame_width = 0;     // LineWidthWord
  double corner_1_x = 0;
  double corner_1_y = 0;
  double corner_2_x = 0;
  double corner_2_y = 0;
};

struct GraphHeader {
  int16_t graph_type = GRAPH_XY;
  int16_t axis_style = 0x0A0F;        // WidthColourWord: 0.002, colour 15
  int16_t grid_style = 0x000F;        // WidthColourWord: 0, colour 15
  int16_t plot_frame_style = 0x0A0F;  // WidthColourWord
  int16_t background = 0;             // FillWord
  int16_t legend_style = 0x0A0F;      // WidthColourWord: the colour is the legend's, 0 none
  int16_t type_option_1 = 0;          // hidden lines, histogram statistics, bar type, pie labels
  int16_t type_option_2 = 0;          // bar fill, pie fill
  int16_t show_percentages = 0;
  int16_t legend_box = BORDER_SINGLE;  // BoxStyle
  int16_t grid_texture = 0x1111;       // DashMask
};

// Prefix and suffix are fixed 9-byte fields, kept whole (bytes after the NUL included).
using AxisAffix = std::array<char, 9>;

struct AxisRecord {
  int16_t data_conversion = 0;
  AxisAffix number_prefix = {};
  AxisAffix number_suffix = {};
  double multiplier = 1;
  int16_t suppression = 0;
  int16_t axis_type = 0;
  int16_t autoscale = 1;
  int16_t orientation = 0;
  int16_t number_format = 6;
  int16_t precision = 0;
  int16_t number_size = 240;  // tenths of a point
  int16_t label_size = 240;
  int16_t number_distance = 150;
  int16_t label_distance = 150;
  int16_t number_colour = 15;
  int16_t location = 0;
  int16_t offset_percent = 0;
  double minimum = 0;  // log axes: log10 of the minimum
  double maximum = 1;  // log axes: the number of decades
  double major_step = 0.2;
  double minor_step = 0.1;
};

constexpr size_t AXIS_RECORD_BYTES = 86;

std::string_view affix_text(const AxisAffix& affix);
AxisAffix make_affix(std::string_view text);  // at most 8 characters kept

// Capacities of the curve's strings, without their NUL.
constexpr size_t DATA_SPEC_CAPACITY = 80;
constexpr size_t LEGEND_TEXT_CAPACITY = 40;
constexpr size_t COLORMAP_FILE_CAPACITY = 81;
constexpr size_t GRAPH_TEXT_CAPACITY = 39;

// One curve in memory. Sizes and widths are in object units; the file holds them as words.
struct CurveRecord {
  std::string data_spec;
  std::string legend_text;
  int16_t symbol_type = 0;
  int16_t symbol_spacing = 1;
  double symbol_size = 0;
  int16_t primary_colour = 15;
  int16_t secondary_colour = 15;
  std::string colormap_file;
  int16_t curve_line_texture = -1;  // DashMask
  double curve_line_width = 0;
  uint8_t anchor_line = 0;  // PlaneCode
  uint8_t area_fill = 0;    // AreaFill
  int16_t spare_1 = 1;      // carried
  int16_t spare_2 = 1;
  int16_t spare_3 = 1;
  int16_t data_projection = 0;  // PlaneCode
};

// A graph holds at most this many curves; further records in a file are read and dropped.
constexpr size_t MAX_CURVES = 100;

struct GraphPart {
  GraphHeader header;
  int16_t complex_visibility = 0;
  std::string graph_text_1;  // eye: the data period; pie: the separated slices
  std::string graph_text_2;
  std::string graph_text_3;
  PlacementBlock legend_placement;
  std::array<PackedText, 3> axis_titles;  // X, Y, Z
  std::array<AxisRecord, 3> axes;         // X, Y, Z
  std::vector<CurveRecord> curves;
};

// One object; only the part of its kind is meaningful.
struct DisplayObject {
  ObjectKind kind = OBJECT_TEXT;
  PlacementBlock placement;
  GraphPart graph;
  TextPart text;
  ArrowPart arrow;
  FramePart frame;
};

struct DisplayFile {
  DisplayHeader header;
  BackdropBlock backdrop;
  std::vector<DisplayObject> objects;  // back to front
};

// A library graph (.LCF): a version, the graph's placement and its part; no date and no kind.
struct LibraryGraphFile {
  double version = DISPLAY_VERSION;
  PlacementBlock placement;
  GraphPart graph;
};

// The current object parked while the renderer draws: its index in the display, its placement
// and its part. The kind is not stored; the caller knows it.
struct SavedObjectFile {
  int16_t current_object = 0;
  DisplayObject object;
};

// The curves leave the graph (the part keeps its other fields).
inline void free_curve_records(GraphPart& graph) { graph.curves.clear(); }

// Column, bar and pie graphs draw fill samples in their legends.
bool is_bar_column_or_pie(int16_t graph_type);

// ---- Value encodings --------------------------------------------------------------------------

struct WidthColour {
  double width;  // object units
  int colour;
};

// High byte a width in steps of 0.0002 object units, low byte a colour. A width of 0.0512 or more
// wraps, as stored displays have it.
WidthColour decode_width_colour(int16_t word);
int16_t encode_width_colour(double width, int colour);

// Whole-word line widths: steps of 0.0007 object units.
double decode_line_width(int16_t word);
int16_t encode_line_width(double width);

// Symbol sizes: the word taken unsigned, steps of 0.003333 object units.
double decode_symbol_size(int16_t word);
int16_t encode_symbol_size(double size);

// FillWord: 0 unfilled, else filled in the colour of the high byte.
inline bool is_filled(int16_t fill_word) { return fill_word != 0; }
inline int fill_colour(int16_t fill_word) { return (static_cast<uint16_t>(fill_word) >> 8) & 0xFF; }

// BoxStyle: low byte a BorderType, high byte the background colour.
inline int box_border_type(int16_t box_style) { return static_cast<uint16_t>(box_style) & 0xFF; }
inline int box_background(int16_t box_style) {
  return (static_cast<uint16_t>(box_style) >> 8) & 0xFF;
}
inline int16_t make_box_style(int border_type, int background) {
  return static_cast<int16_t>(((background & 0xFF) << 8) | (border_type & 0xFF));
}

// Degrees. The three angles a placement matrix stands for; the projection rotates only when one
// of them is not 0.
struct ViewAngles {
  double first = 0;
  double second = 0;
  double third = 0;
};
ViewAngles matrix_to_view_angles(const std::array<double, 9>& matrix);

// The date text of a new display, "Www Mmm dd, yyyy" in English, a blank before a one-digit day.
std::string display_date_text(int64_t unix_time);
