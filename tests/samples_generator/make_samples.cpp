// make_samples: writes the sample data files and displays into a folder (samples/ by default).
//
//   make_samples [FOLDER]
//
// Every value is computed here (damped waves, a ripple, seeded normal samples, a rose), so the
// files are the same on every run. The displays go through the one display writer and the data
// files are written as the editor writes its own: header form, CR LF, each value as "%lG ".
// Together the displays show all thirteen graph types; beside them stand a library graph and a
// colour map.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/data/editor_data.h"
#include "core/display/display_io.h"
#include "core/text/text_grid.h"

namespace {

using Row = std::vector<double>;

// A data set in header form: "rows columns", then the rows.
std::string data_set(const std::vector<Row>& rows) {
  size_t columns = rows.empty() ? 0 : rows.front().size();
  std::string text = std::to_string(rows.size()) + " " + std::to_string(columns) + "\r\n";
  for (const Row& row : rows) {
    for (double value : row) text += format_data_value(value);
    text += "\r\n";
  }
  return text;
}

// Rows whose first cell is a label, quoted so that a label may hold blanks.
struct LabelledRow {
  const char* label;
  Row values;
};

std::string labelled_set(const std::vector<LabelledRow>& rows) {
  std::string text =
      std::to_string(rows.size()) + " " + std::to_string(rows.front().values.size() + 1) + "\r\n";
  for (const LabelledRow& row : rows) {
    text += "\"" + std::string(row.label) + "\" ";
    for (double value : row.values) text += format_data_value(value);
    text += "\r\n";
  }
  return text;
}

// A surface grid: row 0 holds a placeholder and the column coordinates, each further row its row
// coordinate and its values. The comment line tells the reader that the set is a grid.
std::string surface_set(double low, double high, int nodes,
                        const std::function<double(double, double)>& height) {
  std::vector<Row> rows;
  Row top{0};
  auto coordinate = [&](int k) { return low + (high - low) * k / (nodes - 1); };
  for (int j = 0; j < nodes; ++j) top.push_back(coordinate(j));
  rows.push_back(top);
  for (int i = 0; i < nodes; ++i) {
    Row row{coordinate(i)};
    for (int j = 0; j < nodes; ++j) row.push_back(height(coordinate(i), coordinate(j)));
    rows.push_back(row);
  }
  return "\\ Data format: Surface\r\n" + data_set(rows);
}

// Seeded normal samples by the polar method over a linear congruential sequence.
struct NormalSource {
  uint32_t state;
  double uniform() {
    state = state * 1664525u + 1013904223u;
    return (static_cast<double>(state >> 8) + 0.5) / 16777216.0;
  }
  double next() {
    for (;;) {
      double u = 2 * uniform() - 1;
      double v = 2 * uniform() - 1;
      double s = u * u + v * v;
      if (s > 0 && s < 1) return u * std::sqrt(-2 * std::log(s) / s);
    }
  }
};

constexpr double DEGREE = std::numbers::pi / 180;

// ---- Data files -------------------------------------------------------------------------------

std::string damped_wave() {
  std::vector<Row> rows;
  for (int i = 0; i <= 200; ++i) {
    double t = i * 0.05;
    rows.push_back({t, std::exp(-t / 3) * std::cos(2 * t)});
  }
  return data_set(rows);
}

// The wave's envelope every half unit, one value missing (NaN): the curve bridges it.
std::string envelope() {
  std::string text = "21 2\r\n";
  for (int i = 0; i <= 20; ++i) {
    double t = i * 0.5;
    text += format_data_value(t);
    text += i == 13 ? std::string("NaN ") : format_data_value(std::exp(-t / 3));
    text += "\r\n";
  }
  return text;
}

std::string ripple() {
  return surface_set(-8, 8, 33, [](double x, double y) {
    double r = std::hypot(x, y);
    return r < 1e-9 ? 1.0 : std::sin(r) / r;
  });
}

// The colour map of the ripple: each row a level and the colour from that level up, numbered as
// in the forms' colour panel. From the troughs to the peak: dark blue, blue, dark cyan, cyan,
// green, yellow and red.
std::string ripple_bands() {
  return data_set({{-0.3, 8}, {-0.1, 2}, {0.05, 11}, {0.2, 4}, {0.4, 3}, {0.6, 7}, {0.8, 5}});
}

std::string lissajous() {
  std::vector<Row> rows;
  for (int i = 0; i <= 200; ++i) {
    double t = i * std::numbers::pi / 100;
    rows.push_back({std::sin(3 * t), std::sin(2 * t)});
  }
  return data_set(rows);
}

// Pairs of independent normal samples, the second narrower: a bell in each column.
std::string normal_pairs() {
  NormalSource source{20261229u};
  std::vector<Row> rows;
  for (int i = 0; i < 1000; ++i) {
    double a = source.next();
    double b = 0.7 * source.next();
    rows.push_back({a, b});
  }
  return data_set(rows);
}

// A rose of six leaves: the radius |cos 3a| and the angle a in degrees.
std::string rose() {
  std::vector<Row> rows;
  for (int degrees = 0; degrees <= 360; degrees += 2) {
    rows.push_back({std::fabs(std::cos(3 * degrees * DEGREE)), static_cast<double>(degrees)});
  }
  return data_set(rows);
}

std::string harvest() {
  return labelled_set({{"North", {42, 18, 25}},
                       {"East", {30, 34, 12}},
                       {"South", {21, 15, 38}},
                       {"Hill farm", {12, 26, 9}}});
}

// A random bit stream at one bit a unit, with smooth transitions and a little noise: laid over
// itself every two bits it draws an open eye.
std::string bit_stream() {
  NormalSource source{7u};
  std::vector<double> bits(42);
  for (double& bit : bits) bit = source.uniform() < 0.5 ? -1 : 1;
  std::vector<Row> rows;
  for (int i = 0; i <= 800; ++i) {
    double t = i * 0.05;
    int k = static_cast<int>(t);
    double phase = t - k;
    double from = bits[static_cast<size_t>(k)];
    double to = bits[static_cast<size_t>(k) + 1];
    double level =
        phase < 0.7
            ? from
            : from + (to - from) * (1 - std::cos((phase - 0.7) / 0.3 * std::numbers::pi)) / 2;
    rows.push_back({t, level + 0.04 * source.next()});
  }
  return data_set(rows);
}

// A load swept in frequency: a series resonance near f = 1 with a resistance that rises.
std::string load_sweep() {
  std::vector<Row> rows;
  for (int i = 0; i <= 100; ++i) {
    double f = std::pow(10.0, -0.7 + 1.4 * i / 100);
    rows.push_back({0.4 + 0.3 * f, 1.2 * (f - 1 / f)});
  }
  return data_set(rows);
}

// A soft limiter: the characteristic the transfer graph maps its input through.
std::string limiter() {
  std::vector<Row> rows;
  for (int i = 0; i <= 40; ++i) {
    double x = -2 + i * 0.1;
    rows.push_back({x, std::tanh(1.5 * x)});
  }
  return data_set(rows);
}

std::string sine_input() {
  std::vector<Row> rows;
  for (int i = 0; i <= 100; ++i) {
    double t = i * 0.1;
    rows.push_back({t, 1.8 * std::sin(2 * std::numbers::pi * t / 5)});
  }
  return data_set(rows);
}

// Contour rings of a hill: one set per level, each a closed ellipse of x, y and the level.
std::string hill_contours() {
  std::string text;
  for (int level = 1; level <= 4; ++level) {
    double a = 4.6 - level;
    double b = 0.6 * a;
    std::vector<Row> rows;
    // Each ring starts at its own bearing, so that the level labels stand apart.
    for (int degrees = 0; degrees <= 360; degrees += 6) {
      double angle = (degrees + 50 * level) * DEGREE;
      rows.push_back({a * std::cos(angle), b * std::sin(angle), 10.0 * level});
    }
    text += data_set(rows);
  }
  return text;
}

// ---- Displays ---------------------------------------------------------------------------------

// Lines of one colour and one justification, as the text editor would store them.
PackedText packed_lines(const std::vector<std::string>& lines, int colour = 15,
                        TextJustify justify = TEXT_JUSTIFY_CENTRE) {
  TextGrid grid = cleared_text_grid(justify);
  for (size_t row = 0; row < lines.size() && row < TEXT_GRID_LINES; ++row) {
    const std::string& line = lines[row];
    for (size_t i = 0; i < line.size() && i < TEXT_GRID_COLUMNS; ++i) {
      grid.cells[row][i] = {static_cast<int16_t>(static_cast<unsigned char>(line[i])),
                            static_cast<int16_t>(colour)};
    }
  }
  return encode_text_grid(grid);
}

PackedText packed(const std::string& line, int colour = 15) { return packed_lines({line}, colour); }

struct AxisRange {
  double minimum;
  double maximum;
  double major_step;
  double minor_step;
};

void set_axis(AxisRecord& axis, AxisRange range) {
  axis.autoscale = 0;
  axis.minimum = range.minimum;
  axis.maximum = range.maximum;
  axis.major_step = range.major_step;
  axis.minor_step = range.minor_step;
}

CurveRecord curve(const std::string& data_spec, int primary, int secondary) {
  CurveRecord c;
  c.data_spec = data_spec;
  c.primary_colour = static_cast<int16_t>(primary);
  c.secondary_colour = static_cast<int16_t>(secondary);
  c.symbol_size = 0.01;
  return c;
}

// A graph in the middle of the page; the Y and Z axes stand upright.
DisplayObject graph_object(int graph_type, double size = 17000) {
  DisplayObject object;
  object.kind = OBJECT_GRAPH;
  object.placement.origin_x = 15000;
  object.placement.origin_y = 12000;
  object.placement.size_x = object.placement.size_y = object.placement.size_z = size;
  object.graph.header.graph_type = static_cast<int16_t>(graph_type);
  object.graph.legend_placement.origin_x = 24000;
  object.graph.legend_placement.origin_y = 5500;
  object.graph.legend_placement.size_x = object.graph.legend_placement.size_y = 14000;
  object.graph.axes[1].orientation = 1;
  object.graph.axes[2].orientation = 1;
  return object;
}

// Turned `turn` degrees about the upright axis, then tipped `tip` degrees toward the viewer.
void turn_in_space(PlacementBlock& placement, double turn, double tip) {
  double ct = std::cos(turn * DEGREE), st = std::sin(turn * DEGREE);
  double cp = std::cos(tip * DEGREE), sp = std::sin(tip * DEGREE);
  placement.matrix = {ct, st * sp, -st * cp, -st, ct * sp, -ct * cp, 0, cp, sp};
}

DisplayObject title_text(const std::string& line, double y = 2200) {
  DisplayObject object;
  object.kind = OBJECT_TEXT;
  object.placement.origin_x = 15000;
  object.placement.origin_y = y;
  object.text.text = packed(line, 14);
  return object;
}

DisplayFile display_of(std::vector<DisplayObject> objects) {
  DisplayFile display;
  display.header.date_text = "Tue Dec 29, 2026";
  display.objects = std::move(objects);
  return display;
}

DisplayObject xy_graph() {
  DisplayObject object = graph_object(GRAPH_XY);
  GraphPart& g = object.graph;
  g.legend_placement.origin_x = 21500;
  set_axis(g.axes[0], {0, 10, 2, 0.5});
  set_axis(g.axes[1], {-1, 1, 0.5, 0.1});
  g.axis_titles[0] = packed("Time (ms)");
  g.axis_titles[1] = packed("Amplitude (mV)");
  CurveRecord wave = curve("WAVE", 14, 1);
  wave.legend_text = "Damped wave";
  wave.curve_line_width = 0.0021;
  wave.area_fill = 5;  // down to the value 0
  CurveRecord bound = curve("ENVELOPE", 12, 12);
  bound.legend_text = "Envelope e{U-t/3}";
  bound.symbol_type = 1;
  bound.curve_line_texture = static_cast<int16_t>(0xFF00);
  g.curves = {wave, bound};
  return object;
}

// What sets one sample graph apart from the next: its type and size, whether it turns in space,
// the axes it fixes with their titles, and its curves. A graph made from a recipe has no legend:
// its one curve, or its axis titles, say what it shows.
struct GraphRecipe {
  int graph_type;
  std::array<std::optional<AxisRange>, 3> ranges{};
  std::array<const char*, 3> titles{};  // nullptr: the axis keeps no title
  std::vector<CurveRecord> curves;
  double size = 17000;
  bool turned = false;  // 3-D: turned 35 degrees about the upright axis and tipped 25
  bool flat_z = false;  // a 2-D graph whose third axis (points, time, levels) lies flat
};

DisplayObject graph_from(const GraphRecipe& recipe) {
  DisplayObject object = graph_object(recipe.graph_type, recipe.size);
  if (recipe.turned) turn_in_space(object.placement, 35, 25);
  GraphPart& g = object.graph;
  g.header.legend_style = 0;
  for (size_t k = 0; k < g.axes.size(); ++k) {
    if (recipe.ranges[k]) set_axis(g.axes[k], *recipe.ranges[k]);
    if (recipe.titles[k] != nullptr) g.axis_titles[k] = packed(recipe.titles[k]);
  }
  if (recipe.flat_z) g.axes[2].orientation = 0;
  g.curves = recipe.curves;
  return object;
}

DisplayObject surface_graph() {
  CurveRecord sheet = curve("RIPPLE", 0, 0);
  sheet.colormap_file = "BANDS";
  sheet.area_fill = 1;
  DisplayObject object = graph_from(
      {.graph_type = GRAPH_SURFACE,
       .ranges = {AxisRange{-8, 8, 4, 1}, AxisRange{-8, 8, 4, 1}, AxisRange{-0.4, 1, 0.2, 0.1}},
       .titles = {"x", "y", "sin r / r"},
       .curves = {sheet},
       .size = 13000,
       .turned = true});
  GraphPart& g = object.graph;
  g.header.type_option_1 = 1;  // hidden lines removed
  g.axes[0].suppression = g.axes[1].suppression = 2;
  return object;
}

DisplayObject parametric_graph() {
  DisplayObject object =
      graph_from({.graph_type = GRAPH_PARAMETRIC,
                  .ranges = {AxisRange{-1, 1, 0.5, 0.1}, AxisRange{-1, 1, 0.5, 0.1},
                             AxisRange{0, 200, 50, 10}},
                  .titles = {"x = sin 3t", "y = sin 2t", "Point"},
                  .curves = {curve("LISSA", 11, 11)},
                  .flat_z = true});
  for (AxisRecord& axis : object.graph.axes) axis.number_size = 180;
  return object;
}

DisplayObject histogram_1_graph() {
  CurveRecord bell = curve("NORMAL", 15, 9);
  bell.area_fill = 1;
  return graph_from({.graph_type = GRAPH_HISTO_1,
                     .ranges = {AxisRange{-4, 4, 1, 0.25},  // bins a quarter wide
                                AxisRange{0, 120, 20, 10}},
                     .titles = {"Value", "Count of 1000"},
                     .curves = {bell}});
}

DisplayObject histogram_2_graph() {
  DisplayObject object = graph_from(
      {.graph_type = GRAPH_HISTO_2,
       .ranges = {AxisRange{-3, 3, 1, 0.5}, AxisRange{-3, 3, 1, 0.5}, AxisRange{0, 200, 50, 10}},
       .titles = {"a", "b"},
       .curves = {curve("NORMAL", 15, 4)},
       .size = 13000,
       .turned = true});
  GraphPart& g = object.graph;
  g.header.type_option_1 = 1;
  g.axes[0].suppression = g.axes[1].suppression = 2;
  return object;
}

DisplayObject polar_graph() {
  CurveRecord leaves = curve("ROSE/C", 13, 13);
  leaves.curve_line_width = 0.0021;
  DisplayObject object =
      graph_from({.graph_type = GRAPH_POLAR,
                  .ranges = {AxisRange{0, 1, 0.25, 0.05}, AxisRange{0, 360, 30, 10}},
                  .curves = {leaves}});
  GraphPart& g = object.graph;
  g.header.grid_style = encode_width_colour(0, 7);
  g.axes[0].number_size = 140;
  g.axes[1].suppression = 2;
  return object;
}

DisplayObject harvest_series(int graph_type, int bar_type, int fill) {
  DisplayObject object = graph_object(graph_type);
  GraphPart& g = object.graph;
  g.header.type_option_1 = static_cast<int16_t>(bar_type);
  g.header.type_option_2 = static_cast<int16_t>(fill);
  AxisRecord& value_axis = graph_type == GRAPH_BAR ? g.axes[0] : g.axes[1];
  AxisRecord& category_axis = graph_type == GRAPH_BAR ? g.axes[1] : g.axes[0];
  category_axis.number_format = 0;  // the row labels
  set_axis(category_axis, {0, 1, 0.2, 0.04});
  set_axis(value_axis, bar_type == 2 ? AxisRange{0, 100, 20, 5} : AxisRange{0, 50, 10, 5});
  value_axis.orientation = graph_type == GRAPH_BAR ? 0 : 1;
  category_axis.orientation = graph_type == GRAPH_BAR ? 1 : 0;
  const char* names[] = {"Wheat", "Oats", "Barley"};
  const int colours[] = {14, 10, 12};
  for (int k = 0; k < 3; ++k) {
    CurveRecord series = curve("HARVEST/C1/C" + std::to_string(k + 2), colours[k], colours[k]);
    series.legend_text = names[k];
    g.curves.push_back(series);
  }
  return object;
}

DisplayObject pie_graph() {
  DisplayObject object =
      graph_from({.graph_type = GRAPH_PIE, .curves = {curve("HARVEST", 15, 15)}, .size = 15000});
  GraphPart& g = object.graph;
  g.header.type_option_1 = 1;  // labels outside
  g.header.type_option_2 = 2;  // solid slices
  g.header.show_percentages = 1;
  g.graph_text_1 = "3";  // the third slice pulled out
  return object;
}

DisplayObject eye_graph() {
  DisplayObject object =
      graph_from({.graph_type = GRAPH_EYE,
                  .ranges = {AxisRange{0, 2, 0.5, 0.1}, AxisRange{-1.5, 1.5, 0.5, 0.1}},
                  .titles = {"Bit times", "Volts"},
                  .curves = {curve("BITS", 10, 10)}});
  object.graph.graph_text_1 = "2";  // two bit times a sweep
  return object;
}

DisplayObject smith_graph() {
  CurveRecord load = curve("LOAD", 12, 12);
  load.curve_line_width = 0.0028;
  DisplayObject object = graph_from({.graph_type = GRAPH_SMITH, .curves = {load}});
  GraphPart& g = object.graph;
  g.header.grid_style = encode_width_colour(0, 7);
  g.axes[0].number_size = g.axes[1].number_size = 120;
  g.axes[1].orientation = 0;
  return object;
}

DisplayObject transfer_graph() {
  return graph_from(
      {.graph_type = GRAPH_TRANSFER,
       .ranges = {AxisRange{-2, 2, 1, 0.5}, AxisRange{-1, 1, 0.5, 0.1}, AxisRange{0, 10, 5, 1}},
       .titles = {"In", "Out", "Time"},
       .curves = {curve("LIMITER", 14, 14), curve("SINE", 11, 11)},
       .flat_z = true});
}

DisplayObject topograph_graph() {
  DisplayObject object = graph_from({.graph_type = GRAPH_TOPOGRAPH,
                                     .ranges = {AxisRange{-5, 5, 1, 0.5}, AxisRange{-5, 5, 1, 0.5}},
                                     .titles = {"East (km)", "North (km)"},
                                     .curves = {curve("HILL", 10, 10)},
                                     .flat_z = true});
  object.graph.axes[2].number_size = 140;
  return object;
}

DisplayObject page_object(ObjectKind kind, double x, double y, double degrees = 0) {
  DisplayObject object;
  object.kind = kind;
  object.placement.origin_x = x;
  object.placement.origin_y = y;
  double c = std::cos(degrees * DEGREE), s = std::sin(degrees * DEGREE);
  object.placement.matrix = {c, s, 0, -s, c, 0, 0, 0, 1};
  return object;
}

// A page without graphs: a backdrop, texts that show the markup, frames and arrows.
DisplayFile page_display() {
  DisplayObject title = page_object(OBJECT_TEXT, 15000, 3500);
  title.text.text_box = make_box_style(BORDER_SHADOW, 1);
  title.text.text_border = encode_width_colour(0.002, 14);
  title.text.text = packed_lines({"Heat flow q = -{Gl} dT/dx", "in W/m{U2}, T in {G#}C"}, 14);

  DisplayObject notes = page_object(OBJECT_TEXT, 9500, 11500);
  notes.text.text_box = make_box_style(BORDER_SINGLE, 0);
  notes.text.text_border = encode_width_colour(0.002, 11);
  notes.text.text = packed_lines({"Markup:", "x{U2} and x{L0}", "{Ga}, {Gm}, {Gp}, {GW}",
                                  "{H5tall} and {H2small}", "a brace: \\{"},
                                 15, TEXT_JUSTIFY_LEFT);

  DisplayObject turned = page_object(OBJECT_TEXT, 22000, 11000, 20);
  turned.text.text = packed_lines({"Turned 20{G#}"}, 10);

  DisplayObject frame = page_object(OBJECT_FRAME, 22000, 11000);
  frame.frame = {.frame_type = BORDER_DOUBLE,
                 .frame_colour = 12,
                 .frame_fill = 0,
                 .frame_texture = static_cast<int16_t>(0xF0F0),
                 .frame_width = 0,
                 .corner_1_x = -0.3,
                 .corner_1_y = -0.15,
                 .corner_2_x = 0.3,
                 .corner_2_y = 0.15};

  DisplayObject arrow = page_object(OBJECT_ARROW, 16500, 17500, 160);
  arrow.arrow = {.arrow_texture = -1,
                 .arrow_type = ARROW_POINTED,
                 .arrow_colour = 14,
                 .head_x = -0.2,
                 .head_y = 0,
                 .tail_x = 0.2,
                 .tail_y = 0};

  DisplayFile display = display_of({title, notes, turned, frame, arrow});
  display.backdrop = {.backdrop_on = 1,
                      .backdrop_colour = 8,
                      .edge_colour = 7,
                      .edge_type = EDGE_LIGHTED,
                      .spare_1 = 0,
                      .spare_2 = 0,
                      .edge_width = 100};
  return display;
}

struct SampleFile {
  std::string name;
  std::string bytes;
};

std::vector<SampleFile> sample_files() {
  return {
      {"WAVE.DAT", damped_wave()},
      {"ENVELOPE.DAT", envelope()},
      {"RIPPLE.DAT", ripple()},
      {"BANDS.DAT", ripple_bands()},
      {"LISSA.DAT", lissajous()},
      {"NORMAL.DAT", normal_pairs()},
      {"ROSE.DAT", rose()},
      {"HARVEST.DAT", harvest()},
      {"BITS.DAT", bit_stream()},
      {"LOAD.DAT", load_sweep()},
      {"LIMITER.DAT", limiter()},
      {"SINE.DAT", sine_input()},
      {"HILL.DAT", hill_contours()},
      {"XY.DCF", write_display(display_of({title_text("A damped wave"), xy_graph()}))},
      {"SURFACE.DCF", write_display(display_of({surface_graph()}))},
      {"PARAM.DCF", write_display(display_of({parametric_graph()}))},
      {"HISTO1.DCF", write_display(display_of({histogram_1_graph()}))},
      {"HISTO2.DCF", write_display(display_of({histogram_2_graph()}))},
      {"POLAR.DCF", write_display(display_of({polar_graph()}))},
      {"COLUMN.DCF", write_display(display_of({harvest_series(GRAPH_COLUMN, 0, 1)}))},
      {"BAR.DCF", write_display(display_of({harvest_series(GRAPH_BAR, 2, 2)}))},
      {"PIE.DCF", write_display(display_of({pie_graph()}))},
      {"EYE.DCF", write_display(display_of({eye_graph()}))},
      {"SMITH.DCF", write_display(display_of({smith_graph()}))},
      {"TRANSFER.DCF", write_display(display_of({transfer_graph()}))},
      {"TOPO.DCF", write_display(display_of({topograph_graph()}))},
      {"PAGE.DCF", write_display(page_display())},
      {"WAVE.LCF", write_library_graph({DISPLAY_VERSION, xy_graph().placement, xy_graph().graph})},
  };
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : "samples";
  int failures = 0;
  for (const SampleFile& file : sample_files()) {
    std::string path = folder + "/" + file.name;
    if (!write_file(path, file.bytes)) {
      std::fprintf(stderr, "make_samples: cannot write %s\n", path.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
