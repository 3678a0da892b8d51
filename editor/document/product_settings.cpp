/*
 * Converts the settings between the editor's record and the bytes of the initialization file, and
 * reads and writes that file. Reading lays what the file supplies over a full set of defaults, so
 * a short or missing file still gives a complete record. Writing goes to the disk only when the
 * bytes differ from those already there.
 */
#include "editor/document/product_settings.h"

#include <array>
#include <cctype>

#include "core/files/binary_io.h"
#include "core/files/paths.h"
#include "core/files/safe_write.h"
#include "editor/ui/message.h"
#include "platform/dos_files.h"

namespace {

constexpr size_t MAX_DATA_DIRECTORY = 65;

}  // namespace

ProductSettings parse_product_settings(std::string_view bytes, const ProductSettings& defaults) {
  ProductSettings settings = defaults;
  ByteCursor cursor{bytes};
  std::array<int16_t, 7> first{};
  const size_t got = bin_read_words(cursor, first);
  int* const fields[] = {&settings.auto_redraw,     &settings.create_backup, &settings.screen_font,
                         &settings.print_font,      &settings.long_menus,    &settings.snap_grid,
                         &settings.snap_grid_pixels};
  // Only the words that were read are copied. A file of 6 bytes holds three, so auto_redraw,
  // create_backup and screen_font come from it and the other fields keep their defaults.
  for (size_t i = 0; i < got; ++i) *fields[i] = first[i];
  // A font number names one of the stroke fonts; any other comes from a damaged file.
  const auto is_font = [](int font) { return font >= 0 && font < STROKE_FONT_COUNT; };
  if (!is_font(settings.screen_font)) settings.screen_font = defaults.screen_font;
  if (!is_font(settings.print_font)) settings.print_font = defaults.print_font;
  if (got < first.size() || bytes.size() < DATA_DIRECTORY_OFFSET) return settings;
  // Word 17 starts at byte 17 * 2 = 34; it and word 18 fill bytes 34 to 37, right up to the
  // directory.
  cursor.position = 34;  // past the reserved words
  std::array<int16_t, 2> carried{};
  bin_read_words(cursor, carried);
  settings.settings_word_17 = carried[0];
  settings.settings_word_18 = carried[1];
  const std::string_view rest = bytes.substr(DATA_DIRECTORY_OFFSET);
  const size_t end = rest.find('\0');
  // An empty directory is refused as well, so the default one stays in force.
  if (end != std::string_view::npos && end > 0 && end <= MAX_DATA_DIRECTORY) {
    settings.data_directory = std::string(rest.substr(0, end));
  }
  return settings;
}

std::string format_product_settings(const ProductSettings& settings) {
  std::array<int16_t, PRODUCT_SETTINGS_WORDS> words{};
  const int values[] = {settings.auto_redraw,     settings.create_backup, settings.screen_font,
                        settings.print_font,      settings.long_menus,    settings.snap_grid,
                        settings.snap_grid_pixels};
  // Words 7 to 16 are not set here and go out as zero; the reader jumps over them.
  for (size_t i = 0; i < std::size(values); ++i) words[i] = static_cast<int16_t>(values[i]);
  words[17] = static_cast<int16_t>(settings.settings_word_17);
  words[18] = static_cast<int16_t>(settings.settings_word_18);
  std::string bytes;
  bin_write_words(bytes, words);
  // Cut to the length the parser accepts, because it rejects a longer name whole instead of
  // shortening it.
  bin_write_string(bytes, settings.data_directory.substr(0, MAX_DATA_DIRECTORY));
  return bytes;
}

std::string product_settings_path(std::string_view home_directory) {
  return build_file_path("MERIDOVA", home_directory, "INI");
}

void read_product_settings(Editor& editor) {
  ProductSettings defaults;
  // The snap grid in force serves as its own default, so without a file it stays as it was, while
  // the other settings fall back to their initial values.
  defaults.snap_grid = editor.settings.snap_grid;
  defaults.snap_grid_pixels = editor.settings.snap_grid_pixels;
  defaults.data_directory = upper_case(dos_current_directory());
  const auto bytes = dos_read_file(product_settings_path(editor.ui.home_directory));
  editor.settings = bytes ? parse_product_settings(*bytes, defaults) : defaults;
  // The toolkit has its own copy of the directory, which must follow the settings whenever they
  // are read.
  editor.ui.data_directory = editor.settings.data_directory;
}

bool write_product_settings(Editor& editor) {
  const std::string path = product_settings_path(editor.ui.home_directory);
  const std::string bytes = format_product_settings(editor.settings);
  // Written before every hand-over: a file that already holds these bytes is left alone, so
  // that an unchanged setting costs no rewrite and no wait for the disk.
  if (dos_read_file(path) == bytes) return true;
  if (safe_write_file(path, bytes)) return true;
  show_error(editor.ui, "Unable to save initialization file");
  return false;
}
