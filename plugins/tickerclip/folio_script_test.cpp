// The conversion of the filtered quotes text into folio script lines.
#include "plugins/tickerclip/folio_script.h"

#include <gtest/gtest.h>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace tickerclip {
namespace {

// Checks row_piece on single lines and write_folio_script on files in a temporary directory. The
// fixture's convert writes the input, runs the conversion, checks that the template comes first
// and returns just what follows it, so its tests spell out the rows alone. The last two tests make
// the failing calls themselves, since convert expects success.
TEST(RowPiece, QuotesTextAndEndsRowsAtControlLines) {
  struct Case {
    std::string line;
    std::string piece;
  };
  const Case cases[] = {
      {"MSFT\n", "\"MSFT\" "},
      {"27.15", "\"27.15\" "},               // a last line without line end
      {"   4:00pm \r\r\n", "\"4:00pm \" "},  // leading blanks only are skipped
      {"Say \"hi\"\n", "\"Say 'hi'\" "},
      {"   \n", "\"\" "},
      {"\x7F"
       "x\n",
       "\"\x7F"
       "x\" "},
      {"a\rb\x1A"
       "c\x01\td\n",
       "\"a b c \td\" "},  // control bytes cannot break the line
      {"\n", "\n"},
      {"\tindented\n", "\n"},
      {"\x95 bullet\n", "\n"},
      {"\xFF", "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(row_piece(c.line), c.piece) << c.line;
}

class FolioConversion : public ::testing::Test {
 protected:
  // Converts `text` (LF line ends, written with CR LF as the filter writes it) and
  // returns the script after the template, LF line ends.
  std::string convert(const std::string& text) {
    support::write_file(directory_.file("fdocout.tmp"), platform::to_text_mode(text));
    EXPECT_TRUE(write_folio_script(directory_.file("fdocout.tmp"), directory_.file("foolout.tmp")));
    std::string script = support::read_file(directory_.file("foolout.tmp"));
    // Going to LF and back must give the same bytes: a bare LF on disk would come back as CR LF
    // and differ.
    EXPECT_EQ(platform::to_text_mode(platform::from_text_mode(script)), script)
        << "every line end on disk is CR LF";
    script = platform::from_text_mode(script);
    EXPECT_EQ(script.substr(0, folio_template().size()), folio_template());
    // A failed EXPECT does not stop the function, so the minimum keeps substr from throwing when
    // the script is shorter than the template.
    return script.substr(std::min(script.size(), folio_template().size()));
  }
  support::TempDir directory_;
};

// "Stock Quotes" and the five column titles are the six counted lines. The empty line after
// "Volume" is the dropped seventh, and the empty lines after the rows give the "\n" that ends each
// row.
TEST_F(FolioConversion, TitleAndColumnTitlesArePassedOver) {
  EXPECT_EQ(convert("Stock Quotes\n\nSymbol\nTime\nTrade\nChange\nVolume\n\n"
                    "MSFT\n4:00pm\n27.15\n\nIBM\n96.21\n\n"),
            "\"MSFT\" \"4:00pm\" \"27.15\" \n\"IBM\" \"96.21\" \n");
}

// In the second text the empty, 0x95 and tab lines are not counted, so "6" is still the sixth and
// the empty line after it is dropped.
TEST_F(FolioConversion, TheLineAfterTheSixthPrintableLineIsDroppedWhateverItHolds) {
  EXPECT_EQ(convert("1\n2\n3\n4\n5\n6\nseventh\neighth\n"), "\"eighth\" ");
  EXPECT_EQ(convert("\n\x95\n1\n\t\n2\n3\n4\n5\n6\n\nrow\n"), "\"row\" ");
}

TEST_F(FolioConversion, ShortTextGivesTheTemplateAlone) {
  EXPECT_EQ(convert("Stock Quotes\n\nSymbol\n"), "");
  EXPECT_EQ(convert(""), "");
}

// The 250 characters are read as 199 and 51, and each piece gets its own pair of quotes.
TEST_F(FolioConversion, LongLinesArriveInPiecesOf199) {
  std::string long_line(250, 'x');
  EXPECT_EQ(convert("1\n2\n3\n4\n5\n6\n\n" + long_line + "\n"),
            "\"" + std::string(199, 'x') + "\" \"" + std::string(51, 'x') + "\" ");
}

// The text is opened before the script, so the call returns before "wb" could empty the earlier
// script.
TEST(FolioConversionFiles, MissingTextLeavesTheScriptAsItWas) {
  support::TempDir directory;
  support::write_file(directory.file("foolout.tmp"), "earlier script");
  EXPECT_FALSE(write_folio_script(directory.file("fdocout.tmp"), directory.file("foolout.tmp")));
  EXPECT_EQ(support::read_file(directory.file("foolout.tmp")), "earlier script");
}

// The directory "missing" does not exist, so the script cannot be created there.
TEST(FolioConversionFiles, UnwritableScriptConvertsNothing) {
  support::TempDir directory;
  support::write_file(directory.file("fdocout.tmp"), "text\r\n");
  EXPECT_FALSE(
      write_folio_script(directory.file("fdocout.tmp"), directory.file("missing/foolout.tmp")));
}

}  // namespace
}  // namespace tickerclip
