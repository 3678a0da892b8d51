// Bitmap fonts: registering .FON files, choosing one by an option string, drawing with it.
//
// Matching: the fonts of the named face (all fonts without t'...') that pass the pitch options
// are candidates; the first whose height and width equal the asked ones (those asked) is taken.
// With b and no exact match the nearest is taken, a pixel of height counting twice a pixel of
// width; when the named face has no font at all, b looks among every face. nN takes the Nth font
// registered, counting from 1. A v (vector fonts) matches nothing: all fonts here are bitmaps.
#include "platform/bitmap_fonts.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/dos_files.h"
#include "platform/font_file.h"
#include "platform/graphics_state.h"

namespace {

// One loaded font and the host path it was read from; the path is what register_fonts compares to
// recognise a file it already holds.
struct RegisteredFont {
  std::string host_path;
  BitmapFont font;
};

// The order of fonts carries meaning: nN counts along it and the first match wins in choose_font.
// The font in use is kept as an index because a push_back may move the elements, which would leave
// a pointer dangling; -1 means no font is set.
struct FontRegistry {
  std::vector<RegisteredFont> fonts;
  int current = -1;  // index into fonts
};

FontRegistry& registry() {
  static FontRegistry fonts;
  return fonts;
}

// An empty optional means the option was not given, which differs from a given value of 0: h0 asks
// for height 0, while no h accepts every height.
struct FontOptions {
  std::optional<std::string> face;
  std::optional<int> height;
  std::optional<int> width;
  std::optional<int> number;
  bool best_fit = false;
  bool fixed_only = false;
  bool proportional_only = false;
  bool vector_only = false;
};

// The casts to unsigned char are needed because tolower is undefined for negative values, which a
// face name with characters above 127 gives where char is signed.
bool same_face(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// A number after an option letter; none when no digit follows or it is absurdly long.
std::optional<int> read_number(std::string_view text, size_t& at) {
  const size_t start = at;
  long value = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    value = value * 10 + (text[at] - '0');
    // Checked after each digit, so value cannot overflow however long the run is: 100000 still
    // passes, 100001 is refused.
    if (value > 100000) return std::nullopt;
    ++at;
  }
  if (at == start) return std::nullopt;
  return static_cast<int>(value);
}

// Reads the options from left to right, letters in either case; a repeated option overwrites the
// earlier one. "t'helv'h12w10b" gives face helv, height 12, width 10 and best_fit. One bad option
// rejects the whole string.
std::optional<FontOptions> parse_options(std::string_view text) {
  FontOptions options;
  size_t at = 0;
  while (at < text.size()) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at++])));
    switch (letter) {
      case ' ':
      case '\t':
        break;
      case 't': {
        if (at >= text.size() || text[at] != '\'') return std::nullopt;
        // The search starts behind the opening quote, so blanks and option letters inside the name
        // are taken as part of it.
        const size_t end = text.find('\'', at + 1);
        if (end == std::string_view::npos) return std::nullopt;
        options.face = std::string{text.substr(at + 1, end - at - 1)};
        at = end + 1;
        break;
      }
      case 'h':
        // The test is whether a number was read, not whether it is nonzero, so h0 is accepted
        // here.
        if (!(options.height = read_number(text, at))) return std::nullopt;
        break;
      case 'w':
        if (!(options.width = read_number(text, at))) return std::nullopt;
        break;
      case 'n':
        if (!(options.number = read_number(text, at))) return std::nullopt;
        break;
      case 'b':
        options.best_fit = true;
        break;
      case 'f':
        options.fixed_only = true;
        break;
      case 'p':
        options.proportional_only = true;
        break;
      case 'r':
        break;  // raster fonts: every font here is one
      case 'v':
        options.vector_only = true;
        break;
      default:
        return std::nullopt;
    }
  }
  return options;
}

// With both f and p no font passes, since each font fails one of the two tests.
bool passes_pitch(const FontOptions& options, const BitmapFont& font) {
  const bool fixed = (font.flags & FONT_FIXED_PITCH) != 0;
  if (options.fixed_only && !fixed) return false;
  if (options.proportional_only && fixed) return false;
  return !options.vector_only;
}

// A size that was not asked for adds nothing. Asked for h12w10, a font of height 14 and width 9 is
// 2 * 2 + 1 = 5 away; 0 means that every asked size is met exactly.
long size_distance(const FontOptions& options, const BitmapFont& font) {
  const long height = options.height ? std::labs(font.height - *options.height) : 0;
  const long width = options.width ? std::labs(font.width - *options.width) : 0;
  return 2 * height + width;
}

// Returns an index into fonts, or -1. A number decides alone: face, size, pitch and v are then not
// looked at, and n0 or a number past the last font gives -1.
int choose_font(const std::vector<RegisteredFont>& fonts, const FontOptions& options) {
  if (options.number) {
    const int index = *options.number - 1;
    return index >= 0 && index < static_cast<int>(fonts.size()) ? index : -1;
  }
  auto candidate = [&](const BitmapFont& font, bool any_face) {
    return passes_pitch(options, font) &&
           (any_face || !options.face || same_face(font.face, *options.face));
  };
  // When neither height nor width is asked, every candidate has distance 0, so the first one
  // registered is taken.
  for (size_t i = 0; i < fonts.size(); ++i) {
    if (candidate(fonts[i].font, false) && size_distance(options, fonts[i].font) == 0) {
      return static_cast<int>(i);
    }
  }
  if (!options.best_fit) return -1;
  // The pitch options count here too: a face whose fonts all fail them is treated as absent, and
  // the search below widens to every face.
  const bool face_known = std::any_of(fonts.begin(), fonts.end(), [&](const RegisteredFont& f) {
    return candidate(f.font, false);
  });
  int best = -1;
  long best_distance = LONG_MAX;
  for (size_t i = 0; i < fonts.size(); ++i) {
    if (!candidate(fonts[i].font, !face_known)) continue;
    const long distance = size_distance(options, fonts[i].font);
    // Strictly less, so of two fonts equally near the one registered first stays.
    if (distance < best_distance) {
      best = static_cast<int>(i);
      best_distance = distance;
    }
  }
  return best;
}

// The pointer leads into the registry's vector, so it must not be kept across register_fonts or
// unregister_fonts.
const BitmapFont* current_font() {
  const FontRegistry& fonts = registry();
  return fonts.current >= 0 ? &fonts.fonts[fonts.current].font : nullptr;
}

// "C:\DIR\*.FON" -> "C:\DIR\"; "*.FON" -> "".
std::string_view directory_part(std::string_view pattern) {
  // The colon counts as a separator, so "D:*.FON" gives "D:"; the separator stays on the result so
  // that a file name can be appended directly.
  const size_t cut = pattern.find_last_of("\\/:");
  return cut == std::string_view::npos ? std::string_view{} : pattern.substr(0, cut + 1);
}

}  // namespace

int register_fonts(std::string_view dos_pattern) {
  FontRegistry& fonts = registry();
  DosFind find;
  int registered = 0;
  const std::string directory{directory_part(dos_pattern)};
  for (auto entry = dos_find_first(dos_pattern, DOS_ATTR_NORMAL, find); entry;
       entry = dos_find_next(find)) {
    // The entry holds only a bare name, so the pattern's directory is put back in front before it
    // is resolved.
    const std::string path = host_path(directory + entry->name);
    if (path.empty()) continue;
    // A file registered before is counted but not loaded again. Repeating a call therefore still
    // reports success, and the numbers nN refers to do not shift.
    const bool known =
        std::any_of(fonts.fonts.begin(), fonts.fonts.end(),
                    [&](const RegisteredFont& font) { return font.host_path == path; });
    if (known) {
      ++registered;
      continue;
    }
    std::string error;
    std::optional<BitmapFont> font = read_font_file(path, error);
    if (!font) {  // a damaged file is passed over; the others still count
      std::fprintf(stderr, "MERIDOVA: font passed over: %s\n", error.c_str());
      continue;
    }
    // Appending leaves the existing indices alone, so the font in use remains the same one.
    fonts.fonts.push_back(RegisteredFont{path, std::move(*font)});
    ++registered;
  }
  return registered > 0 ? registered : -1;
}

// Both must be reset together: a leftover index would make current_font reach into an empty
// vector.
void unregister_fonts() {
  registry().fonts.clear();
  registry().current = -1;
}

// The current font is replaced only after parsing and choosing have both succeeded, so a failure
// leaves it as it was.
int set_font(std::string_view options) {
  const std::optional<FontOptions> parsed = parse_options(options);
  if (!parsed) return -1;
  FontRegistry& fonts = registry();
  const int chosen = choose_font(fonts.fonts, *parsed);
  if (chosen < 0) return -1;
  fonts.current = chosen;
  return 0;
}

void draw_font_text(std::string_view text) {
  const BitmapFont* font = current_font();
  if (font == nullptr) return;
  GraphicsState& state = graphics_state();
  // A copy, because every row is placed from the starting point; the position itself moves only
  // once, at the end.
  const PixelPoint origin = state.position;
  const PixelRect& clip = state.clip;
  long x = origin.x;
  for (const char c : text) {
    const Glyph* glyph = find_glyph(*font, static_cast<unsigned char>(c));
    // font_text_width skips missing characters in the same way, so the measured width equals the
    // distance drawn.
    if (glyph == nullptr) continue;
    for (int row = 0; row < font->height; ++row) {
      const long y = static_cast<long>(origin.y) + row;
      // Both edges of the clip region are inclusive. Clipped pixels are skipped one by one while x
      // still advances, so clipping does not change where the text ends.
      if (y < clip.y1 || y > clip.y2) continue;
      uint8_t* pixels = state.screen->pixels + static_cast<size_t>(y) * state.width;
      for (int column = 0; column < glyph->advance; ++column) {
        const long px = x + column;
        if (px < clip.x1 || px > clip.x2) continue;
        if (glyph_pixel(*font, *glyph, column, row)) pixels[px] = state.colour;
      }
    }
    x += glyph->advance;
  }
  // The sum is kept in a long and brought back into int range before it is stored as the new
  // position.
  const long end = std::clamp(x, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX));
  // The rectangle's corners are inclusive, hence the - 1: text 20 pixels wide from x = 10 covers
  // 10 to 29, and the position moves to 30.
  const PixelRect drawn{std::max<int>(origin.x, clip.x1), std::max<int>(origin.y, clip.y1),
                        static_cast<int>(std::min<long>(end - 1, clip.x2)),
                        static_cast<int>(std::min<long>(origin.y + font->height - 1L, clip.y2))};
  record_text_run(*state.screen, drawn, text, false);
  state.position.x = static_cast<int>(end);
  state.chain_segments = 0;  // a line from here does not continue a figure
  bump_frame(*state.screen);
}

// Adds up the advances without regard to position or clip region.
int font_text_width(std::string_view text) {
  const BitmapFont* font = current_font();
  if (font == nullptr) return 0;
  int width = 0;
  for (const char c : text) {
    if (const Glyph* glyph = find_glyph(*font, static_cast<unsigned char>(c))) {
      width += glyph->advance;
    }
  }
  return width;
}

int font_height() {
  const BitmapFont* font = current_font();
  return font != nullptr ? font->height : 0;
}
