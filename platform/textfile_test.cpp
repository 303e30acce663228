// Text-mode round trips, fgets-style pieces and the append-only-if-present rule.
#include "platform/textfile.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace {

// Checks the line-end conversion on strings, then through real files in a temporary directory, and
// then in bounded pieces from a stream. Files are written or read in binary wherever the exact
// bytes on disk matter. The last test covers renaming, which must not overwrite.
TEST(TextMode, LineEndsOnDiskAndInMemory) {
  struct Case {
    std::string memory, disk;
  };
  for (const Case& c : std::vector<Case>{
           {"", ""}, {"a\n", "a\r\n"}, {"\n\n", "\r\n\r\n"}, {"a\rb", "a\rb"}, {"x", "x"}}) {
    EXPECT_EQ(platform::to_text_mode(c.memory), c.disk);
    EXPECT_EQ(platform::from_text_mode(c.disk), c.memory);
  }
  // Only the CR directly before the LF goes; the one before it and the one at the end stay.
  EXPECT_EQ(platform::from_text_mode("a\r\r\nb\r"), "a\r\nb\r");
}

TEST(TextFiles, WriteAppendAndReadBack) {
  support::TempDir dir;
  std::string path = dir.path() + "/status.out";
  // Appending comes before the file exists, and must neither succeed nor create it.
  EXPECT_FALSE(platform::append_text_file(path, "lost"));
  EXPECT_FALSE(platform::file_exists(path));
  ASSERT_TRUE(platform::write_text_file(path, "HTTP a b\n"));
  ASSERT_TRUE(platform::append_text_file(path, "RETURN\n"));
  std::string bytes;
  ASSERT_TRUE(platform::read_binary_file(path, bytes));
  EXPECT_EQ(bytes, "HTTP a b\r\nRETURN\r\n");
  std::string text;
  ASSERT_TRUE(platform::read_text_file(path, text));
  EXPECT_EQ(text, "HTTP a b\nRETURN\n");
}

TEST(TextReader, PiecesOfAtMostTheGivenSize) {
  support::TempDir dir;
  std::string path = dir.path() + "/params.in";
  ASSERT_TRUE(platform::write_binary_file(path, "abcdef\r\nxy\r\rz"));
  platform::File file = platform::open_file(path, "rb");
  platform::TextReader reader(file.get());
  std::string piece;
  std::vector<std::string> pieces;
  while (reader.read_piece(piece, 4)) pieces.push_back(piece);
  // The limit counts converted characters, so "ef\r\n" fills only three places. The "z" read while
  // examining the second CR must survive until the next call.
  EXPECT_EQ(pieces, (std::vector<std::string>{"abcd", "ef\n", "xy\r\r", "z"}));
}

TEST(Files, RenameRefusesAnExistingTarget) {
  support::TempDir dir;
  std::string a = dir.path() + "/a", b = dir.path() + "/b";
  ASSERT_TRUE(platform::write_binary_file(a, "1"));
  ASSERT_TRUE(platform::write_binary_file(b, "2"));
  // Refused while `b` exists, then accepted once it is removed, so the target alone decides.
  EXPECT_FALSE(platform::rename_file(a, b));
  ASSERT_TRUE(platform::remove_file(b));
  EXPECT_TRUE(platform::rename_file(a, b));
  EXPECT_FALSE(platform::file_exists(a));
}

}  // namespace
