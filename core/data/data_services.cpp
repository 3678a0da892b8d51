// Data-file error messages.
#include "core/data/data_services.h"

#include "core/files/paths.h"

namespace {

// The status box holds a line of this many characters.
constexpr size_t ERROR_TEXT_LIMIT = 60;

// Indexed by DataFileError, whose codes start at 1, hence the empty entry at 0; the order must
// follow the enum.
constexpr const char* ERROR_FORMATS[] = {
    "",
    "Error: %s not found",
    "Error: %s has invalid format",
    "Error: too few columns (or rows) in %s",
};

}  // namespace

std::string data_file_error_text(DataFileError error, std::string_view path) {
  const std::string upper = upper_case(path);
  std::string_view format = ERROR_FORMATS[error];
  size_t slot = format.find("%s");
  std::string text =
      std::string(format.substr(0, slot)) + upper + std::string(format.substr(slot + 2));
  // The cut falls at the end: "Error: " takes 7 characters, so a path of 53 or more leaves no room
  // for the "not found" after it.
  if (text.size() > ERROR_TEXT_LIMIT) text.resize(ERROR_TEXT_LIMIT);
  return text;
}

void report_data_file_error(const DataServices& services, DataFileError error,
                            std::string_view path) {
  show_data_error(services, data_file_error_text(error, path));
}
