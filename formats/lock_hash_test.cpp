// lock_hash: the byte filter, case folding and the signed 32-bit arithmetic.
#include "formats/lock_hash.h"

#include <gtest/gtest.h>

namespace {

TEST(LockHash, StepByStep) {
  struct Case {
    const char* text;
    std::uint16_t start;
    std::int32_t multiplier;
    int shift;
    std::uint16_t hash;
  };
  for (const Case& c : {
           Case{"", 0x1234, 7, 1, 0x1234},  // nothing hashed: the starting value
           Case{"a", 0, 1, 0, 0x61},        // one step
           Case{"A", 0, 1, 0, 0x61},        // folded to lower case
           Case{"ab", 0, 1, 0, 0x61 ^ 0x62},
           Case{"a", 0, -1, 1, 0xFFCF},               // -97 >> 1 = -49: arithmetic shift
           Case{"a", 0x0001, 0x1000, 4, 0x6000},      // (0x60 * 0x1000) >> 4
           Case{"!", 0xFFFF, 0x7FFFFFFF, 0, 0x0022},  // product wraps like signed 32 bits
       }) {
    EXPECT_EQ(formats::lock_hash(c.text, c.start, c.multiplier, c.shift), c.hash) << c.text;
  }
}

TEST(LockHash, SkipsSpacesControlAndHighBytes) {
  std::uint16_t plain = formats::lock_hash("secret", 0x4321, 31, 3);
  EXPECT_EQ(formats::lock_hash(" s\te\x7F"
                               "c\x80r e\x01t\xFF",
                               0x4321, 31, 3),
            plain);
  EXPECT_EQ(formats::lock_hash("SeCrEt", 0x4321, 31, 3), plain);
  EXPECT_EQ(formats::lock_hash("   \t\n", 0x4321, 31, 3), formats::lock_hash("", 0x4321, 31, 3));
}

}  // namespace
