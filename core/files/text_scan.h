// Reading the small text files of the system item by item, as " %d", " %lE" and " %s" read them,
// but bounded: an integer is held to 16 bits, a word to a given length, and nothing can overrun.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The first max_bytes of a file, as they are (a CR reads as white space); nullopt when it cannot
// be opened. The small text files are read through this, so that a huge one cannot exhaust
// memory.
inline constexpr size_t SMALL_TEXT_FILE_LIMIT = 64 * 1024;
std::optional<std::string> read_file_head(std::string_view dos_name,
                                          size_t max_bytes = SMALL_TEXT_FILE_LIMIT);

struct TextScanner {
  std::string_view text;
  size_t position = 0;
};

// Each skips white space first. Nullopt when no item of the kind begins there; the position then
// stays ahead of the offending character, as a failed conversion leaves it.
std::optional<int> scan_int(TextScanner& scanner);  // clamped to -32768..32767
std::optional<double> scan_double(TextScanner& scanner);
std::optional<std::string> scan_word(TextScanner& scanner,
                                     size_t max_length);  // the rest passed over
