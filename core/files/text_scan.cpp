#include "core/files/text_scan.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "platform/dos_files.h"

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

void skip_space(TextScanner& scanner) {
  while (scanner.position < scanner.text.size() && is_space(scanner.text[scanner.position])) {
    ++scanner.position;
  }
}

// A leading sign, which from_chars does not take: +1 or -1, and the position moves past it.
int take_sign(std::string_view text, size_t& position) {
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    return text[position++] == '-' ? -1 : 1;
  }
  return 1;
}

// Where a number's digits stand: past the blanks and one sign, to the end of the text. None
// when a second sign follows the first.
struct NumberText {
  int sign;
  const char* first;
  const char* last;
};

std::optional<NumberText> number_text(TextScanner& scanner) {
  skip_space(scanner);
  size_t position = scanner.position;
  const int sign = take_sign(scanner.text, position);
  const char* first = scanner.text.data() + position;
  const char* last = scanner.text.data() + scanner.text.size();
  if (first != last && (*first == '+' || *first == '-')) return std::nullopt;
  return NumberText{sign, first, last};
}

}  // namespace

std::optional<std::string> read_file_head(std::string_view dos_name, size_t max_bytes) {
  DosFile file = dos_open(dos_name, "rb");
  if (file == nullptr) return std::nullopt;
  std::string text(max_bytes, '\0');
  text.resize(std::fread(text.data(), 1, max_bytes, file.get()));
  return text;
}

std::optional<int> scan_int(TextScanner& scanner) {
  const std::optional<NumberText> number = number_text(scanner);
  if (!number) return std::nullopt;
  const auto [sign, first, last] = *number;
  int64_t magnitude = 0;
  auto [end, error] = std::from_chars(first, last, magnitude);
  if (end == first) return std::nullopt;
  // Digits past what 64 bits hold still end in a clamped value.
  if (error == std::errc::result_out_of_range) magnitude = INT64_MAX;
  scanner.position = static_cast<size_t>(end - scanner.text.data());
  int64_t value = sign * magnitude;
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int>(value);
}

std::optional<double> scan_double(TextScanner& scanner) {
  const std::optional<NumberText> number = number_text(scanner);
  if (!number) return std::nullopt;
  const auto [sign, first, last] = *number;
  double value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  if (end == first) return std::nullopt;
  scanner.position = static_cast<size_t>(end - scanner.text.data());
  // Out of range: from_chars leaves the value alone; the conversion of C gives the infinity or 0.
  if (error == std::errc::result_out_of_range) {
    bool huge = false;
    for (const char* c = first; c != end; ++c) {
      if (*c == 'e' || *c == 'E') {
        huge = c + 1 != end && c[1] != '-';
        break;
      }
    }
    value = huge ? HUGE_VAL : 0.0;
  }
  return sign * value;
}

std::optional<std::string> scan_word(TextScanner& scanner, size_t max_length) {
  skip_space(scanner);
  size_t start = scanner.position;
  while (scanner.position < scanner.text.size() && !is_space(scanner.text[scanner.position])) {
    ++scanner.position;
  }
  if (scanner.position == start) return std::nullopt;
  size_t length = scanner.position - start;
  return std::string(scanner.text.substr(start, length < max_length ? length : max_length));
}
