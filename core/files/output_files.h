// Where the outside data programs may write, and what they do with an output file that exists.
//
// They write only the data files the editor named for them: never a work file of the programs,
// a display or another of the programs' own files, and nothing outside the user's directories
// (the one the programs were started in, C:, and the default data directory, each with the
// directories below it).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The word of the environment by which the editor tells an outside program what the user chose
// for an output file that exists: to replace it whole or to append the new sets to it. The old
// file stays as it is until the new output is complete. Without the word an existing output
// file is appended to.
inline constexpr const char* OUTPUT_CHOICE_VARIABLE = "MERIDOVA_OUTPUT";
inline constexpr std::string_view OUTPUT_REPLACE = "REPLACE";
inline constexpr std::string_view OUTPUT_APPEND = "APPEND";

// Why an outside program may not write a data file under this DOS name; nothing when it may.
// `data_directory` is the default data directory as a DOS path (empty: none but C:).
std::optional<std::string> output_file_refusal(std::string_view dos_name,
                                               std::string_view data_directory);
