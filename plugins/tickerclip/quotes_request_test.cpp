// The symbol encoding and the -s fetch script.
#include "plugins/tickerclip/quotes_request.h"

#include <gtest/gtest.h>

namespace tickerclip {
namespace {

TEST(EncodeSymbols, SeparatorsBecomePlusSigns) {
  struct Case {
    std::string typed;
    std::string sent;
  };
  const Case cases[] = {
      {"MSFT, IBM;AAPL", "MSFT++IBM+AAPL"},
      {"", ""},
      {"^DJI BRK.B", "^DJI+BRK.B"},
      {"A\tB\x01"
       "C\x7F"
       "D",
       "A+B+C\x7F"
       "D"},  // 0x7F is kept, like every byte below 0x80
      {std::string("X\0Y", 3), "X+Y"},
      {"N\xE9"
       "E\xFF",
       "N+E+"},
      {"a\r\nb", "a++b"},
  };
  for (const Case& c : cases) EXPECT_EQ(encode_symbols(c.typed), c.sent) << c.typed;
}

TEST(QuotesRequest, FetchesTheCompactQuotesPage) {
  EXPECT_EQ(quotes_request("MSFT, IBM;AAPL"),
            "HTTP http://quotes.example.net/q/cq?s=MSFT++IBM+AAPL&d=v1 foolin.tmp\n"
            "MESSAGE Analyzing Page...\nRETURN\n");
}

}  // namespace
}  // namespace tickerclip
