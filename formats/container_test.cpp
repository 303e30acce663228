// The container: exact bytes of new databases, records added one by one and all
// at once, readers, and growth that must leave the image as it was.
#include "formats/container.h"

#include <gtest/gtest.h>

#include "formats/big_endian.h"
#include "formats/database_file.h"
#include "platform/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tests/support/working_directory.h"

namespace {

// Each test works in its own directory, for the files the stream readers read.
class Container : public ::testing::Test {
 protected:
  // An ASSERT that fails here returns from this helper only, not from the calling test. The data
  // call names no record, so it extends the one just added, and the two calls must stay in this
  // order.
  static void append(formats::Image& image, const std::string& data) {
    ASSERT_TRUE(formats::pdb_image_add_record(image));
    ASSERT_TRUE(formats::pdb_image_append_data(image, data));
  }

  // The order of these two members matters: inside_ is built from dir_.path(), so dir_ must exist
  // first. Destruction runs the other way, so inside_ is gone before dir_ is.
  support::TempDir dir_;
  support::WorkingDirectory inside_{dir_.path()};
};

// Builds the 80 bytes piece by piece: 32 for the name, 4, 12 for three equal words, 4 and 8, then
// type and creator at 4 each, and 12 zeros. name_field must be exactly 32 bytes long, or
// everything after it shifts.
std::string expected_empty(std::string name_field, const char* type, const char* creator) {
  std::string bytes = name_field;
  // The explicit length keeps the NUL bytes; without it the string would end at the first one and
  // come out empty.
  bytes += std::string("\x00\x08\x00\x00", 4);
  for (int i = 0; i < 3; ++i) bytes += "\x33\xB8\xBD\xA5";
  bytes += std::string("\x00\x00\x00\x01", 4) + std::string(8, '\0');
  bytes += type;
  bytes += creator;
  // The first eight zeros complete the 76 bytes in front of the record count. The next two are a
  // count of 0, and the last two are the gap that follows the record list.
  bytes += std::string(8 + 2 + 2, '\0');
  return bytes;
}

TEST_F(Container, EmptyDatabaseIsEightyBytesWithThePreFilledNameField) {
  struct Case {
    std::string name, name_field;
  };
  // Each name_field adds up to 32 bytes. "Short Name" takes 10, its NUL 1 and the pre-fill 13,
  // which ends the 0xFF bytes at byte 24, and 8 zeros follow. A name of 31 characters overwrites
  // the pre-fill and leaves room for just the final NUL.
  for (const Case& c : std::vector<Case>{
           {"Short Name",
            "Short Name" + std::string(1, '\0') + std::string(13, '\xFF') + std::string(8, '\0')},
           {std::string(31, 'n'), std::string(31, 'n') + std::string(1, '\0')},
           {std::string(40, 'n'), std::string(31, 'n') + std::string(1, '\0')},  // cut to 31
           {"", std::string(1, '\0') + std::string(23, '\xFF') + std::string(8, '\0')},
           // The name is a text: it ends at its first NUL, and the pre-fill follows.
           {std::string("ab\0cd", 5),
            std::string("ab\0", 3) + std::string(21, '\xFF') + std::string(8, '\0')},
       }) {
    formats::Image image;
    // The creator is passed before the type, while the bytes hold the type first, so
    // expected_empty takes them in the opposite order.
    ASSERT_TRUE(formats::pdb_create_image(image, c.name, "REAd", "TEXt"));
    EXPECT_EQ(image.bytes, expected_empty(c.name_field, "TEXt", "REAd"));
  }
}

TEST_F(Container, TemplateDefaultsAndNoNameCarriedOver) {
  // A long name followed by a short one: the short name is followed by the
  // pre-fill, never by the tail of the earlier name.
  std::string defaults =
      expected_empty(std::string(24, '\xFF') + std::string(8, '\0'), "Data", "BrBw");
  formats::HeaderTemplate fresh = formats::default_header_template();
  // The template stops at byte 76, just before the record count, so only that much of the 80
  // expected bytes is compared.
  EXPECT_EQ(std::string(fresh.begin(), fresh.end()), defaults.substr(0, 76));
  formats::Image first, second;
  ASSERT_TRUE(formats::pdb_create_image(first, "Long database name", "SkRt", "Info"));
  ASSERT_TRUE(formats::pdb_create_image(second, "Short", "SkRt", "Info"));
  // "Short" and its NUL fill 6 bytes, so 18 bytes of 0xFF must follow up to byte 24. Had the first
  // name been left in a shared template, bytes 6 to 17 would still show its letters.
  EXPECT_EQ(second.bytes.substr(0, 24), std::string("Short\0", 6) + std::string(18, '\xFF'));
  EXPECT_EQ(second.bytes.substr(60, 8), "InfoSkRt");
}

TEST_F(Container, AppendedRecordsMoveEarlierOffsetsByEight) {
  formats::Image image;
  ASSERT_TRUE(formats::pdb_create_image(image, "Doc", "REAd", "TEXt"));
  append(image, "first");
  std::string one = image.bytes;
  // One record costs an 8-byte list entry on top of its data: 80 + 8 = 88, where the five bytes of
  // "first" begin.
  EXPECT_EQ(one.size(), 88u + 5);
  // From byte 76 on: a count of 1, the offset 0x58 (88), four zero bytes of the entry, the
  // two-byte gap, then the data.
  EXPECT_EQ(one.substr(76),
            std::string("\x00\x01\x00\x00\x00\x58\x00\x00\x00\x00\x00\x00", 12) + "first");
  append(image, "second!");
  append(image, "");  // an empty last record ends at the end of the file
  std::string three = image.bytes;
  support::write_file("doc.pdb", three);
  // Three entries end the list at 78 + 24 = 102, and the gap puts the first data at 104 (0x68).
  // The next offsets add the lengths: 104 + 5 = 109 (0x6D) and 109 + 7 = 116 (0x74), which is also
  // the file size, so the third record is empty.
  EXPECT_EQ(three.substr(76), std::string("\x00\x03"
                                          "\x00\x00\x00\x68\x00\x00\x00\x00"
                                          "\x00\x00\x00\x6D\x00\x00\x00\x00"
                                          "\x00\x00\x00\x74\x00\x00\x00\x00"
                                          "\x00\x00",
                                          28) +
                                  "firstsecond!");

  formats::Header header;
  ASSERT_TRUE(formats::read_header(three, header));
  EXPECT_EQ(header.record_count, 3);
  EXPECT_EQ(header.type, "TEXt");
  EXPECT_EQ(header.creator, "REAd");
  struct Entry {
    int index;
    std::uint32_t offset, size;
  };
  std::uint32_t offset = 0, size = 0;
  for (const Entry& e : {Entry{0, 104, 5}, Entry{1, 109, 7}, Entry{2, 116, 0}}) {
    ASSERT_EQ(formats::pdb_image_record_entry(three, e.index, &offset, &size), 0);
    EXPECT_EQ(offset, e.offset);
    EXPECT_EQ(size, e.size);
  }
  // Indexes run from 0, so with three records index 3 is the first one refused.
  EXPECT_EQ(formats::pdb_image_record_entry(three, 3, &offset, &size), -1);
}

TEST_F(Container, ReadersRefuseShortOrInconsistentFiles) {
  formats::Header header;
  // 77 bytes is one short of the 78-byte header, the closest size that must be refused.
  EXPECT_FALSE(formats::read_header(std::string(77, '\0'), header));
  std::uint32_t offset = 0, size = 0;
  EXPECT_EQ(formats::pdb_image_record_entry(std::string(77, '\0'), 0, &offset, &size), -1);
  // Two entries, the second's offset before the first's.
  std::string bad = expected_empty(std::string(32, 'x'), "TEXt", "REAd").substr(0, 76);
  // The count is 2 and the offsets are 0x70 (112) and 0x60 (96). The literal is cut at 18 bytes: 2
  // for the count and 8 for each entry.
  bad += std::string("\x00\x02\x00\x00\x00\x70\0\0\0\0\x00\x00\x00\x60\0\0\0\0", 18);
  // read_header checks the length alone, so it accepts this file; refusing the entries is left to
  // the record lookup.
  ASSERT_TRUE(formats::read_header(bad, header));
  EXPECT_EQ(header.record_count, 2);
  EXPECT_EQ(formats::pdb_image_record_entry(bad, 0, &offset, &size), -1);
  EXPECT_EQ(formats::pdb_image_record_entry(bad, 1, &offset, &size), -1);  // past the end
}

TEST_F(Container, RecordsAddedOneByOneOrAllAtOnceAreByteIdentical) {
  std::vector<std::string> records{"header!!", "", std::string(5000, 'q'), "tail"};
  formats::Image one_by_one, all_at_once;
  ASSERT_TRUE(formats::pdb_create_image(one_by_one, "Same", "PlGr", "TEXt"));
  ASSERT_TRUE(formats::pdb_create_image(all_at_once, "Same", "PlGr", "TEXt"));
  for (const std::string& record : records) append(one_by_one, record);
  // Splitting the records over two calls makes the second one move the offsets that the first
  // wrote, and an empty record sits at the join.
  ASSERT_TRUE(formats::pdb_image_add_records(all_at_once, {records[0], records[1]}));
  ASSERT_TRUE(formats::pdb_image_add_records(all_at_once, {records[2], records[3]}));
  // Four entries take 32 bytes, and the data is 8 + 0 + 5000 + 4 = 5012 bytes.
  EXPECT_EQ(one_by_one.bytes.size(), 80u + 32 + 5012);
  EXPECT_EQ(all_at_once.bytes, one_by_one.bytes);
}

TEST_F(Container, ImageGrowthPastItsLimitLeavesTheImageUnchanged) {
  formats::Image image;
  // An empty database needs 80 bytes, so 79 is the largest limit that refuses it.
  image.limit = 79;
  EXPECT_FALSE(formats::pdb_create_image(image, "Doc", "REAd", "TEXt"));
  EXPECT_TRUE(image.bytes.empty());
  image.limit = 100;
  ASSERT_TRUE(formats::pdb_create_image(image, "Doc", "REAd", "TEXt"));
  ASSERT_TRUE(formats::pdb_image_add_record(image));
  ASSERT_TRUE(formats::pdb_image_append_data(image, "0123456789"));
  std::string before = image.bytes;  // 98 bytes
  // From 98 bytes, a new record would need 106, three more data bytes 101, and a record holding
  // "x" 107. Each is above the limit of 100, and none may leave a partial change behind.
  EXPECT_FALSE(formats::pdb_image_add_record(image));
  EXPECT_FALSE(formats::pdb_image_append_data(image, "abc"));
  EXPECT_FALSE(formats::pdb_image_add_records(image, {"x"}));
  EXPECT_EQ(image.bytes, before);
}

TEST_F(Container, RecordCountStopsAtTheSignedSixteenBitLimit) {
  formats::Image image;
  ASSERT_TRUE(formats::pdb_create_image(image, "Many", "REAd", "TEXt"));
  // 32767 is the largest count that read_header gives back as positive; one more would set the
  // sign bit and read as -32768. The records are empty, so the image holds little besides its
  // list.
  ASSERT_TRUE(formats::pdb_image_add_records(image, std::vector<std::string>(32767)));
  std::string full = image.bytes;
  EXPECT_FALSE(formats::pdb_image_add_record(image));
  EXPECT_FALSE(formats::pdb_image_add_records(image, {"x"}));
  EXPECT_EQ(image.bytes, full);
}

}  // namespace
