// The binary readers never read past the bytes they have, and read the same little-endian
// layout the writers make.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/files/binary_io.h"

TEST(BinaryIo, LittleEndianWordsAndDoubles) {
  std::string bytes;
  const int16_t words[] = {1, -2, 0x1234};
  bin_write_words(bytes, words);
  // The length 6 is given because the bytes hold zeros, at which a plain C string would stop. -2
  // is 0xFFFE, stored low byte first as fe ff.
  EXPECT_EQ(bytes, std::string("\x01\x00\xfe\xff\x34\x12", 6));
  const double doubles[] = {3.0};
  bin_write_doubles(bytes, doubles);
  EXPECT_EQ(bytes.substr(6), std::string("\0\0\0\0\0\0\x08\x40", 8));

  ByteCursor cursor{bytes};
  int16_t read_words[3];
  double read_doubles[2];
  EXPECT_EQ(bin_read_words(cursor, read_words), 3u);
  EXPECT_EQ(read_words[2], 0x1234);
  EXPECT_EQ(bin_read_doubles(cursor, read_doubles), 1u);  // only one is there
  EXPECT_EQ(read_doubles[0], 3.0);
  EXPECT_TRUE(at_end(cursor));
}

TEST(BinaryIo, ShortReadsCountWhatCameWhole) {
  std::string bytes("\x01\x00\x02", 3);
  ByteCursor cursor{bytes};
  int16_t words[2];
  EXPECT_EQ(bin_read_words(cursor, words), 1u);
  // The third byte is only half a word, so it is neither counted nor passed over: the position
  // stays at 2.
  EXPECT_EQ(cursor.position, 2u);

  FieldReader reader{{bytes}};
  EXPECT_EQ(read_word(reader), 1);
  EXPECT_TRUE(reader.ok);
  EXPECT_EQ(read_word(reader), 0);
  EXPECT_FALSE(reader.ok);
  EXPECT_EQ(read_byte(reader), 0);  // stays failed
  EXPECT_FALSE(reader.ok);
}

TEST(BinaryIo, StringsStopAtNulEndOrCapacity) {
  std::string bytes("abc\0defgh", 9);
  ByteCursor cursor{bytes};
  std::string text;
  // The count includes the NUL, 3 + 1 = 4, and tells how far the cursor moved, not how much was
  // kept.
  EXPECT_EQ(bin_read_string(cursor, text, 80), 4u);
  EXPECT_EQ(text, "abc");
  EXPECT_EQ(bin_read_string(cursor, text, 2), 5u);  // to the end, two kept
  EXPECT_EQ(text, "de");
  EXPECT_EQ(bin_read_string(cursor, text, 80), 0u);
  EXPECT_EQ(bin_skip_string(cursor), 0u);

  // Here a missing NUL is a failure, whereas bin_read_string above simply stopped at the end of
  // the bytes.
  FieldReader unterminated{{std::string_view("xyz")}};
  read_string(unterminated, 80);
  EXPECT_FALSE(unterminated.ok);
}

TEST(BinaryIo, FilesReadAndWriteTheSameLayout) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const int16_t words[] = {-1, 300};
  const float floats[] = {1.5f};
  EXPECT_EQ(bin_write_words(file, words), 2u);
  EXPECT_EQ(bin_write_floats(file, floats), 1u);
  EXPECT_EQ(bin_write_string(file, "name"), 1u);
  // C requires a repositioning between writing and reading the same stream; rewind does that and
  // returns to the start.
  std::rewind(file);
  int16_t read_words[2];
  float read_floats[1];
  std::string text;
  EXPECT_EQ(bin_read_words(file, read_words), 2u);
  EXPECT_EQ(read_words[1], 300);
  EXPECT_EQ(bin_read_floats(file, read_floats), 1u);
  EXPECT_EQ(read_floats[0], 1.5f);
  // Writing a string reports 1, but reading reports its bytes with the NUL, 4 + 1 = 5.
  EXPECT_EQ(bin_read_string(file, text, 80), 5u);
  EXPECT_EQ(text, "name");
  EXPECT_EQ(bin_read_words(file, read_words), 0u);
  std::fclose(file);
}
