// The plot file: the device-independent record of a drawing, for plotter and printer drivers
// outside the system. Nothing in the system reads it back.
//
// A record is one opcode byte followed by 0, 1 or 3 signed 16-bit arguments, least significant
// byte first, with no header, padding or count. Positions and lengths are device units
// (page_to_device, device_length).
//
// Records are gathered in a buffer and reach the file a few KiB at a time; every write is
// checked, and after the first failure nothing more is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/dos_files.h"

enum PlotOpcode : uint8_t {
  PLOT_END = 0,     // always the last record of a complete drawing
  PLOT_MOVETO = 1,  // X, Y
  PLOT_LINETO = 2,  // X, Y
  PLOT_STROKE = 3,
  PLOT_FILL = 4,  // close the subpath, fill all subpaths by the even-odd rule
  // 5 is never written.
  PLOT_DISC = 6,            // X, Y, R
  PLOT_BEGIN = 7,           // pen reset: colour 15, width 0, cap 0, join 0, solid; path discarded
  PLOT_LINE_WIDTH = 8,      // W
  PLOT_LINE_JOIN = 9,       // J: 0 mitre, 1 round
  PLOT_LINE_CAP = 10,       // C: 0 butt, 1 round, 2 projecting square
  PLOT_DASH = 11,           // M: 16-bit mask, bit 0 first along the line
  PLOT_COLOUR = 12,         // c: display colour 0..15
  PLOT_FILL_BACKDROP = 13,  // as PLOT_FILL, for the display's backdrop
  PLOT_NEWPATH = 14,
  PLOT_GSAVE = 15,
  PLOT_GRESTORE = 16,
  PLOT_FILL_GLYPH = 17,  // as PLOT_FILL, for the filled parts of stroke-font glyphs
  PLOT_CLOSEPATH = 18,
};

inline constexpr size_t PLOT_BUFFER_BYTES = 4096;

struct PlotFile {
  DosFile file;      // null while plot output is off
  std::string name;  // the DOS name, for messages
  std::array<uint8_t, PLOT_BUFFER_BYTES> buffer{};
  size_t used = 0;
  bool failed = false;  // a write failed; the file gets nothing more
};

inline bool plot_file_is_open(const PlotFile& plot) { return plot.file != nullptr; }

// Takes an open file for writing. The stream's own buffering is turned off: the records are
// buffered here, so that each write to the file is checked where it happens.
void plot_file_attach(PlotFile& plot, DosFile file, std::string name);

// Appends one record. False when this record made a write fail (reported once by the caller);
// a record after a failure is dropped and returns true.
bool plot_file_record(PlotFile& plot, PlotOpcode opcode, std::initializer_list<int16_t> arguments);

// Writes what is buffered. False when the write fails.
bool plot_file_flush(PlotFile& plot);

// Flushes and closes. False when a write or the close fails.
bool plot_file_close(PlotFile& plot);
