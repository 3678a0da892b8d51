// Reading and loading stroke fonts, and the text height.
#include "core/text/stroke_font.h"

#include <optional>

#include "core/files/binary_io.h"
#include "core/files/paths.h"
#include "platform/dos_files.h"

// The doubled bit is tested first, so it wins when both are set: with y 20, op 0x42 gives 40, op
// 0x81 gives -20 and op 0xC1 gives 40.
int glyph_element_y(uint8_t op, uint8_t y) {
  if (op & GLYPH_Y_DOUBLED) return 2 * y;  // doubled, never negated
  if (op & GLYPH_Y_NEGATED) return -y;
  return y;
}

double font_descent(const StrokeText& text) {
  if (text.font.cell_units == 0) return 0.0;
  // The height comes first so that the arithmetic stays in doubles; descent_units / cell_units
  // alone would be an integer division, and 7 / 28 would be 0.
  return text.text_height * text.font.descent_units / text.font.cell_units;
}

namespace {

// The highest point of the glyphs of codes first..last in font units below the cell's top line,
// or nothing when none of them has a point.
std::optional<int> highest_stroke(const GlyphTable& font, int first, int last) {
  std::optional<int> top;
  for (int code = first; code <= last; ++code) {
    const Glyph& glyph = font.glyphs[static_cast<size_t>(code)];
    for (size_t s = 0; s < glyph.ops.size(); ++s) {
      int op = glyph.ops[s] & GLYPH_OP_MASK;
      // Elements with other ops do not count as points, so their y bytes must not raise the top.
      if (op != GLYPH_MOVE && op != GLYPH_LINE) continue;
      int y = glyph_element_y(glyph.ops[s], glyph.ys[s]);
      // y grows downward, so the smallest is the highest; it is negative for a point above the top
      // line.
      if (!top || y < *top) top = y;
    }
  }
  return top;
}

}  // namespace

double figure_height(const StrokeText& text) {
  const GlyphTable& font = text.font;
  if (font.cell_units == 0) return 0.0;
  std::optional<int> top = highest_stroke(font, '0', '9');
  if (!top) top = highest_stroke(font, 0, GLYPH_CODES - 1);
  if (!top) return 0.0;
  // With a height of 0.1, a cell of 20 units and a top at 4, the figures rise 0.1 * 16 / 20 =
  // 0.08.
  return text.text_height * (font.cell_units - *top) / font.cell_units;
}

void set_text_height_points(StrokeText& text, double points) {
  text.text_height = points_to_page_units(points);
  // font_descent reads text_height, so this comes second. Loading a font leaves text_descent
  // alone; call this again after a load.
  text.text_descent = font_descent(text);
}

namespace {

std::optional<int16_t> read_word(ByteCursor& in) {
  int16_t word = 0;
  if (bin_read_words(in, std::span<int16_t>(&word, 1)) != 1) return std::nullopt;
  return word;
}

std::optional<std::vector<uint8_t>> read_array(ByteCursor& in, size_t count) {
  std::vector<uint8_t> bytes(count);
  // A count of 0 is a success with an empty array, and the cursor does not move.
  if (count != 0 && bin_read_bytes(in, bytes) != count) return std::nullopt;
  return bytes;
}

// One glyph record; false when the bytes run out inside it or its count is negative.
bool read_glyph_record(ByteCursor& in, GlyphTable& table) {
  auto code = read_word(in);
  uint8_t metrics[2];
  if (!code || bin_read_bytes(in, metrics) != 2) return false;
  auto count = read_word(in);
  if (!count || *count < 0) return false;
  // Ops, xs and ys follow one another as whole arrays of the same length. A failed read makes the
  // later ones nullopt, so testing ys covers all three.
  auto ops = read_array(in, static_cast<size_t>(*count));
  auto xs = ops ? read_array(in, ops->size()) : std::nullopt;
  auto ys = xs ? read_array(in, ops->size()) : std::nullopt;
  if (!ys) return false;
  if (*code < 0 || *code >= GLYPH_CODES) return true;  // no entry for it; its bytes are passed
  // The entry is touched after the whole record has been read, so a record cut short leaves an
  // earlier glyph of that code intact.
  Glyph& glyph = table.glyphs[static_cast<size_t>(*code)];
  // The bearing byte is signed: 0xFE is -2.
  glyph.left_bearing = static_cast<int8_t>(metrics[0]);
  glyph.advance = metrics[1];
  glyph.ops = std::move(*ops);
  glyph.xs = std::move(*xs);
  glyph.ys = std::move(*ys);
  return true;
}

}  // namespace

FontParse parse_stroke_font(std::string_view bytes, GlyphTable& table) {
  ByteCursor in{bytes};
  auto glyph_count = read_word(in);
  auto cell_units = read_word(in);
  auto descent_units = read_word(in);
  if (!glyph_count || !cell_units || !descent_units) return FONT_DAMAGED;
  // A negative cell would draw every glyph mirrored and measure text backwards.
  if (*glyph_count < 0 || *cell_units < 0 || *descent_units < 0) return FONT_DAMAGED;
  table.cell_units = *cell_units;
  table.descent_units = *descent_units;
  for (int i = 0; i < *glyph_count; ++i) {
    if (!read_glyph_record(in, table)) return FONT_DAMAGED;
  }
  return FONT_PARSED;
}

std::string stroke_font_path(std::string_view home_directory, int font) {
  // A number without a name gives one such as FONT5, which load_stroke_font needs for its message.
  std::string name = font >= 0 && font < STROKE_FONT_COUNT ? STROKE_FONT_NAMES[font]
                                                           : "FONT" + std::to_string(font);
  return build_file_path(name, home_directory, STROKE_FONT_EXTENSION);
}

StrokeFontLoad load_stroke_font(StrokeText& text, int font, std::string_view home_directory,
                                const TextMessageSink& show_error) {
  if (font == text.font.current_font) return FONT_ALREADY_CURRENT;
  // The fresh table has a cell of 0, so after a failed load the descent and figure height are 0.
  text.font = GlyphTable{};
  text.font.current_font = font;

  std::string path = stroke_font_path(home_directory, font);
  std::optional<std::string> bytes;
  if (font >= 0 && font < STROKE_FONT_COUNT) bytes = dos_read_file(path);
  if (!bytes) {
    show_error("Error finding " + path);
    return FONT_NOT_FOUND;
  }
  if (parse_stroke_font(*bytes, text.font) == FONT_DAMAGED) {
    show_error("File " + path + " corrupted");
  }
  // Damage is reported through show_error alone; the result is still FONT_LOADED.
  return FONT_LOADED;
}
