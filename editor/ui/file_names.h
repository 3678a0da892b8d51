// The file-name checks and completion that the forms, the prompts and the data tools share, and
// the list syntax of integer-list fields.
#pragma once

#include <string>
#include <string_view>

// True when the part before the first "/" is a valid DOS file name (drive, directory, a base name
// and an extension of at most three characters); upper-cases the text in place.
bool is_valid_dos_filename(std::string& text);

// Numbers separated by commas, each item one number or a range of two joined by "-" or ":";
// blanks are skipped and an empty text is valid. "1,3,5-7" and "2:4" are; "1-3-5", "1,,2", "1,"
// and "-1" are not.
bool is_valid_integer_list(std::string_view text);

// The name completed from the default directory and extension, its slash options kept behind
// the extension, all upper-cased: FOO/C2 in C:\DATA with DAT gives C:\DATA\FOO.DAT/C2.
std::string editor_build_file_path(std::string_view name, std::string_view directory,
                                   std::string_view extension);
