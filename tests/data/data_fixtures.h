// Small data files for the data tests, made in memory or in a scratch directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/data/data_tokens.h"

// A reader over the given bytes, through an anonymous temporary file.
inline DataReader reader_over(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) ADD_FAILURE() << "no temporary file";
  if (file != nullptr) {
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::rewind(file);
  }
  return make_data_reader(DosFile(file));
}

struct TokenSeen {
  DataTokenType type;
  std::string text;
  bool operator==(const TokenSeen&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const TokenSeen& token) {
  return out << "{" << token.type << ", \"" << token.text << "\"}";
}

// Every token of the bytes, the final TOKEN_NONE left out.
inline std::vector<TokenSeen> tokens_of(const std::string& bytes) {
  DataReader reader = reader_over(bytes);
  std::vector<TokenSeen> seen;
  DataToken token;
  while (read_data_token(reader, token))
    seen.push_back({token.type, std::string(token_text(token))});
  return seen;
}

// A scratch directory made the current one for the test, so that DOS names without a drive
// land in it; removed with everything in it at the end.
struct ScratchDirectory {
  std::filesystem::path path;
  std::filesystem::path previous;

  ScratchDirectory() {
    previous = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "mvdata-XXXXXX").string();
    path = mkdtemp(pattern.data());
    std::filesystem::current_path(path);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path / name, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << name;
  }
};
