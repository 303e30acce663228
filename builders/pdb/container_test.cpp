// The container: exact bytes of new databases, records added one by one and all
// at once, readers, and growth that must leave the image as it was.
#include "builders/pdb/container.h"

#include <gtest/gtest.h>

#include "builders/pdb/big_endian.h"
#include "platform/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/working_directory.h"

namespace {

// Each test works in its own directory, for the files the stream readers read.
class Container : public ::testing::Test {
protected:
  // Adds an empty record and then fills it. The fatal assertions need a function returning void,
  // and they leave only this helper, not the calling test.
  static void append(pdb::Image &image, const std::string &data) {
    ASSERT_TRUE(pdb::pdb_image_add_record(image));
    ASSERT_TRUE(pdb::pdb_image_append_data(image, data));
  }

  // Declared before `inside_`, whose initializer uses its path; members are built in this order
  // and destroyed in reverse.
  support::TempDir dir_;
  support::WorkingDirectory inside_{dir_.path()};
};

// Spells out the 80 bytes by hand, so the tests do not lean on the builder's own offsets.
// `name_field` must be the full 32 bytes; the type then falls at 60 and the creator at 64.
std::string expected_empty(std::string name_field, const char *type,
                           const char *creator) {
  std::string bytes = name_field;
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  bytes += std::string("\x00\x08\x00\x00", 4);
  for (int i = 0; i < 3; ++i)
    bytes += "\x33\xB8\xBD\xA5";
  bytes += std::string("\x00\x00\x00\x01", 4) + std::string(8, '\0');
  bytes += type;
  bytes += creator;
  // Eight zero bytes close the 76-byte template, then come the record count and the gap, two bytes
  // each.
  bytes += std::string(8 + 2 + 2, '\0');
  return bytes;
}

TEST_F(Container, EmptyDatabaseIsEightyBytesWithThePreFilledNameField) {
  struct Case {
    std::string name, name_field;
  };
  // The pre-fill is 24 bytes of 0xFF and 8 of zero, and the name with its NUL overwrites the
  // front: "Short Name" takes 11 bytes, leaving 13 of 0xFF. A name of 31 characters covers the
  // whole field.
  for (const Case &c : std::vector<Case>{
           {"Short Name", "Short Name" + std::string(1, '\0') +
                              std::string(13, '\xFF') + std::string(8, '\0')},
           {std::string(31, 'n'), std::string(31, 'n') + std::string(1, '\0')},
           {std::string(40, 'n'),
            std::string(31, 'n') + std::string(1, '\0')}, // cut to 31
           {"", std::string(1, '\0') + std::string(23, '\xFF') +
                    std::string(8, '\0')},
           // The name is a text: it ends at its first NUL, and the pre-fill
           // follows.
           {std::string("ab\0cd", 5), std::string("ab\0", 3) +
                                          std::string(21, '\xFF') +
                                          std::string(8, '\0')},
       }) {
    pdb::Image image;
    ASSERT_TRUE(pdb::pdb_create_image(image, c.name, "REAd", "TEXt"));
    EXPECT_EQ(image.bytes, expected_empty(c.name_field, "TEXt", "REAd"));
  }
}

TEST_F(Container, TemplateDefaultsAndNoNameCarriedOver) {
  // A long name followed by a short one: the short name is followed by the
  // pre-fill, never by the tail of the earlier name.
  std::string defaults = expected_empty(
      std::string(24, '\xFF') + std::string(8, '\0'), "Data", "BrBw");
  pdb::HeaderTemplate fresh = pdb::default_header_template();
  // The template stops before the record count, hence 76 bytes of the 80.
  EXPECT_EQ(std::string(fresh.begin(), fresh.end()), defaults.substr(0, 76));
  // Both images are made through the same process-wide template, so the second would show anything
  // left over from the first.
  pdb::Image first, second;
  ASSERT_TRUE(
      pdb::pdb_create_image(first, "Long database name", "SkRt", "Info"));
  ASSERT_TRUE(pdb::pdb_create_image(second, "Short", "SkRt", "Info"));
  EXPECT_EQ(second.bytes.substr(0, 24),
            std::string("Short\0", 6) + std::string(18, '\xFF'));
  EXPECT_EQ(second.bytes.substr(60, 8), "InfoSkRt");
}

TEST_F(Container, AppendedRecordsMoveEarlierOffsetsByEight) {
  pdb::Image image;
  ASSERT_TRUE(pdb::pdb_create_image(image, "Doc", "REAd", "TEXt"));
  append(image, "first");
  std::string one = image.bytes;
  // The 80 bytes of an empty database, one 8-byte entry and the five characters of "first".
  EXPECT_EQ(one.size(), 88u + 5);
  // From byte 76: a count of 1, the offset 0x58 (88), four zero bytes, the two-byte gap and the
  // data.
  EXPECT_EQ(
      one.substr(76),
      std::string("\x00\x01\x00\x00\x00\x58\x00\x00\x00\x00\x00\x00", 12) +
          "first");
  append(image, "second!");
  append(image, ""); // an empty last record ends at the end of the file
  std::string three = image.bytes;
  support::write_file("doc.pdb", three);
  // Three entries put the first data byte at 80 + 24 = 104 (0x68). The next starts are 109 (0x6D)
  // and 116 (0x74), after 5 and 7 bytes of data.
  EXPECT_EQ(three.substr(76), std::string("\x00\x03"
                                          "\x00\x00\x00\x68\x00\x00\x00\x00"
                                          "\x00\x00\x00\x6D\x00\x00\x00\x00"
                                          "\x00\x00\x00\x74\x00\x00\x00\x00"
                                          "\x00\x00",
                                          28) +
                                  "firstsecond!");

  platform::File in = platform::open_file("doc.pdb", "rb");
  int count = 0;
  std::uint32_t type = 0, creator = 0, offset = 0, size = 0;
  ASSERT_EQ(pdb::pdb_read_header_fields(in.get(), &count, &type, &creator), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(type, 0x54455874u);    // "TEXt"
  EXPECT_EQ(creator, 0x52454164u); // "REAd"
  struct Entry {
    int index;
    std::uint32_t offset, size;
  };
  // The last record starts at 116, which is also the file's length, so its size is 0 and not an
  // error.
  for (const Entry &e :
       {Entry{0, 104, 5}, Entry{1, 109, 7}, Entry{2, 116, 0}}) {
    ASSERT_EQ(pdb::pdb_read_record_entry(in.get(), e.index, &offset, &size), 0);
    EXPECT_EQ(offset, e.offset);
    EXPECT_EQ(size, e.size);
    ASSERT_EQ(pdb::pdb_image_record_entry(three, e.index, &offset, nullptr), 0);
    EXPECT_EQ(offset, e.offset);
  }
  // Indexes start at 0, so 3 is the first one past the end.
  EXPECT_EQ(pdb::pdb_read_record_entry(in.get(), 3, &offset, &size), -1);
  EXPECT_EQ(pdb::pdb_read_header_fields(in.get(), nullptr, nullptr, nullptr),
            0);
}

TEST_F(Container, ReadersRefuseShortOrInconsistentFiles) {
  // Fifty bytes are fewer than the 78 of a header with its count.
  support::write_file("short.pdb", std::string(50, '\0'));
  platform::File in = platform::open_file("short.pdb", "rb");
  int count = 0;
  EXPECT_EQ(pdb::pdb_read_header_fields(in.get(), &count, nullptr, nullptr),
            -1);
  // Two entries, the second's offset before the first's.
  std::string bad =
      expected_empty(std::string(32, 'x'), "TEXt", "REAd").substr(0, 76);
  // The offsets are 0x70 (112) and 0x60 (96) in a file of 94 bytes. Record 0 would end before it
  // starts, and record 1 starts beyond the end of the file.
  bad += std::string("\x00\x02\x00\x00\x00\x70\0\0\0\0\x00\x00\x00\x60\0\0\0\0",
                     18);
  support::write_file("bad.pdb", bad);
  platform::File bad_in = platform::open_file("bad.pdb", "rb");
  std::uint32_t offset = 0, size = 0;
  EXPECT_EQ(pdb::pdb_read_record_entry(bad_in.get(), 0, &offset, &size), -1);
  EXPECT_EQ(pdb::pdb_read_record_entry(bad_in.get(), 1, &offset, &size),
            -1); // past the end
  EXPECT_EQ(pdb::pdb_image_record_entry(bad, 0, &offset, &size), -1);
}

// Two batches are used so that the second must also shift the entries and data which the first
// left in place.
TEST_F(Container, RecordsAddedOneByOneOrAllAtOnceAreByteIdentical) {
  std::vector<std::string> records{"header!!", "", std::string(5000, 'q'),
                                   "tail"};
  pdb::Image one_by_one, all_at_once;
  ASSERT_TRUE(pdb::pdb_create_image(one_by_one, "Same", "PlGr", "TEXt"));
  ASSERT_TRUE(pdb::pdb_create_image(all_at_once, "Same", "PlGr", "TEXt"));
  for (const std::string &record : records)
    append(one_by_one, record);
  ASSERT_TRUE(
      pdb::pdb_image_add_records(all_at_once, {records[0], records[1]}));
  ASSERT_TRUE(
      pdb::pdb_image_add_records(all_at_once, {records[2], records[3]}));
  // Four entries take 32 bytes, and the data is 8 + 0 + 5000 + 4 = 5012.
  EXPECT_EQ(one_by_one.bytes.size(), 80u + 32 + 5012);
  EXPECT_EQ(all_at_once.bytes, one_by_one.bytes);
}

TEST_F(Container, ImageGrowthPastItsLimitLeavesTheImageUnchanged) {
  pdb::Image image;
  // One byte short of an empty database.
  image.limit = 79;
  EXPECT_FALSE(pdb::pdb_create_image(image, "Doc", "REAd", "TEXt"));
  EXPECT_TRUE(image.bytes.empty());
  image.limit = 100;
  ASSERT_TRUE(pdb::pdb_create_image(image, "Doc", "REAd", "TEXt"));
  ASSERT_TRUE(pdb::pdb_image_add_record(image));
  ASSERT_TRUE(pdb::pdb_image_append_data(image, "0123456789"));
  // The size is 80 + 8 + 10. Under the limit of 100, another entry would need 106 bytes, three
  // more characters 101, and a one-byte record 107.
  std::string before = image.bytes; // 98 bytes
  EXPECT_FALSE(pdb::pdb_image_add_record(image));
  EXPECT_FALSE(pdb::pdb_image_append_data(image, "abc"));
  EXPECT_FALSE(pdb::pdb_image_add_records(image, {"x"}));
  EXPECT_EQ(image.bytes, before);
}

// 32767 is the largest signed 16-bit count; one more would read back as negative. Empty records
// keep the image small, at 80 + 32767 * 8 = 262216 bytes.
TEST_F(Container, RecordCountStopsAtTheSignedSixteenBitLimit) {
  pdb::Image image;
  ASSERT_TRUE(pdb::pdb_create_image(image, "Many", "REAd", "TEXt"));
  ASSERT_TRUE(
      pdb::pdb_image_add_records(image, std::vector<std::string>(32767)));
  std::string full = image.bytes;
  // Both ways of adding must refuse, and neither may touch the count or the offsets first.
  EXPECT_FALSE(pdb::pdb_image_add_record(image));
  EXPECT_FALSE(pdb::pdb_image_add_records(image, {"x"}));
  EXPECT_EQ(image.bytes, full);
}

} // namespace
