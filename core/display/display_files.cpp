// Displays on disk: read whole, written whole beside the old file and renamed over it.
#include "core/display/display_io.h"
#include "core/files/safe_write.h"
#include "platform/dos_files.h"

DisplayReadResult read_display_file(std::string_view dos_name) {
  std::optional<std::string> bytes = dos_read_file(dos_name);
  if (!bytes) return {.status = DISPLAY_NOT_OPENED};
  return read_display(*bytes);
}

bool write_display_file(std::string_view dos_name, const DisplayFile& display) {
  return safe_write_file(dos_name, write_display(display));
}
