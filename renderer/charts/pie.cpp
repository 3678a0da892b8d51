// The pie chart: the first curve's rows as slices of the disc, each the row's share of their sum,
// clockwise from 12 o'clock, labelled inside or outside with an optional percentage; the slices
// the graph lists are pulled out of the disc.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "core/console/status_box.h"
#include "core/text/number_format.h"
#include "core/text/text_block.h"
#include "renderer/charts/chart_pens.h"
#include "renderer/charts/charts.h"
#include "renderer/renderer.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double HATCH_SPACING = 0.025;
constexpr double SQRT_2 = 1.41421356;
constexpr double SEPARATED_OFFSET = 0.07;
constexpr double PATTERN_GAP = 0.005;  // hatched slices stand apart, solid ones touch

enum PieLabelLocation : int16_t {
  PIE_LABELS_INSIDE = 0,
  PIE_LABELS_OUTSIDE = 1,
};

// A slice's point at angle a (clockwise from +y) and radius r.
Vec3 at_angle(double a, double r) { return {r * std::sin(a), r * std::cos(a), 0}; }
Vec3 plus(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

struct Chord {
  Vec3 from;
  Vec3 to;
};

// What every slice of one pie shares.
struct PieStyle {
  double line_width = 0;
  int label_colour = 0;
  int background = 0;  // FillWord
};

// ---- Hatching a slice -------------------------------------------------------------------------

double cross(Vec3 a, Vec3 b) { return a.x * b.y - a.y * b.x; }

// P lies clockwise of E's radius (within half a turn), or on its line.
bool ahead_of(Vec3 p, Vec3 e) { return p.x * e.y >= p.y * e.x; }

bool between_zero_and(double q, double e) {
  return q >= std::fmin(0.0, e) && q <= std::fmax(0.0, e);
}

// Where the chord's line crosses the line through the centre and the edge point: a multiple of
// the edge point, so "on the radius" is a test of its coordinates against the edge's.
std::optional<Vec3> crossing(const Chord& c, Vec3 edge) {
  Vec3 direction{c.to.x - c.from.x, c.to.y - c.from.y, 0};
  double k = direction.x * c.from.y - direction.y * c.from.x;
  double divisor = cross(edge, direction);
  if (divisor == 0) return std::nullopt;
  double lambda = -(k / divisor);
  return Vec3{lambda * edge.x, lambda * edge.y, 0};
}

bool on_radius(const std::optional<Vec3>& q, Vec3 edge) {
  return q && between_zero_and(q->x, edge.x) && between_zero_and(q->y, edge.y);
}

struct SliceEdges {
  Vec3 start;  // relative to the slice's centre, on the rim
  Vec3 end;
  bool narrow;  // spans less than half a turn
};

bool on_slice_arc(Vec3 p, const SliceEdges& slice) {
  bool after_start = ahead_of(p, slice.start);
  bool after_end = ahead_of(p, slice.end);
  if (after_start && !after_end) return true;
  return !slice.narrow && after_start == after_end;
}

// The pieces of a disc chord (both ends on the rim) that lie in the slice.
std::vector<Chord> chord_in_slice(Chord chord, const SliceEdges& slice) {
  if (slice.start.x == slice.end.x && slice.start.y == slice.end.y) return {};
  bool first_on = on_slice_arc(chord.from, slice);
  bool second_on = on_slice_arc(chord.to, slice);
  if (first_on && !second_on) {
    std::swap(chord.from, chord.to);
    std::swap(first_on, second_on);
  }
  std::optional<Vec3> qs = crossing(chord, slice.start);
  std::optional<Vec3> qe = crossing(chord, slice.end);
  bool qs_on = on_radius(qs, slice.start);
  bool qe_on = on_radius(qe, slice.end);
  if (!first_on && !second_on) {
    if (qs_on && qe_on) return {{*qs, *qe}};
    return {};
  }
  if (!first_on) {
    if (qs_on) return {{*qs, chord.to}};
    if (qe) return {{*qe, chord.to}};
    return {};
  }
  if (slice.narrow || !(qs_on && qe_on)) return {chord};
  // The chord crosses the missing wedge of a wide slice: a piece on each side of it.
  bool start_next_to_first = ahead_of(chord.from, slice.start);
  Vec3 near = start_next_to_first ? *qs : *qe;
  Vec3 far = start_next_to_first ? *qe : *qs;
  return {{chord.from, near}, {far, chord.to}};
}

void draw_chord_in_slice(Drawing& d, const Projection& p, Vec3 offset, const Chord& chord,
                         const SliceEdges& slice) {
  std::vector<Chord> pieces = chord_in_slice(chord, slice);
  if (pieces.empty()) return;
  plot_newpath(d);
  for (const Chord& piece : pieces) {
    move_to_3d(d, p, plus(offset, piece.from));
    line_to_3d(d, p, plus(offset, piece.to));
  }
  plot_stroke(d);
}

// The hatch chords of a pattern, at one distance t from the centre: each line and its mirror.
std::vector<Chord> hatch_chords(int pattern, double t) {
  std::vector<Chord> chords;
  if (pattern == PATTERN_RISING || pattern == PATTERN_FALLING || pattern == PATTERN_CROSS) {
    double q = std::sqrt(0.5 - t * t);
    Vec3 a{-(q + t) / 2, (t - q) / 2, 0};
    Vec3 b{(q - t) / 2, (q + t) / 2, 0};
    if (pattern != PATTERN_FALLING) {  // y = x + t and y = x - t
      chords.push_back({a, b});
      chords.push_back({{-a.x, -a.y, 0}, {-b.x, -b.y, 0}});
    }
    if (pattern != PATTERN_RISING) {  // x + y = t and x + y = -t
      chords.push_back({{-a.x, a.y, 0}, {-b.x, b.y, 0}});
      chords.push_back({{a.x, -a.y, 0}, {b.x, -b.y, 0}});
    }
  } else {
    double q = std::sqrt(0.25 - t * t);
    if (pattern == PATTERN_GRID || pattern == PATTERN_HORIZONTAL) {
      chords.push_back({{-q, t, 0}, {q, t, 0}});
      chords.push_back({{-q, -t, 0}, {q, -t, 0}});
    }
    if (pattern == PATTERN_GRID || pattern == PATTERN_VERTICAL) {
      chords.push_back({{t, -q, 0}, {t, q, 0}});
      chords.push_back({{-t, -q, 0}, {-t, q, 0}});
    }
  }
  return chords;
}

void hatch_slice(GraphState& state, Vec3 offset, double a0, double a1, int pattern) {
  Drawing& d = state.renderer.drawing;
  SliceEdges slice{at_angle(a0, 0.5), at_angle(a1, 0.5), a1 - 3.1416 < a0};
  bool diagonal =
      pattern == PATTERN_RISING || pattern == PATTERN_FALLING || pattern == PATTERN_CROSS;
  double step = diagonal ? SQRT_2 * HATCH_SPACING : HATCH_SPACING;
  double limit = diagonal ? 0.7071 : 0.5;
  for (double t = step / 2; t < limit; t += step) {
    if (graph_aborted(state)) return;
    for (const Chord& chord : hatch_chords(pattern, t)) {
      draw_chord_in_slice(d, state.projection, offset, chord, slice);
    }
  }
}

// ---- Slices -----------------------------------------------------------------------------------

void draw_pie_slice(GraphState& state, const PieStyle& style, Vec3 offset, double a0, double a1,
                    int colour, int pattern) {
  if (graph_aborted(state)) return;
  Drawing& d = state.renderer.drawing;
  const Projection& p = state.projection;
  put_on_pen(d, {style.line_width, colour, DASH_SOLID});
  plot_set_line_cap(d, CAP_ROUND);
  plot_set_line_join(d, JOIN_ROUND);
  draw_arc_3d(d, p, offset, 0.5, a0, a1);
  line_to_3d(d, p, offset);
  plot_closepath(d);
  if (pattern == PATTERN_SOLID) {
    plot_gsave(d);
    plot_fill(d);
    plot_grestore(d);
    plot_set_colour(d, style.label_colour);
    plot_stroke(d);
    return;
  }
  if (is_filled(static_cast<int16_t>(style.background))) {
    fill_path_in_colour(d, fill_colour(static_cast<int16_t>(style.background)));
  }
  plot_stroke(d);
  if (pattern != PATTERN_NONE) hatch_slice(state, offset, a0, a1, pattern);
}

void draw_empty_pie(GraphState& state, const PieStyle& style, int fill_mode) {
  Drawing& d = state.renderer.drawing;
  put_on_pen(d, {style.line_width, style.label_colour, DASH_SOLID});
  draw_circle_at_origin(d, state.projection, 0.5);
  if (fill_mode == FILL_SOLID) {
    plot_gsave(d);
    plot_fill(d);
    plot_grestore(d);
  } else if (is_filled(static_cast<int16_t>(style.background))) {
    fill_path_in_colour(d, fill_colour(static_cast<int16_t>(style.background)));
  }
  plot_stroke(d);
}

// ---- Labels -----------------------------------------------------------------------------------

struct PieText {
  TextContext context;
  double height;
  int colour;
  bool blank_inset;  // texts on the slices are drawn on a cleared box
};

// A label beside the pie stands on the background: only texts on the slices are blanked.
enum PieTextPlace { ON_SLICE, BESIDE_PIE };

void draw_pie_text(PieText& text, const std::string& s, Vec3 origin, int justify,
                   PieTextPlace place = ON_SLICE) {
  TextFrame frame = upright_text_frame(origin.x, origin.y, text.height);
  place_text_justified(text.context, s, frame, justify);
  if (text.blank_inset && place == ON_SLICE) {
    fill_text_background_box(text.context, s, frame, 0.1 * text.height);
    // The box stays as the path; the glyphs must not stroke it.
    plot_newpath(*text.context.drawing);
  }
  draw_marked_up_text(text.context, s, frame, text.colour);
}

// A leader line from the rim outward and across, and the label beyond its end.
void draw_outside_label(GraphState& state, PieText& text, const PieStyle& style, Vec3 offset,
                        double mid, const std::string& label) {
  Drawing& d = state.renderer.drawing;
  const Projection& p = state.projection;
  Vec3 rim = plus(offset, at_angle(mid, 0.52));
  Vec3 bend = plus(offset, at_angle(mid, 0.57));
  bool right = 0.57 * std::sin(mid) >= 0;
  Vec3 end{bend.x + (right ? 0.05 : -0.05), bend.y, 0};
  put_on_pen(d, {style.line_width, style.label_colour, DASH_SOLID});
  plot_newpath(d);
  move_to_3d(d, p, rim);
  line_to_3d(d, p, bend);
  line_to_3d(d, p, end);
  plot_stroke(d);
  Vec3 origin{end.x + (right ? text.height : -text.height), end.y - text.height / 2, 0};
  draw_pie_text(text, label, origin, right ? STRING_JUSTIFY_LEFT : STRING_JUSTIFY_RIGHT,
                BESIDE_PIE);
}

}  // namespace

std::string pie_percentage_text(double percent, int precision, bool labels_outside) {
  precision = std::clamp(precision, 0, MAX_NUMBER_PRECISION);
  if (!std::isfinite(percent)) percent = 0;
  char buffer[96];  // 100 with 32 decimals and the signs
  std::snprintf(buffer, sizeof buffer, labels_outside ? "%.*f%%" : "(%.*f%%)", precision, percent);
  return buffer;
}

std::vector<bool> parse_separated_slices(std::string_view list, int row_count) {
  std::vector<bool> flags(static_cast<size_t>(std::max(row_count, 0)), false);
  std::string text;
  for (char c : list) {
    if (c != ' ') text += c;
  }
  size_t pos = 0;
  // A slice number: the first character counts as a digit, the digits after it add places.
  // Numbers are 1-based, with 0 also meaning the first slice.
  auto read_number = [&]() {
    long n = text[pos] - '0';
    ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      n = std::clamp(10 * n + (text[pos] - '0'), -1000000L, 1000000L);
      ++pos;
    }
    return n == 0 ? 0L : n - 1;
  };
  const long last = row_count - 1L;
  while (pos < text.size()) {
    long n = read_number();
    if (pos >= text.size() || text[pos] == ',') {
      if (n >= 0 && n <= last) flags[static_cast<size_t>(n)] = true;
      ++pos;
      continue;
    }
    ++pos;  // the character that starts a range
    long m = pos < text.size() ? read_number() : n;
    ++pos;  // the character that ends the range
    if (last < 0 || std::max(n, m) < 0) continue;
    long low = std::clamp(std::min(n, m), 0L, last);
    long high = std::clamp(std::max(n, m), 0L, last);
    for (long i = low; i <= high; ++i) flags[static_cast<size_t>(i)] = true;
  }
  return flags;
}

namespace {

constexpr double LABEL_RADIUS = 0.3;  // where a slice's own texts are centred
constexpr int16_t PERCENTAGES_SHOWN = 1;

// Each row's share of the sum, or nothing when the rows sum to 0 or less: whether there is a pie
// is asked of the row values as they stand, while a slice counts a negative value as 0. The values
// are first taken relative to the largest in size, so that values near the largest number still
// add up.
std::optional<std::vector<double>> slice_shares(const CurveData& curve, int32_t rows) {
  std::vector<double> values(static_cast<size_t>(rows));
  double largest = 0;
  for (int32_t i = 0; i < rows; ++i) {
    double v = pie_row_value(curve, i);
    values[static_cast<size_t>(i)] = std::isfinite(v) ? v : 0.0;
    largest = std::max(largest, std::fabs(values[static_cast<size_t>(i)]));
  }
  if (!(largest > 0)) return std::nullopt;
  double row_sum = 0;
  double sum = 0;
  for (double& v : values) {
    v /= largest;
    row_sum += v;
    v = std::max(v, 0.0);
    sum += v;
  }
  if (!(row_sum > 0)) return std::nullopt;
  for (double& v : values) v /= sum;
  return values;
}

// The slices clockwise from 12 o'clock, each coloured in turn and hatched by the fill mode.
void draw_slices(GraphState& state, const PieStyle& style, int fill_mode,
                 const std::vector<double>& shares, const std::vector<bool>& separated) {
  double a0 = 0;
  for (size_t i = 0; i < shares.size() && !graph_aborted(state); ++i) {
    double a = shares[i] * 2 * PI;
    double mid = a0 + a / 2;
    int pattern = legend_fill_pattern(fill_mode, static_cast<int>(i));
    double shift = separated[i] ? SEPARATED_OFFSET : pattern == PATTERN_SOLID ? 0.0 : PATTERN_GAP;
    int colour = COLOUR_TABLE[(i + 1) % 8 + 1];
    draw_pie_slice(state, style, at_angle(mid, shift), a0, a0 + a, colour, pattern);
    a0 += a;
  }
}

// One slice's label and percentage: outside, the label stands beyond a leader line and the
// percentage on the slice; inside, both stand on the slice, the label above.
void draw_slice_texts(GraphState& state, PieText& text, const PieStyle& style, Vec3 offset,
                      double mid, const std::string& label, const std::string* percent,
                      bool outside) {
  const double h = text.height;
  Vec3 centre = plus(offset, at_angle(mid, LABEL_RADIUS));
  if (outside) {
    if (!label.empty()) draw_outside_label(state, text, style, offset, mid, label);
    if (percent) {
      draw_pie_text(text, *percent, {centre.x, centre.y - h / 2, 0}, STRING_JUSTIFY_CENTRE);
    }
    return;
  }
  if (!label.empty()) {
    double y = centre.y - h / 2 + (percent ? h / 2 : 0);
    draw_pie_text(text, label, {centre.x, y, 0}, STRING_JUSTIFY_CENTRE);
  }
  if (percent) {
    double y = centre.y - h / 2 - (label.empty() ? 0 : h / 2);
    draw_pie_text(text, *percent, {centre.x, y, 0}, STRING_JUSTIFY_CENTRE);
  }
}

void draw_slice_labels(GraphState& state, const PieStyle& style, double text_height,
                       const std::vector<double>& shares, const std::vector<bool>& separated) {
  const GraphPart& graph = state.graph;
  const AxisRecord& x_axis = graph.axes[0];
  const std::vector<std::string>& labels = state.curve.labels.labels;
  PieText text{.context = graph_text_context(state),
               .height = text_height,
               .colour = style.label_colour,
               .blank_inset = x_axis.suppression != 0};
  const bool outside = graph.header.type_option_1 == PIE_LABELS_OUTSIDE;
  const bool percentages = graph.header.show_percentages == PERCENTAGES_SHOWN;
  const std::string no_label;
  double a0 = 0;
  for (size_t i = 0; i < shares.size() && !graph_aborted(state); ++i) {
    double a = shares[i] * 2 * PI;
    double mid = a0 + a / 2;
    a0 += a;
    Vec3 offset = separated[i] ? at_angle(mid, SEPARATED_OFFSET) : Vec3{0, 0, 0};
    const std::string& label = i < labels.size() ? labels[i] : no_label;
    std::string percent = pie_percentage_text(shares[i] * 100, x_axis.precision, outside);
    draw_slice_texts(state, text, style, offset, mid, label, percentages ? &percent : nullptr,
                     outside);
  }
}

}  // namespace

void draw_pie_chart(GraphState& state) {
  if (graph_aborted(state)) return;
  Renderer& r = state.renderer;
  const GraphPart& graph = state.graph;
  const AxisRecord& x_axis = graph.axes[0];
  const int fill_mode = graph.header.type_option_2;
  const PieStyle style{.line_width = decode_width_colour(graph.header.axis_style).width,
                       .label_colour = x_axis.number_colour,
                       .background = graph.header.background};
  plot_begin(r.drawing);
  put_on_pen(r.drawing, {style.line_width, style.label_colour, DASH_SOLID});
  set_text_height_points(r.text, x_axis.number_size / 10.0);
  const double text_height = r.text.text_height;

  CurveData& curve = state.curve;
  if (prepare_graph_curve(state, 0) != 1 ||
      !open_data_file_at_set(curve, curve.options.data_set_index, state.services)) {
    show_renderer_error(r, "No data for piechart");
    draw_empty_pie(state, style, fill_mode);
    return;
  }
  bool read = read_labelled_data(curve, state.services);
  close_data_file(curve);
  if (!read) return;
  const auto rows = static_cast<int32_t>(std::min<uint32_t>(
      curve.store.total_rows, static_cast<uint32_t>(std::max(curve.store.rows_per_block, 0))));
  const std::optional<std::vector<double>> shares = slice_shares(curve, rows);
  if (!shares) {
    draw_empty_pie(state, style, fill_mode);
    return;
  }
  const std::vector<bool> separated = parse_separated_slices(graph.graph_text_1, rows);
  draw_slices(state, style, fill_mode, *shares, separated);
  draw_slice_labels(state, style, text_height, *shares, separated);
}
