// The cell state machine: each CSV text against the exact rows it writes.
#include "plugins/tableclip/table_cells.h"

#include <gtest/gtest.h>

namespace tableclip {
namespace {

// Runs CSV texts through write_table_rows and compares the script bytes, row count and column
// widths, then checks where after_first_row cuts. A RowsCase holds one text with its options and
// expected result, and the parameterized test runs once for each. The width tests stand apart
// because RowsCase carries no widths.
struct RowsCase {
  const char* name;
  std::string csv;
  CellOptions options;
  std::string rows;
  int row_count;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RowsCase; a failure then shows the case's name.
void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

class TableclipRows : public testing::TestWithParam<RowsCase> {};

TEST_P(TableclipRows, WritesExactRows) {
  const RowsCase& c = GetParam();
  std::string script;
  TableMeasure measure = write_table_rows(c.csv, c.options, script);
  EXPECT_EQ(script, c.rows);
  EXPECT_EQ(measure.row_count, c.row_count);
}

// The values are positional: row_numbers first, then skip_empty_rows.
constexpr CellOptions plain{false, false};
constexpr CellOptions numbered{true, false};
constexpr CellOptions skip_empty{false, true};
constexpr CellOptions numbered_skip_empty{true, true};

// Closing a row at once writes the next row's tab, so most expected texts end in a line feed and a
// tab. A cell still open at the end of the text gets its quote and line feed but no tab. After
// "a," no new cell has begun, so that row is never closed and counts 0. The names become test
// names: keep them unique, with letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Cells, TableclipRows,
    testing::Values(
        RowsCase{"three_cells", "1,2,3\n", plain, "\t\"1\" \"2\" \"3\"\n\t", 1},
        RowsCase{"row_numbers", "a,b\nc,d\n", numbered,
                 "\t\"<$FONT=1>1</$FONT>\" \"a\" \"b\"\n"
                 "\t\"<$FONT=1>2</$FONT>\" \"c\" \"d\"\n\t",
                 2},
        RowsCase{"no_last_line_end", "a,b", plain, "\t\"a\" \"b\"\n", 1},
        RowsCase{"trailing_comma", "a,\n", plain, "\t\"a\" \"\"\n\t", 1},
        RowsCase{"trailing_comma_at_end", "a,", plain, "\t\"a\" ", 0},
        RowsCase{"leading_blanks_kept_unquoted", "  a , b\n", plain, "\t\"  a \" \" b\"\n\t", 1},
        RowsCase{"leading_blanks_dropped_before_quote", "  \"a\",b\n", plain, "\t\"a\" \"b\"\n\t",
                 1},
        RowsCase{"quoted_comma", "\"x,y\",z\n", plain, "\t\"x,y\" \"z\"\n\t", 1},
        RowsCase{"doubled_quote", "\"say \"\"hi\"\"\",1\n", plain, "\t\"say \"\"hi\"\"\" \"1\"\n\t",
                 1},
        RowsCase{"quote_inside_unquoted_cell", "5\"3,x\n", plain, "\t\"5\"3\" \"x\"\n\t", 1},
        RowsCase{"text_after_closing_quote_dropped", "\"ab\"cd\",e\n", plain, "\t\"abd\" \"e\"\n\t",
                 1},
        RowsCase{"quoted_cell_over_two_lines", "\"first\nsecond\",b\nc\n", plain,
                 "\t\"first\" \"b\"\n\t\"c\"\n\t", 2},
        RowsCase{"quoted_cell_over_two_lines_ends_row", "a,\"x\ny\"\nc\n", plain,
                 "\t\"a\" \"x\"\n\t\"c\"\n\t", 2},
        RowsCase{"skipping_passes_doubled_quotes", "\"x\ny\"\"z\",b\n", plain, "\t\"x\" \"b\"\n\t",
                 1},
        RowsCase{"open_quote_at_end", "\"abc", plain, "\t\"abc\"\n", 1},
        RowsCase{"blank_line_kept", "a\n\nb\n", plain, "\t\"a\"\n\t\"\"\n\t\"b\"\n\t", 3},
        RowsCase{"blank_line_numbered", "a\n\nb\n", numbered,
                 "\t\"<$FONT=1>1</$FONT>\" \"a\"\n\t\"<$FONT=1>2</$FONT>\" \"\"\n"
                 "\t\"<$FONT=1>3</$FONT>\" \"b\"\n\t",
                 3},
        RowsCase{"blank_line_skipped", "a\n\n\r\nb\n", skip_empty, "\t\"a\"\n\t\"b\"\n\t", 2},
        RowsCase{"blank_line_skipped_numbered", "a\n\nb\n", numbered_skip_empty,
                 "\t\"<$FONT=1>1</$FONT>\" \"a\"\n\t\"<$FONT=1>2</$FONT>\" \"b\"\n\t", 2},
        RowsCase{"carriage_return_ends_row", "a\rb", plain, "\t\"a\"\n\t\"b\"\n", 2},
        RowsCase{"empty_text", "", numbered, "\t", 0}),
    [](const testing::TestParamInfo<RowsCase>& param_info) { return param_info.param.name; });

TEST(TableclipTableRowsWidths, MeasuredWhileWritten) {
  std::string script;
  // Column 1 holds "ab" and then a cell of one doubled quote, which is written but not measured,
  // so its width stays 5 + 5 = 10. The first row's empty third cell notes no width.
  TableMeasure measure =
      write_table_rows("1,ab,\n  \"MM\",\"\"\"\",x\n", CellOptions{false, false}, script);
  EXPECT_EQ(measure.widths.width(0), 16);  // "MM"; blanks before a quote do not count
  EXPECT_EQ(measure.widths.width(1), 10);  // "ab"; a doubled quote adds nothing
  EXPECT_EQ(measure.widths.width(2), 6);   // "x"
  EXPECT_EQ(measure.widths.width(3), 0);
}

TEST(TableclipTableRowsWidths, LeadingBlanksDoNotCountButLaterBlanksDo) {
  std::string script;
  TableMeasure measure = write_table_rows("  a b\n", CellOptions{false, false}, script);
  // The two leading blanks are written without being measured; after the "a" the cell is unquoted,
  // where a blank counts its 3 pixels.
  EXPECT_EQ(measure.widths.width(0), 5 + 3 + 5);
}

TEST(TableclipAfterFirstRow, LineEndOutsideQuotes) {
  EXPECT_EQ(after_first_row("a,b\nc"), 4u);
  // The line feed at position 2 is inside quotes and is passed over; the carriage return at
  // position 7 ends the row, giving 8.
  EXPECT_EQ(after_first_row("\"a\nb\",c\rd"), 8u);
  EXPECT_EQ(after_first_row("no line end"), 11u);
  EXPECT_EQ(after_first_row(""), 0u);
}

}  // namespace
}  // namespace tableclip
