// Displays on disk: read whole, written whole beside the old file and renamed over it.
#include "core/display/display_io.h"
#include "core/files/safe_write.h"
#include "platform/dos_files.h"

namespace {

// The first step of a display read; each later step reads as much as all before it, so that
// the display is parsed a number of times that grows with the logarithm of its size.
constexpr size_t FIRST_READ_BYTES = 64 * 1024;

// How much of the bytes the display takes when they hold all of it: every object its count
// promises; all of them when damage ends the reading there. Nothing when they are cut short.
std::optional<size_t> whole_display_length(std::string_view bytes) {
  DisplayStream stream = start_display_stream(bytes);
  while (read_next_object(stream)) {
  }
  if (stream.status == DISPLAY_CUT_SHORT) return std::nullopt;
  return stream.status == DISPLAY_READ_OK ? stream.in.cursor.position : bytes.size();
}

}  // namespace

std::optional<std::string> read_display_bytes(std::FILE* file) {
  std::string bytes;
  size_t step = FIRST_READ_BYTES;
  for (;;) {
    const size_t before = bytes.size();
    bytes.resize(before + step);
    const size_t got = std::fread(bytes.data() + before, 1, step, file);
    bytes.resize(before + got);
    if (std::ferror(file)) return std::nullopt;
    if (got < step) return bytes;
    if (const auto length = whole_display_length(bytes)) {
      bytes.resize(*length);
      return bytes;
    }
    step = bytes.size();
  }
}

std::optional<std::string> read_display_file_bytes(std::string_view dos_name) {
  DosFile file = dos_open(dos_name, "rb");
  if (!file) return std::nullopt;
  return read_display_bytes(file.get());
}

DisplayReadResult read_display_file(std::string_view dos_name) {
  std::optional<std::string> bytes = read_display_file_bytes(dos_name);
  if (!bytes) return {.status = DISPLAY_NOT_OPENED};
  return read_display(*bytes);
}

bool write_display_file(std::string_view dos_name, const DisplayFile& display) {
  return safe_write_file(dos_name, write_display(display));
}
