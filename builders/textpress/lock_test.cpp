// Lock tags and the scramble.
#include "builders/textpress/lock.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "formats/lock_hash.h"

namespace {

TEST(LockTag, FormatsOfBothModes) {
  EXPECT_EQ(textpress::make_lock_tag(textpress::LockMode::none, "secret"), "");
  char expected[16];
  // The expected hash comes from lock_hash itself, so this checks the tag's layout and the three
  // constants passed, not the hash algorithm.
  std::snprintf(expected, sizeof expected, "<LOCK=%04hXUZZZ>",
                static_cast<unsigned short>(formats::lock_hash(
                    "secret", textpress::doc_lock_hash_start, textpress::doc_lock_hash_multiplier,
                    textpress::doc_lock_hash_shift)));
  std::string every_time = textpress::make_lock_tag(textpress::LockMode::every_time, "secret");
  EXPECT_EQ(every_time, expected);
  EXPECT_EQ(every_time.size(), textpress::lock_tag_length);
  std::string once = textpress::make_lock_tag(textpress::LockMode::once, "secret");
  // The first 10 characters are "<LOCK=" and the four hash digits, so both modes must share the
  // hash and differ only in the letter after it.
  EXPECT_EQ(once, every_time.substr(0, 10) + "RZZZ>");
  // Letter case does not change the hash, and a password of only blanks and tabs counts as an
  // empty one.
  EXPECT_EQ(textpress::make_lock_tag(textpress::LockMode::once, "SeCrEt"), once);
  EXPECT_EQ(textpress::make_lock_tag(textpress::LockMode::once, "  \t"),
            textpress::make_lock_tag(textpress::LockMode::once, ""));
  EXPECT_NE(textpress::make_lock_tag(textpress::LockMode::once, "secreu"), once);
}

TEST(LockScramble, PermutesBitsFourToSixOnly) {
  EXPECT_EQ(textpress::scramble_byte(0x10), 0x20);
  EXPECT_EQ(textpress::scramble_byte(0x20), 0x40);
  EXPECT_EQ(textpress::scramble_byte(0x40), 0x10);
  EXPECT_EQ(textpress::scramble_byte(0x8F), 0x8F);
  // Getting all 256 values back proves that no two bytes scramble to the same one, so only NUL
  // becomes NUL.
  for (int byte = 0; byte < 256; ++byte) {
    auto b = static_cast<unsigned char>(byte);
    EXPECT_EQ(textpress::unscramble_byte(textpress::scramble_byte(b)), b);
    EXPECT_EQ(textpress::scramble_byte(b) & 0x8F, b & 0x8F);
  }
}

}  // namespace
