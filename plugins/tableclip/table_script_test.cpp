// The header reserve and the header row written over it.
#include "plugins/tableclip/table_script.h"

#include <gtest/gtest.h>

#include "plugins/tableclip/column_layout.h"

namespace tableclip {
namespace {

// The text between the text resource's TEXT line and its first row.
std::string header_area(const std::string& script) {
  std::size_t start = script.find("TRES tabletext\n  TEXT\n");
  EXPECT_NE(start, std::string::npos);
  start += 22;
  std::size_t end = script.find("\n\t\"<$FONT=1>1</$FONT>\"", start);
  EXPECT_NE(end, std::string::npos);
  return script.substr(start, end + 1 - start);
}

std::string csv_row_of(int columns) {
  std::string row;
  for (int column = 0; column < columns; ++column) row += column ? ",x" : "x";
  return row + "\n";
}

TEST(TableclipHeaderReserve, ShortHeaderRowOverTheStartOfTheBlanks) {
  TableOptions options;
  std::string header = "\n\t\" \" \"<$FONT=1>A</$FONT>\" \"<$FONT=1>B</$FONT>\" ";
  // On disk the row's line end takes two bytes of the reserve, so one blank fewer stays.
  EXPECT_EQ(header_area(build_table_script(csv_row_of(2), options)),
            header + std::string(320 - header.size() - 1, ' ') + "\n");
}

TEST(TableclipHeaderReserve, FourteenColumnsFitTheReserve) {
  // 6 + 14 * 21 = 300 characters, 301 bytes on disk, fit; the remaining 19 blanks stay.
  std::string area = header_area(build_table_script(csv_row_of(14), TableOptions{}));
  EXPECT_EQ(area, header_row(14) + std::string(19, ' ') + "\n");
}

TEST(TableclipHeaderReserve, FifteenColumnsOverflowByOneAndReplaceTheReserve) {
  std::string area = header_area(build_table_script(csv_row_of(15), TableOptions{}));
  EXPECT_EQ(area, header_row(15) + "\n");
}

TEST(TableclipHeaderReserve, LongHeaderRowReplacesTheReserveWhole) {
  std::string area = header_area(build_table_script(csv_row_of(30), TableOptions{}));
  std::string expected = "\n\t\" \" ";
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    expected += std::string("\"<$FONT=1>") + letter + "</$FONT>\" ";
  for (const char* name : {"BA", "BB", "BC", "BD"})
    expected += std::string("\"<$FONT=1>") + name + "</$FONT>\" ";
  EXPECT_EQ(area, expected + "\n");
}

TEST(TableclipHeaderReserve, NoneWithoutHeaders) {
  TableOptions options;
  options.headers = false;
  std::string script = build_table_script("a\n", options);
  EXPECT_NE(script.find("TRES tabletext\n  TEXT\n\t\"a\"\n\t\nWINDOW"), std::string::npos);
}

TEST(TableclipTableScript, EndsInTheTabStops) {
  TableOptions options;
  std::string script = build_table_script("1,2,3\n", options);
  const std::string tail = "\tTEXT @tabletext\n\tTABS 20 40 60 80 ";
  ASSERT_GE(script.size(), tail.size());
  EXPECT_EQ(script.substr(script.size() - tail.size()), tail);
}

// The parts' names sort in order; a row that no window could hold is left out and named,
// and the rows around it still come.
TEST(TableclipParts, NamesInOrderAndRowsLeftOut) {
  EXPECT_EQ(part_suffix(1, 1), "");
  EXPECT_EQ(part_suffix(2, 7), " (2 of 7)");
  EXPECT_EQ(part_suffix(3, 12), " (03 of 12)");
  EXPECT_EQ(part_suffix(12, 12), " (12 of 12)");
  TableOptions options;
  std::string csv = "a\n" + std::string(window_text_limit, 'x') + "\nb\n";
  TableParts table = build_table_parts(csv, options);
  ASSERT_EQ(table.scripts.size(), 1u);
  EXPECT_EQ(table.left_out, std::vector<std::int64_t>{2});
  EXPECT_NE(
      table.scripts[0].find("\t\"<$FONT=1>1</$FONT>\" \"a\"\n\t\"<$FONT=1>3</$FONT>\" \"b\"\n"),
      std::string::npos);
  // A row the compiler could not read as one line is left out too.
  table = build_table_parts("a\n" + std::string(script_line_limit, 'x') + "\nb\n", options);
  EXPECT_EQ(table.left_out, std::vector<std::int64_t>{2});
}

}  // namespace
}  // namespace tableclip
