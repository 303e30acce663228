// The date forms feeds use, and the ones that are no date.
#include "plugins/feedclip/feed_dates.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace feedclip {
namespace {

// Checks parse_feed_date against a table of texts, and local_date_text under a fixed time zone.
// Many rows write one instant, 1031356801, in different zones and spellings, while the nullopt
// rows hold texts that must be refused.
TEST(FeedDates, ReadsBothForms) {
  struct Case {
    const char* text;
    std::optional<std::time_t> moment;
  } cases[] = {
      {"Sat, 07 Sep 2002 00:00:01 GMT", 1031356801},
      {"Sat, 7 Sep 2002 00:00:01 +0000", 1031356801},
      {"07 Sep 2002 02:00:01 +0200", 1031356801},
      {"Fri, 06 Sep 2002 20:00:01 EDT", 1031356801},
      {"Saturday, 07-Sep-02 00:00:01 UT", 1031356801},
      {"Sat, 07 Sep 2002 00:00 Z", 1031356800},
      {"  Sat, 07 Sep 2002 00:00:01  ", 1031356801},
      {"7 sep 2002 00:00:01 A", 1031356801},
      {"2002-09-07T00:00:01Z", 1031356801},
      {"2002-09-07t02:00:01+02:00", 1031356801},
      {"2002-09-06T19:00:01.123-05:00", 1031356801},
      {"2002-09-07 00:00:01", 1031356801},
      {"2002-09-07", 1031356800},
      {"2002-09-07T00:00:01+0000", 1031356801},
      {"", std::nullopt},
      {"yesterday", std::nullopt},
      {"Sat, 31 Feb 2002 00:00:01 GMT", std::nullopt},
      {"2002-13-01T00:00:00Z", std::nullopt},
      {"Sat, 07 Sep 2002 25:00:01 GMT", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_feed_date(c.text), c.moment) << c.text;
}

TEST(FeedDates, ShowsLocalTime) {
  const char* saved = std::getenv("TZ");
  // Copied because setenv may invalidate the pointer getenv gave.
  std::string before = saved ? saved : "";
  ::setenv("TZ", "EST5EDT", 1);
  ::tzset();
  // Midnight UTC falls on the evening before: four hours back in September's daylight time, five
  // in December below.
  EXPECT_EQ(local_date_text(1031356801), "2002-09-06 20:00");
  EXPECT_EQ(local_date_text(1041379200), "2002-12-31 19:00");
  // An unset TZ must be unset again, since an empty one is a different setting.
  if (saved)
    ::setenv("TZ", before.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace feedclip
