// The ZIP code check and the -s fetch script.
#include "plugins/skyclip/weather_request.h"

#include <gtest/gtest.h>

namespace skyclip {
namespace {

TEST(WeatherRequest, FetchesTheLocalPageOfTheZipCode) {
  EXPECT_EQ(weather_request("10001"),
            "HTTP http://weather.example.net/outlook/homeandgarden/home/local/10001 wthrin.tmp\n"
            "MESSAGE Analyzing Page...\nRETURN\n");
  EXPECT_EQ(weather_request(""),
            "HTTP http://weather.example.net/outlook/homeandgarden/home/local/ wthrin.tmp\n"
            "MESSAGE Analyzing Page...\nRETURN\n");
}

// Only digits go into the path: a blank would end the address and name another result
// file, a slash or "?" would change the page asked for.
TEST(WeatherRequest, RefusesAnythingButDigits) {
  for (const char* typed :
       {"10001 ../../evil", "10001/../x", "1000a", "-1000", "100 01", "10001?x=1", "\xB9", "+1"}) {
    EXPECT_FALSE(is_zip_code(typed)) << typed;
    EXPECT_EQ(weather_request(typed), zip_code_error) << typed;
  }
  for (const char* typed : {"", "0", "10001", "123456789"})
    EXPECT_TRUE(is_zip_code(typed)) << typed;
}

}  // namespace
}  // namespace skyclip
