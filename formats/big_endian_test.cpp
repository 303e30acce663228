// Big-endian helpers: byte order in memory and through streams, short reads.
#include "formats/big_endian.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/textfile.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(BigEndian, MemoryStoresMostSignificantFirst) {
  unsigned char bytes[6] = {};
  formats::store_u32_be(bytes, 0x33B8BDA5);
  formats::store_u16_be(bytes + 4, 0x0102);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 6), "\x33\xB8\xBD\xA5\x01\x02");
  EXPECT_EQ(formats::load_u32_be(bytes), 0x33B8BDA5u);
  EXPECT_EQ(formats::load_u16_be(bytes + 4), 0x0102);
  // Odd addresses work too.
  formats::store_u32_be(bytes + 1, 0xFFFE0080);
  EXPECT_EQ(formats::load_u32_be(bytes + 1), 0xFFFE0080u);
}

TEST(BigEndian, StreamsWriteAndReadBack) {
  support::TempDir dir;
  std::string path = dir.file("numbers");
  {
    platform::File out = platform::open_file(path, "wb");
    ASSERT_TRUE(formats::put_u32_be(out.get(), 0x80000001));
    ASSERT_TRUE(formats::put_u16_be(out.get(), 0xBEEF));
  }
  EXPECT_EQ(support::read_file(path), std::string("\x80\x00\x00\x01\xBE\xEF", 6));
  platform::File in = platform::open_file(path, "rb");
  EXPECT_EQ(formats::get_u32_be(in.get()), 0x80000001u);
  EXPECT_EQ(formats::get_u16_be(in.get()), 0xBEEF);
  EXPECT_EQ(formats::get_u16_be(in.get()), 0);  // past the end: zero, and the EOF flag is set
  EXPECT_TRUE(std::feof(in.get()));
}

}  // namespace
