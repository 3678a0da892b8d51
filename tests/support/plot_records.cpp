/*
 * Turns the bytes of a plot file into something tests can compare, in two passes. The first cuts
 * the bytes into records of an opcode and its 16-bit arguments; the second replays those records,
 * tracking pen and path, and notes a path at each stroke or fill.
 */
#include "tests/support/plot_records.h"

#include <cstdint>

#include "core/draw/plot_file.h"

namespace {

// Must agree with the file format: a wrong count makes the parser take argument bytes for the next
// opcode.
int argument_count(int opcode) {
  switch (opcode) {
    case PLOT_MOVETO:
    case PLOT_LINETO:
      return 2;
    case PLOT_DISC:
      return 3;
    case PLOT_LINE_WIDTH:
    case PLOT_LINE_JOIN:
    case PLOT_LINE_CAP:
    case PLOT_DASH:
    case PLOT_COLOUR:
      return 1;
    default:
      return 0;
  }
}

// Low byte first and signed: FE FF gives -2. The casts to uint8_t stop a char above 7F from
// spreading its sign over the high byte.
int16_t word(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                              (static_cast<uint8_t>(bytes[at + 1]) << 8));
}

}  // namespace

std::vector<PlotRecord> parse_plot_records(const std::string& bytes) {
  std::vector<PlotRecord> list;
  size_t at = 0;
  while (at < bytes.size()) {
    PlotRecord record{static_cast<uint8_t>(bytes[at++]), {}};
    for (int i = 0; i < argument_count(record.opcode) && at + 1 < bytes.size(); ++i, at += 2) {
      record.arguments.push_back(word(bytes, at));
    }
    list.push_back(record);
  }
  return list;
}

std::vector<PlotPath> plot_paths(const std::vector<PlotRecord>& records) {
  std::vector<PlotPath> list;
  PlotPath current;
  // A single slot, not a stack: a second save replaces the first. It holds the path's points as
  // well as the pen.
  PlotPath saved = current;
  for (const PlotRecord& record : records) {
    const std::vector<int>& a = record.arguments;
    switch (record.opcode) {
      case PLOT_GSAVE:
        saved = current;
        break;
      case PLOT_GRESTORE:
        current = saved;
        break;
      case PLOT_BEGIN:
        current = PlotPath{};
        break;
      case PLOT_COLOUR:
        current.colour = a[0];
        break;
      case PLOT_LINE_WIDTH:
        current.width = a[0];
        break;
      case PLOT_DASH:
        current.dash = a[0];
        break;
      case PLOT_NEWPATH:
        current.points.clear();
        break;
      case PLOT_MOVETO:
      case PLOT_LINETO:
        current.points.push_back({static_cast<double>(a[0]), static_cast<double>(a[1])});
        break;
      case PLOT_STROKE:
      case PLOT_FILL:
        list.push_back(current);
        list.back().filled = record.opcode == PLOT_FILL;
        // The points go but the pen stays, so the next path is painted with the same colour, width
        // and dash.
        current.points.clear();
        break;
      case PLOT_FILL_GLYPH:
        current.points.clear();
        break;
      default:
        break;
    }
  }
  return list;
}
