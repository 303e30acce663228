// The database name rule (date, time, cut to 31) and the build request lines.
#include "plugins/common/database_name.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace plugin {
namespace {

// Replaces the process-wide clock with fixed texts, so the expected names do not depend on the
// machine's time or locale. The clock found at the start is put back after each test, which keeps
// the change from reaching others.
class DatabaseName : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = platform::local_clock();
    use_clock("12/20/26", "11:06:37 PM");
  }
  void TearDown() override { platform::set_local_clock(saved_); }
  static void use_clock(std::string date, std::string time) {
    // The texts are captured by value because the clock keeps these functions after use_clock has
    // returned.
    platform::set_local_clock({[date] { return date; }, [time] { return time; }});
  }
  platform::LocalClock saved_;
};

TEST_F(DatabaseName, DateTimeAndCut) {
  struct Case {
    const char* name;
    bool date;
    bool time;
    const char* expected;
  };
  // The fourth case shows the cut: 12 characters of name, 9 of blank and date and 12 of blank and
  // time make 33, so "PM" is lost and the blank before it stays.
  const Case cases[] = {
      {"Stock Quotes", false, false, "Stock Quotes"},
      {"Stock Quotes", true, false, "Stock Quotes 12/20/26"},
      {"Stock Quotes", false, true, "Stock Quotes 11:06:37 PM"},
      {"Stock Quotes", true, true, "Stock Quotes 12/20/26 11:06:37 "},  // cut to 31
      {"", true, false, " 12/20/26"},
      // 30 characters: only the blank before the date survives the cut.
      {"abcdefghijklmnopqrstuvwxyz1234", true, true, "abcdefghijklmnopqrstuvwxyz1234 "},
      // 31 and more characters lose date and time entirely.
      {"abcdefghijklmnopqrstuvwxyz12345", true, true, "abcdefghijklmnopqrstuvwxyz12345"},
      {"abcdefghijklmnopqrstuvwxyz123456789", false, false, "abcdefghijklmnopqrstuvwxyz12345"},
  };
  for (const Case& c : cases) {
    // Adds the case's name to a failure message, since every row fails at the same line; EXPECT_EQ
    // lets the remaining rows run.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(database_name(c.name, c.date, c.time), c.expected);
  }
  EXPECT_EQ(cut_database_name("abcdefghijklmnopqrstuvwxyz123456789"),
            "abcdefghijklmnopqrstuvwxyz12345");
}

// These requests never read the clock, so the fixture is not needed.
TEST(BuildRequest, LinesAndTails) {
  EXPECT_EQ(makedoc_request("clipout.tmp", "Clipped Page", 0),
            "MAKEDOC clipout.tmp \"Clipped Page\" /t\nDONE\n");
  EXPECT_EQ(makedoc_request("clipout.tmp", "Clipped Page", 0, true),
            "MAKEDOC clipout.tmp \"Clipped Page\" -t\nDONE\n");
  EXPECT_EQ(makedoc_request("foolout.tmp", "Stock Quotes", 1),
            "MAKEDOC foolout.tmp \"Stock Quotes\"\nDONE\n");
  // The second pass is asked for here, yet format 1 still gets no option.
  EXPECT_EQ(makedoc_request("foolout.tmp", "Stock Quotes", 1, true),
            "MAKEDOC foolout.tmp \"Stock Quotes\"\nDONE\n");
  EXPECT_EQ(makefolio_request("csvout.tmp", "SpreadSheet"),
            "MAKEFOLIO csvout.tmp \"SpreadSheet\"\nDONE\n");
  // Names are written unchanged, quotes included.
  EXPECT_EQ(makedoc_request("a.tmp", "say \"hi\"", 1), "MAKEDOC a.tmp \"say \"hi\"\"\nDONE\n");
}

}  // namespace
}  // namespace plugin
