// The option forms of graphs, pies, arrows, frames, the backdrop and the boxes of texts and
// legends. Each binds form values made from the current object, and only an accepted form
// converts them back into the object.
#include <algorithm>
#include <cmath>

#include "editor/forms/forms.h"
#include "editor/forms/palettes.h"
#include "editor/ui/form.h"

namespace {

// Where a form's window and palettes stand: the palette columns count from the form's width.
struct FormPlace {
  // Every placement lists left, top, extra_width, bottom, palette_offset, colour_row and
  // texture_row in that order, so a new member in the middle would shift the numbers in the forms
  // below.
  int left;
  int top;
  int extra_width;  // the window reaches column width + extra_width
  int bottom;
  int palette_offset;   // colour and texture palettes at column width + offset
  int colour_row;       // 0: no colour palette
  int texture_row = 0;  // 0: no texture palette
};

// Shared by every form here: it opens the window, lets run_form edit the bound values and reduces
// the outcome to two results. It never touches the document, so the caller converts its values
// after a 1 and simply returns after EV_ESC.
int run_option_form(Editor& editor, FieldTable& table, std::string_view title,
                    const FormPlace& place) {
  const FormWindow window{
      .title = title,
      .left = place.left,
      .top = place.top,
      // The window's right column counts, like the palettes' columns, from the form's width.
      .extra_width = place.extra_width - place.left,
      .bottom = place.bottom,
      .decorate =
          [&place](EditorUi& ui, FieldTable& t, int width) {
            // Row 0 means no palette, so a form without a line texture leaves texture_row at its
            // default.
            if (place.colour_row != 0) {
              draw_colour_palette(ui, t, width + place.palette_offset, place.colour_row);
            }
            if (place.texture_row != 0) {
              draw_texture_palette(ui, t, width + place.palette_offset, place.texture_row);
            }
          },
  };
  return run_form(editor.ui, table, window) == EV_ESC ? EV_ESC : 1;
}

// A width and colour word as the form's two numbers.
struct StyleValues {
  int colour;
  int width;
};
// A stored colour that is not in the swatch table comes out as 16. If the user leaves it so and
// accepts, style_word clamps it and stores the colour of swatch 15.
StyleValues style_values(int16_t word) {
  const WidthColour style = decode_width_colour(word);
  return {colour_to_swatch(style.colour), width_to_steps(style.width)};
}
// The inverse of style_values, but the width is stored in whole steps: a word holding 0.002 shows
// 3 and is handed to the encoder as 0.0021, which shows as 3 again.
int16_t style_word(const StyleValues& v) {
  return encode_width_colour(steps_to_width(v.width), swatch_colour_clamped(v.colour));
}

// Points in tenths, as a real number of points; a negative size counts as 0.
double points_of(int16_t tenths) { return tenths * 0.1; }
int16_t tenths_of(double points) {
  // std::clamp does not filter out NaN, and converting NaN to an integer is undefined, so such
  // input is caught first.
  if (!std::isfinite(points)) return 0;
  // Rounds to the nearest tenth: 12.34 becomes 123.4, then 123.9, then 123. The upper bound of
  // 3276.7 points gives 32767, the largest value the 16-bit field can hold.
  return static_cast<int16_t>(std::trunc(std::clamp(points, 0.0, 3276.7) * 10 + 0.5));
}

}  // namespace

int edit_graph_options(Editor& editor) {
  GraphPart& graph = editor.doc.current.graph;
  GraphHeader& h = graph.header;
  // The pie form reads the same header and first axis in its own way, so the switch happens before
  // any value is prepared.
  if (h.graph_type == GRAPH_PIE) return edit_pie_options(editor);
  StyleValues axis = style_values(h.axis_style);
  StyleValues grid = style_values(h.grid_style);
  StyleValues frame = style_values(h.plot_frame_style);
  std::string texture = texture_to_text(static_cast<uint16_t>(h.grid_texture));
  // The background word carries the opaque flag in its low byte and the colour in its high byte.
  // The mask after the shift removes the sign bits that a high colour value would bring down.
  int opaque = h.background & 0xFF;
  int background = colour_to_swatch((h.background >> 8) & 0xFF);
  // All three type-specific values are loaded whatever the graph type, but only those the switch
  // below puts in the table can be edited or are written back.
  int option_1 = h.type_option_1;
  int option_2 = h.type_option_2;
  int complex = graph.complex_visibility;
  FieldTable table{
      colour_field("Axis color      ", {4, 8}, axis.colour),
      integer_field("Axis width      ", {4, 8}, axis.width),
      colour_field("Grid color      ", {4, 8}, grid.colour),
      integer_field("Grid width      ", {4, 8}, grid.width),
      texture_field("Grid texture    ", {4, 4}, texture),
      colour_field("Frame color     ", {4, 8}, frame.colour),
      integer_field("Frame width     ", {4, 8}, frame.width),
      choice_field("Background:    ", {"Transparent", "Opaque"}, opaque),
      colour_field("Background color", {4, 8}, background),
  };
  // The nine common fields are followed by one or two that depend on the type, and type_option_1
  // is always the first of them. The field-count tests after the form rely on that order.
  switch (h.graph_type) {
    case GRAPH_SURFACE:
    case GRAPH_HISTO_2:
      table.fields.push_back(choice_field("Hidden line removal:", {"No", "Yes"}, option_1));
      // The second choice for these two types is kept in complex_visibility, not in type_option_2.
      table.fields.push_back(choice_field("Complex visibility: ", {"No", "Yes"}, complex));
      break;
    case GRAPH_HISTO_1:
      table.fields.push_back(
          choice_field("Statistics:    ", {"Combined", "Independent"}, option_1));
      break;
    case GRAPH_COLUMN:
    case GRAPH_BAR:
      table.fields.push_back(
          choice_field("Bar type:      ", {"Adjacent", "Overlap", "Stacked"}, option_1));
      table.fields.push_back(
          choice_field("Bar fill:      ", {"Blank", "Pattern", "Solid"}, option_2));
      break;
    default:
      break;
  }
  const int fields = static_cast<int>(table.fields.size());
  // The bottom row is 22 for nine, ten or eleven fields. A twelfth would move it to 23, and so on.
  const FormPlace place{13, 8, 33, fields > 10 ? fields + 11 : 22, 14, 11, 16};
  // Nothing has been written to the graph up to here, which is what lets a cancel leave it
  // unchanged.
  if (run_option_form(editor, table, "GRAPH OPTIONS", place) == EV_ESC) return EV_ESC;
  h.axis_style = style_word(axis);
  h.grid_style = style_word(grid);
  h.plot_frame_style = style_word(frame);
  h.grid_texture = static_cast<int16_t>(text_to_texture(texture));
  // A colour of 4 with Opaque chosen gives 4 * 256 + 1 = 1025, the layout read at the start of
  // this method.
  h.background = static_cast<int16_t>(swatch_colour_clamped(background) * 256 + (opaque & 1));
  // More than nine fields means the type added its own choice. For other types the stored option
  // stays as it was.
  if (fields > 9) h.type_option_1 = static_cast<int16_t>(option_1);
  // Surface and GRAPH_HISTO_2 also have eleven fields, but their eleventh is the complex
  // visibility, so they are excluded and stored separately below.
  if (fields > 10 && h.graph_type != GRAPH_SURFACE && h.graph_type != GRAPH_HISTO_2) {
    h.type_option_2 = static_cast<int16_t>(option_2);
  }
  if (h.graph_type == GRAPH_SURFACE || h.graph_type == GRAPH_HISTO_2) {
    graph.complex_visibility = static_cast<int16_t>(complex);
  }
  return 1;
}

int edit_pie_options(Editor& editor) {
  GraphPart& graph = editor.doc.current.graph;
  GraphHeader& h = graph.header;
  // A pie has its label settings in the first axis record: the number colour, size and precision,
  // and the suppression flag for text blanking.
  AxisRecord& labels = graph.axes[0];
  int colour = colour_to_swatch(labels.number_colour);
  int blanking = labels.suppression;
  double size = points_of(labels.number_size);
  int opaque = h.background & 0xFF;
  int location = h.type_option_1;
  int fill = h.type_option_2;
  int percentages = h.show_percentages;
  int precision = labels.precision;
  std::string separated = graph.graph_text_1;
  // Only the width half of the axis style is offered. The colour half is read again and kept when
  // the word is rebuilt.
  int width = width_to_steps(decode_width_colour(h.axis_style).width);
  FieldTable table{
      integer_field("Color of labels:     ", {4, 8}, colour),
      choice_field("Inset text blanking:", {"No", "Yes"}, blanking),
      real_field("Size of labels, pts: ", {4, 8}, size),
      choice_field("Background:         ", {"Transparent", "Opaque"}, opaque),
      choice_field("Label locations:    ", {"Inside", "Outside"}, location),
      choice_field("Pie fill:           ", {"Blank", "Pattern", "Solid"}, fill),
      choice_field("Show percentages:   ", {"No", "Yes"}, percentages),
      integer_field("Precision of pct's:  ", {4, 8}, precision),
      integer_list_field("Separated slices:    ", {16, 39}, separated),
      integer_field("Line width (3=nom):  ", {4, 8}, width),
  };
  const int fields = static_cast<int>(table.fields.size());
  // The ten fields put the bottom at row 20. There is a colour palette at row 10 and no texture
  // palette.
  const FormPlace place{10, 7, 30, fields < 5 ? 15 : fields + 10, 11, 10};
  if (run_option_form(editor, table, "PIE CHART OPTIONS", place) == EV_ESC) return EV_ESC;
  labels.number_colour = static_cast<int16_t>(swatch_colour_clamped(colour));
  labels.suppression = static_cast<int16_t>(blanking);
  labels.number_size = tenths_of(size);
  // Replaces the low byte alone, because this form offers no background colour: 0x0401 set to
  // Transparent becomes 0x0400.
  h.background = static_cast<int16_t>((h.background & ~0xFF) | (opaque & 1));
  h.type_option_1 = static_cast<int16_t>(location);
  h.type_option_2 = static_cast<int16_t>(fill);
  h.show_percentages = static_cast<int16_t>(percentages);
  // More digits than 32 would only overrun the text a percentage is printed into.
  labels.precision = static_cast<int16_t>(std::clamp(precision, 0, 32));
  // The list is cut to what the record's text can hold; a shorter one is kept whole.
  graph.graph_text_1 = separated.substr(0, GRAPH_TEXT_CAPACITY);
  h.axis_style =
      encode_width_colour(steps_to_width(width), decode_width_colour(h.axis_style).colour);
  return 1;
}

int edit_arrow_options(Editor& editor) {
  ArrowPart& arrow = editor.doc.current.arrow;
  int type = arrow.arrow_type;
  int colour = colour_to_swatch(arrow.arrow_colour);
  FieldTable table{
      choice_field("Arrow type:", {"Straight", "Pointed"}, type),
      colour_field("Arrow color:", {2, 2}, colour),
  };
  if (run_option_form(editor, table, "ARROW OPTIONS", {20, 8, 40, 16, 21, 11}) == EV_ESC) {
    return EV_ESC;
  }
  arrow.arrow_type = static_cast<int16_t>(type);
  // Wrapped rather than clamped: an entry of 17 selects swatch 1, and 16, shown for a colour
  // outside the table, becomes swatch 0.
  arrow.arrow_colour = static_cast<int16_t>(swatch_colour_wrapped(colour));
  return 1;
}

int edit_frame_options(Editor& editor) {
  FramePart& frame = editor.doc.current.frame;
  // The record counts types from 1 and the choice field from 0. Clamping keeps an odd stored value
  // on a real choice: 0 shows as Single and 7 as Shadow.
  int type = std::clamp<int>(frame.frame_type - 1, 0, 2);
  int colour = colour_to_swatch(frame.frame_colour);
  // The frame's width is a word of its own with no colour in it, hence decode_line_width and not
  // style_values.
  int width = width_to_steps(decode_line_width(frame.frame_width));
  std::string texture = texture_to_text(static_cast<uint16_t>(frame.frame_texture));
  int opaque = frame.frame_fill;
  FieldTable table{
      choice_field("Type:      ", {"Single", "Double", "Shadow"}, type),
      colour_field("Color:      ", {2, 2}, colour),
      integer_field("Width:      ", {2, 2}, width),
      texture_field("Texture:    ", {4, 4}, texture),
      choice_field("Background:", {"Transparent", "Opaque"}, opaque),
  };
  if (run_option_form(editor, table, "FRAME OPTIONS", {18, 8, 38, 22, 19, 11, 16}) == EV_ESC) {
    return EV_ESC;
  }
  frame.frame_type = static_cast<int16_t>(type + 1);
  frame.frame_colour = static_cast<int16_t>(swatch_colour_wrapped(colour));
  frame.frame_width = encode_line_width(steps_to_width(width));
  frame.frame_texture = static_cast<int16_t>(text_to_texture(texture));
  frame.frame_fill = static_cast<int16_t>(opaque);
  return 1;
}

int edit_edge_options(Editor& editor, std::string_view title) {
  // The backdrop belongs to the document, not to the current object, so accepting this form
  // changes it directly.
  BackdropBlock& backdrop = editor.doc.backdrop;
  int foreground = colour_to_swatch(backdrop.backdrop_colour);
  int edge_type = std::clamp<int>(backdrop.edge_type, 0, 2);
  int edge_colour = colour_to_swatch(backdrop.edge_colour);
  double width = points_of(backdrop.edge_width);
  FieldTable table{
      colour_field("Foreground color:", {4, 8}, foreground),
      choice_field("Edge type       ", {"None", "Raised", "Lighted"}, edge_type),
      colour_field("Edge color:      ", {4, 8}, edge_colour),
      real_field("Edge width (pts):", {4, 8}, width),
  };
  if (run_option_form(editor, table, title, {13, 8, 33, 16, 14, 11}) == EV_ESC) return EV_ESC;
  backdrop.backdrop_colour = static_cast<int16_t>(swatch_colour_clamped(foreground));
  backdrop.edge_type = static_cast<int16_t>(edge_type);
  backdrop.edge_colour = static_cast<int16_t>(swatch_colour_clamped(edge_colour));
  backdrop.edge_width = tenths_of(width);
  return 1;
}

int edit_border_options(Editor& editor, std::string_view title, int16_t& border_word,
                        int16_t& box_style) {
  // The low byte is the border type, counted from 0 for None, so it needs no offset as a frame's
  // type does. The high byte is the background colour.
  int type = std::clamp(box_style & 0xFF, 0, 3);
  StyleValues border = style_values(border_word);
  int background = colour_to_swatch((box_style >> 8) & 0xFF);
  FieldTable table{
      choice_field("Border type:    ", {"None", "Single", "Double", "Shadow"}, type),
      colour_field("Border color:    ", {2, 2}, border.colour),
      integer_field("Border width:    ", {2, 2}, border.width),
      colour_field("Background color:", {2, 2}, background),
  };
  if (run_option_form(editor, table, title, {12, 8, 32, 16, 13, 11}) == EV_ESC) return EV_ESC;
  // Both words are the caller's own and are assigned only here, after acceptance.
  border_word = style_word(border);
  // Type 3 (Shadow) on a colour of 7 gives 7 * 256 + 3 = 1795.
  box_style = static_cast<int16_t>(type + swatch_colour_clamped(background) * 256);
  return 1;
}
