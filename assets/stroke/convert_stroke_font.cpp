// Builds one stroke font (.FNT) from a Latin and a Greek Hershey font (.jhf).
//
//   convert_stroke_font OUT.FNT latin.jhf greek.jhf
//
// A .jhf file holds one glyph a record, for the codes 32 to 127 in order: a five-digit glyph
// number, a three-digit count of coordinate pairs, then the pairs as letters offset from 'R'. The
// first pair is the glyph's left and right edge; " R" lifts the pen. x grows to the right and y
// downwards, and the baseline of every set we read lies at y = 9.
//
// The .FNT file puts the printable ASCII glyphs (32..126) of the Latin set at their codes and the
// Greek set 128 higher. The Greek sets hold the letters in alphabet order from A; they are moved so
// that each letter sits under the Latin letter one types for it (a alpha, m mu, p pi, W Omega), and
// the set's last glyph, the degree sign, moves to 128 + '#'.
//
// The cell reaches from the highest stroke of any glyph down to the deepest descender, plus two
// units, so that lines of text set one cell apart never touch.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int HERSHEY_BASELINE = 9;
constexpr int FIRST_CODE = 32;
constexpr int SET_SIZE = 96;  // codes 32..127
constexpr int GREEK_OFFSET = 128;
constexpr int LEADING_UNITS = 2;

// The letter typed for each Greek letter, in Greek alphabet order (alpha, beta, gamma, ... omega).
constexpr char GREEK_KEYS[] = "abgdezhqiklmnxoprstufcyw";
constexpr int GREEK_LETTERS = 24;

// Op bytes of the .FNT format.
constexpr uint8_t OP_MOVE = 1;
constexpr uint8_t OP_LINE = 2;
constexpr uint8_t OP_STROKE = 3;
constexpr uint8_t Y_NEGATED = 0x80;

struct Point {
  int x;
  int y;
};

// One glyph as the .jhf file draws it: polylines between pen lifts.
struct HersheyGlyph {
  int left = 0;
  int right = 0;
  std::vector<std::vector<Point>> polylines;
};

struct FontGlyph {
  int code;
  HersheyGlyph glyph;
};

int coordinate(char letter) { return static_cast<unsigned char>(letter) - 'R'; }

// The count of coordinate pairs in columns 5-7, or 0 when it is not a number.
int pair_count(const std::string& record) {
  if (record.size() < 8) return 0;
  int count = 0;
  for (size_t i = 5; i < 8; ++i) {
    char c = record[i];
    if (c == ' ') continue;
    if (c < '0' || c > '9') return 0;
    count = count * 10 + (c - '0');
  }
  return count;
}

std::optional<HersheyGlyph> parse_glyph(const std::string& record) {
  if (record.size() < 10) return std::nullopt;
  int pairs = pair_count(record);
  if (pairs < 1 || record.size() < 8 + 2 * static_cast<size_t>(pairs)) return std::nullopt;
  HersheyGlyph glyph;
  glyph.left = coordinate(record[8]);
  glyph.right = coordinate(record[9]);
  std::vector<Point> line;
  for (int p = 1; p < pairs; ++p) {
    char cx = record[8 + 2 * p];
    char cy = record[9 + 2 * p];
    if (cx == ' ' && cy == 'R') {
      if (!line.empty()) glyph.polylines.push_back(line);
      line.clear();
      continue;
    }
    line.push_back({coordinate(cx), coordinate(cy)});
  }
  if (!line.empty()) glyph.polylines.push_back(line);
  return glyph;
}

// Reads the records of a .jhf file. A record longer than one line continues on the next.
std::optional<std::vector<HersheyGlyph>> read_hershey_font(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "convert_stroke_font: cannot open %s\n", path.c_str());
    return std::nullopt;
  }
  std::vector<HersheyGlyph> glyphs;
  std::string line;
  std::string record;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (record.empty() && line.find_first_not_of(' ') == std::string::npos) continue;
    record += line;
    int pairs = pair_count(record);
    if (record.size() < 8 + 2 * static_cast<size_t>(std::max(pairs, 1))) continue;
    auto glyph = parse_glyph(record);
    if (!glyph) {
      std::fprintf(stderr, "convert_stroke_font: bad glyph record in %s: %s\n", path.c_str(),
                   record.c_str());
      return std::nullopt;
    }
    glyphs.push_back(*glyph);
    record.clear();
  }
  if (!record.empty() || glyphs.size() != SET_SIZE) {
    std::fprintf(stderr, "convert_stroke_font: %s holds %zu glyphs, not %d\n", path.c_str(),
                 glyphs.size(), SET_SIZE);
    return std::nullopt;
  }
  return glyphs;
}

int greek_target(int set_code) {
  for (int k = 0; k < GREEK_LETTERS; ++k) {
    if (set_code == 'a' + k) return GREEK_OFFSET + GREEK_KEYS[k];
    if (set_code == 'A' + k) return GREEK_OFFSET + GREEK_KEYS[k] - 'a' + 'A';
  }
  if (set_code == 127) return GREEK_OFFSET + '#';  // the degree sign
  bool letter = (set_code >= 'a' && set_code <= 'z') || (set_code >= 'A' && set_code <= 'Z');
  if (letter || set_code == '#') return -1;  // unused letter places; '#' yields to the degree sign
  return GREEK_OFFSET + set_code;
}

std::vector<FontGlyph> assemble_font(const std::vector<HersheyGlyph>& latin,
                                     const std::vector<HersheyGlyph>& greek) {
  std::vector<FontGlyph> font;
  for (int i = 0; i < SET_SIZE; ++i) {
    int code = FIRST_CODE + i;
    if (code < 127) font.push_back({code, latin[i]});
  }
  for (int i = 0; i < SET_SIZE; ++i) {
    int target = greek_target(FIRST_CODE + i);
    if (target >= 0) font.push_back({target, greek[i]});
  }
  std::sort(font.begin(), font.end(),
            [](const FontGlyph& a, const FontGlyph& b) { return a.code < b.code; });
  return font;
}

struct CellMetrics {
  int top;  // the cell's top line in Hershey y
  int cell_units;
  int descent_units;
};

CellMetrics measure_cell(const std::vector<FontGlyph>& font) {
  int highest = HERSHEY_BASELINE;
  int deepest = HERSHEY_BASELINE;
  for (const FontGlyph& entry : font) {
    for (const auto& line : entry.glyph.polylines) {
      for (Point p : line) {
        highest = std::min(highest, p.y);
        deepest = std::max(deepest, p.y);
      }
    }
  }
  int descent = deepest - HERSHEY_BASELINE;
  int cell = HERSHEY_BASELINE - highest + descent + LEADING_UNITS;
  return {HERSHEY_BASELINE - cell, cell, descent};
}

void put_word(std::string& out, int value) {
  auto word = static_cast<uint16_t>(static_cast<int16_t>(value));
  out.push_back(static_cast<char>(word & 0xFF));
  out.push_back(static_cast<char>(word >> 8));
}

// One glyph record: code, bearing, advance, count, then the ops, xs and ys. Each polyline is
// stroked on its own, so that no glyph path ever holds more than one subpath.
std::optional<std::string> encode_glyph(const FontGlyph& entry, const CellMetrics& cell) {
  std::vector<uint8_t> ops, xs, ys;
  for (const auto& line : entry.glyph.polylines) {
    if (line.size() < 2) continue;  // a lone point would draw nothing
    for (size_t i = 0; i < line.size(); ++i) {
      int x = line[i].x - entry.glyph.left;
      int y = line[i].y - cell.top;
      uint8_t flags = 0;
      if (y < 0) {
        flags = Y_NEGATED;
        y = -y;
      }
      if (x < 0 || x > 255 || y > 255) return std::nullopt;
      ops.push_back(static_cast<uint8_t>((i == 0 ? OP_MOVE : OP_LINE) | flags));
      xs.push_back(static_cast<uint8_t>(x));
      ys.push_back(static_cast<uint8_t>(y));
    }
    ops.push_back(OP_STROKE);
    xs.push_back(0);
    ys.push_back(0);
  }
  int advance = entry.glyph.right - entry.glyph.left;
  if (advance < 0 || advance > 255 || ops.size() > 32767) return std::nullopt;
  std::string out;
  put_word(out, entry.code);
  out.push_back(0);  // left bearing: x is already counted from the glyph's left edge
  out.push_back(static_cast<char>(advance));
  put_word(out, static_cast<int>(ops.size()));
  out.append(ops.begin(), ops.end());
  out.append(xs.begin(), xs.end());
  out.append(ys.begin(), ys.end());
  return out;
}

bool write_file(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: convert_stroke_font OUT.FNT latin.jhf greek.jhf\n");
    return 2;
  }
  auto latin = read_hershey_font(argv[2]);
  auto greek = read_hershey_font(argv[3]);
  if (!latin || !greek) return 1;

  std::vector<FontGlyph> font = assemble_font(*latin, *greek);
  CellMetrics cell = measure_cell(font);
  std::string bytes;
  put_word(bytes, static_cast<int>(font.size()));
  put_word(bytes, cell.cell_units);
  put_word(bytes, cell.descent_units);
  for (const FontGlyph& entry : font) {
    auto record = encode_glyph(entry, cell);
    if (!record) {
      std::fprintf(stderr, "convert_stroke_font: glyph %d does not fit the format\n", entry.code);
      return 1;
    }
    bytes += *record;
  }
  if (!write_file(argv[1], bytes)) {
    std::fprintf(stderr, "convert_stroke_font: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
