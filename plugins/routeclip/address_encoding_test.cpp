// encode_address, its cut at the buffer's room, and the title's readable form.
#include "plugins/routeclip/address_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace routeclip {
namespace {

std::string repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(EncodeAddress, RewritesBlanksControlsHighBytesAndAmpersands) {
  struct Case {
    std::string typed;
    std::string sent;
  };
  const Case cases[] = {
      {"12 Main St & 1st Ave", "12+Main+St+%26+1st+Ave"},
      {"", ""},
      {"Caf\xE9 Rd", "Caf++Rd"},
      {"a\tb\x01"
       "c\x7F"
       "d\xFF",
       "a+b+c\x7F"
       "d+"},                        // 0x7F stays, like every byte below 0x80
      {"\"Elm\" 5%", "\"Elm\"+5%"},  // quotes and percent signs stay
      {"&&", "%26%26"},
      {std::string("Oak\0Elm", 7), "Oak"},  // a zero byte ends the value
  };
  for (const Case& c : cases)
    EXPECT_EQ(encode_address(c.typed, address_buffer_size), c.sent) << c.typed;
}

// A value that does not fit its buffer is cut before the first piece that would not fit,
// never inside a "%26"; what fits is unchanged.
TEST(EncodeAddress, CutsAtTheBufferRoom) {
  struct Case {
    std::string typed;
    std::size_t buffer_size;
    std::string sent;
  };
  const Case cases[] = {
      {"&&&&", short_buffer_size, "%26%26%26"},  // 12 would not fit in 11
      {"NY&", short_buffer_size, "NY%26"},
      {"12345678901", short_buffer_size, "12345678901"},  // exactly 11
      {"123456789012", short_buffer_size, "12345678901"},
      {"1234567890&", short_buffer_size, "1234567890"},                  // "%26" would pass 11
      {std::string(50, '&'), address_buffer_size, repeated("%26", 33)},  // 99 of 150
      {"x", 1, ""},
      {"x", 0, ""},
  };
  for (const Case& c : cases) {
    std::string sent = encode_address(c.typed, c.buffer_size);
    EXPECT_EQ(sent, c.sent) << c.typed;
    EXPECT_LT(sent.size(), std::max<std::size_t>(c.buffer_size, 1)) << c.typed;
  }
}

TEST(ShownAddress, PlusAsBlankQuoteAsBacktick) {
  EXPECT_EQ(shown_address("12+Main+St+%26+1st+Ave"), "12 Main St %26 1st Ave");
  EXPECT_EQ(shown_address("\"Elm\"+Rd"), "`Elm` Rd");
}

}  // namespace
}  // namespace routeclip
