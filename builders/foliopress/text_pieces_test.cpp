// Quoted pieces: the last quote closes, doubled quotes, column separators.
#include "builders/foliopress/text_pieces.h"

#include <gtest/gtest.h>

namespace foliopress {
namespace {

// Runs whole lines through `quoted_piece`, opening each at its first quote, so the choice of the
// closing quote and the quote resolution are checked together.
TEST(FolioTextPieces, ResolvesQuotesAndColumns) {
  struct Case {
    std::string line;
    std::string piece;
  };
  // The empty column keeps its two quotes through the doubling step, because the flag is already
  // set at the first of them; each gap then becomes its own tab.
  const Case cases[] = {
      {"TEXT \" Stock Quotes \"", " Stock Quotes "},
      {"TEXT \"a\" \"b\"", "a\tb"},
      {"TEXT \"a\"\t \"b\" \"c\"", "a\tb\tc"},
      {"TEXT \"a\" \"\" \"b\"", "a\t\tb"},  // an empty column
      {"TEXT \"He said \"\"hi\"\"\"", "He said \"hi\""},
      {"TEXT \"a\"\"b\"", "a\"b"},
      {"TEXT \"a\"b\"", "a\"b"},
      {"TEXT \"abc\" ignored", "abc"},
      {"TEXT \"\"", ""},
      {"\t\"<$font=1>TICKER</$font>\" \"<$font=1>TIME</$font>\" ",
       "<$font=1>TICKER</$font>\t<$font=1>TIME</$font>"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> piece = quoted_piece(c.line, c.line.find('"'));
    ASSERT_TRUE(piece) << c.line;
    EXPECT_EQ(*piece, c.piece) << c.line;
  }
}

// The search from the right finds the opening quote itself.
TEST(FolioTextPieces, OneQuoteIsAMissingEndQuote) {
  std::string line = "TEXT \"open";
  EXPECT_FALSE(quoted_piece(line, line.find('"')));
}

}  // namespace
}  // namespace foliopress
