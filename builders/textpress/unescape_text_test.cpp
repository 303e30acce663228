// unescape_text: hexadecimal escapes and the code page 437 letters.
#include "builders/textpress/unescape_text.h"

#include <gtest/gtest.h>

namespace {

TEST(UnescapeText, EscapesAndLetters) {
  struct Case {
    std::string typed, decoded;
  };
  for (const Case& c : std::vector<Case>{
           {"Plain name", "Plain name"},
           {"\\xE4rger", "\xE4rger"},
           {"\\XfFend",
            "\xFF"
            "end"},
           {"a\\x41b", "aAb"},
           {"\\x84", "\x84"},  // an escaped byte is not translated further
           {"K\x84se \x81"
            "ber",
            "K\xE4se \xFC"
            "ber"},
           {"\x80\x87\x90\xA5\xA4", "\xC7\xE7\xC9\xD1\xF1"},
           {"\x86\x98\xFF", "\x86\x98\xFF"},  // not letters of the table
           {"\\x4", "\\x4"},
           {"\\xG1", "\\xG1"},
           {"\\", "\\"},
           {"\\y41", "\\y41"},
           {"\\\\x41", "\\A"},
           {"\\x00z", std::string("\0z", 2)},
       }) {
    std::string text = c.typed;
    textpress::unescape_text(text);
    EXPECT_EQ(text, c.decoded) << c.typed;
  }
}

}  // namespace
