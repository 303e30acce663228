// Reading the link list back and the one-word rule for fetch addresses.
#include "plugins/pagegrab/link_list.h"

#include <gtest/gtest.h>

#include "platform/textfile.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace pagegrab {
namespace {

// The middle DUPE record must keep its place, and the file ends in the middle of a pair, so this
// covers both the numbering and the end-of-file branch of read_link_list.
TEST(LinkList, ReadsLinkAndDupeRecordsInOrder) {
  support::TempDir dir;
  support::write_file(dir.file("link0000.tmp"),
                      "LINK:http://a.example/one.htm\nNAME:one\n"
                      "DUPE:http://a.example/one.htm\nNAME:one\n"
                      "LINK:http://a.example/two.htm\n");  // a last record without its NAME line
  platform::File file = platform::open_file(dir.file("link0000.tmp"), "rb");
  std::vector<LinkRecord> records = read_link_list(file.get());
  // ASSERT ends the test here on a wrong count, so the indexing below never runs past the vector.
  ASSERT_EQ(records.size(), 3u);
  EXPECT_TRUE(records[0].is_new_link);
  EXPECT_EQ(records[0].address, "http://a.example/one.htm");
  EXPECT_EQ(records[0].name, "one");
  EXPECT_FALSE(records[1].is_new_link);
  EXPECT_EQ(records[1].name, "one");
  EXPECT_EQ(records[2].address, "http://a.example/two.htm");
  // Empty rather than "one", which a name carried over from the second record would give.
  EXPECT_EQ(records[2].name, "");
}

// Each refused address breaks the rule in one way: blank, tab, carriage return, 0x7F or no
// characters; the encoded blank %20 passes.
TEST(LinkList, SingleWordAddresses) {
  struct Case {
    std::string address;
    bool single_word;
  } cases[] = {
      {"http://a.example/one%20two.htm", true},          {"http://a.example/one two.htm", false},
      {"http://a.example/one\ttwo.htm", false},          {"http://a.example/x.htm\r", false},
      {std::string("http://a.example/\x7f.htm"), false}, {"", false},
  };
  // The streamed address names the failing case.
  for (const Case& c : cases)
    EXPECT_EQ(is_single_word_address(c.address), c.single_word) << c.address;
}

}  // namespace
}  // namespace pagegrab
