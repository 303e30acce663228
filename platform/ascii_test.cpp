// ASCII case and hex digits: letters only, over every byte value.
#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// The case functions are checked against plain arithmetic for the 256 byte values and for EOF, the
// comparisons against pairs with known answers, and the two hex functions against each other, so
// that a digit made by one must be read back by the other.
TEST(Ascii, CaseChangesOnlyLetters) {
  for (int byte = 0; byte < 256; ++byte) {
    int lower = byte >= 'A' && byte <= 'Z' ? byte + 32 : byte;
    int upper = byte >= 'a' && byte <= 'z' ? byte - 32 : byte;
    EXPECT_EQ(to_lower_ascii(byte), lower) << byte;
    EXPECT_EQ(to_upper_ascii(byte), upper) << byte;
    // Where char is signed, bytes from 128 up turn negative here; the same cast on the expected
    // value keeps both sides comparable.
    EXPECT_EQ(to_lower_ascii(static_cast<char>(byte)), static_cast<char>(lower)) << byte;
  }
  EXPECT_EQ(to_lower_ascii(-1), -1);  // EOF passes through
}

TEST(Ascii, ComparisonsIgnoringCase) {
  struct Case {
    const char* text;
    const char* other;
    bool equal, starts, ends;
  };
  const Case cases[] = {
      {"BOOKS.ZIP", "books.zip", true, true, true},
      {"set.Zip", ".zip", false, false, true},
      {"<A HREF", "<a h", false, true, false},
      {"abc", "abcd", false, false, false},
      {"", "", true, true, true},
      {"a[", "A{", false, false, false},  // "[" and "{" are not a case pair
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.other);
    EXPECT_EQ(equal_ignoring_ascii_case(c.text, c.other), c.equal);
    // The order of the arguments counts: the second is sought at the start of the first, so "abc"
    // with "abcd" fails for being too short.
    EXPECT_EQ(starts_with_ignoring_ascii_case(c.text, c.other), c.starts);
    EXPECT_EQ(ends_with_ignoring_ascii_case(c.text, c.other), c.ends);
  }
}

TEST(Ascii, HexDigitsBothWays) {
  for (unsigned value = 0; value < 16; ++value) {
    char digit = hex_digit(value);
    EXPECT_EQ(hex_digit_value(digit), static_cast<int>(value));
    EXPECT_EQ(hex_digit_value(to_lower_ascii(digit)), static_cast<int>(value));
  }
  // Only the low four bits pick the digit: 0x2F & 0xF is 15, hence "F".
  EXPECT_EQ(std::string({hex_digit(0xA), hex_digit(0x2F)}), "AF");
  // Mostly the neighbours of the accepted ranges: "/" and ":" enclose the decimal digits, "@" and
  // "`" precede the letters, "g" and "G" follow them.
  for (char c : std::string("gG/:@`\x80 "))
    EXPECT_EQ(hex_digit_value(c), -1) << static_cast<int>(c);
}

}  // namespace
}  // namespace platform
