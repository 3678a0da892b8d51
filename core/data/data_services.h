// What the data layer needs from the program around it: a place for progress texts, a place for
// errors, and the abort poll of long loops.
//
// The renderer shows both kinds of text in its status box and the editor on its message line;
// the data layer itself draws nothing. Any member may be left empty.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct DataServices {
  // A progress text such as "Reading data..."; an empty text clears it.
  std::function<void(std::string_view)> show_status;
  // An error that must stay readable until the next event: shown even over an error that stands
  // already (the newest error is the one to read), and then made to stand itself.
  std::function<void(std::string_view)> show_error;
  // A warning the user must notice (the editor beeps with it); errors stand in when empty.
  std::function<void(std::string_view)> show_warning;
  // The sticky abort poll: true once the user has pressed Esc.
  std::function<bool()> abort_requested;
};

inline void show_data_status(const DataServices& services, std::string_view text) {
  if (services.show_status) services.show_status(text);
}

inline void show_data_error(const DataServices& services, std::string_view text) {
  if (services.show_error) services.show_error(text);
}

inline void show_data_warning(const DataServices& services, std::string_view text) {
  if (services.show_warning) {
    services.show_warning(text);
  } else {
    show_data_error(services, text);
  }
}

inline bool data_abort_requested(const DataServices& services) {
  return services.abort_requested && services.abort_requested();
}

enum DataFileError {
  DATA_FILE_NOT_FOUND = 1,
  DATA_FILE_INVALID_FORMAT = 2,
  DATA_FILE_TOO_SMALL = 3,
};

// "Error: %s not found" and its two siblings, with the path upper-cased and the whole message cut
// at 60 characters so that it fits the status box.
std::string data_file_error_text(DataFileError error, std::string_view path);

// Shows the error through the services.
void report_data_file_error(const DataServices& services, DataFileError error,
                            std::string_view path);
