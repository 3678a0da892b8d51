// The plot file's buffered, checked writer.
#include "core/draw/plot_file.h"

#include <cstdio>
#include <utility>

// Packs records into a buffer and hands it to an unbuffered stream; a short write sets a failure
// flag that makes later records be dropped until another file is attached. Closing flushes what
// remains.
void plot_file_attach(PlotFile& plot, DosFile file, std::string name) {
  if (file != nullptr) std::setvbuf(file.get(), nullptr, _IONBF, 0);
  plot.file = std::move(file);
  plot.name = std::move(name);
  plot.used = 0;
  plot.failed = false;
}

bool plot_file_flush(PlotFile& plot) {
  if (plot.file == nullptr || plot.failed) return !plot.failed;
  if (plot.used > 0 &&
      std::fwrite(plot.buffer.data(), 1, plot.used, plot.file.get()) != plot.used) {
    plot.failed = true;
  }
  plot.used = 0;
  return !plot.failed;
}

bool plot_file_record(PlotFile& plot, PlotOpcode opcode, std::initializer_list<int16_t> arguments) {
  if (plot.file == nullptr || plot.failed) return true;
  // A record is at most 7 bytes; the buffer is flushed before one would not fit.
  if (plot.used + 1 + 2 * arguments.size() > plot.buffer.size() && !plot_file_flush(plot)) {
    return false;
  }
  // PLOT_MOVETO with 300 and -2 becomes the bytes 1, 44, 1, 254, 255; going through uint16_t gives
  // negative values their two's complement bytes.
  plot.buffer[plot.used++] = opcode;
  for (int16_t argument : arguments) {
    auto bits = static_cast<uint16_t>(argument);
    plot.buffer[plot.used++] = static_cast<uint8_t>(bits & 0xFF);
    plot.buffer[plot.used++] = static_cast<uint8_t>(bits >> 8);
  }
  return true;
}

bool plot_file_close(PlotFile& plot) {
  if (plot.file == nullptr) return !plot.failed;
  bool written = plot_file_flush(plot);
  // Runs even after a failed flush, so the stream is released either way.
  bool closed = std::fclose(plot.file.release()) == 0;
  if (!closed) plot.failed = true;
  return written && closed;
}
