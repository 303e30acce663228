// Character widths, tab stops and column names.
#include "plugins/tableclip/column_layout.h"

#include <gtest/gtest.h>

#include "plugins/tableclip/character_width.h"

namespace tableclip {
namespace {

// Pins the numbers behind the table layout: character widths in pixels, the widest cell kept for a
// column, the tab stops, and the names in the header row. The tab stop tests pass hand-picked
// widths through ColumnWidths into tab_stops, so they do not depend on the character widths.
TEST(TableclipCharacterWidth, TableEdgesAndUnmeasuredCharacters) {
  EXPECT_EQ(character_width(' '), 3);
  EXPECT_EQ(character_width('!'), 2);
  EXPECT_EQ(character_width('1'), 5);
  EXPECT_EQ(character_width('@'), 8);
  EXPECT_EQ(character_width('M'), 8);
  EXPECT_EQ(character_width('i'), 2);
  EXPECT_EQ(character_width('~'), 7);
  EXPECT_EQ(character_width('\t'), 5);
  EXPECT_EQ(character_width(127), 5);
  EXPECT_EQ(character_width(0xE9), 5);
}

ColumnWidths widths_of(std::initializer_list<Pixels> widths) {
  ColumnWidths columns;
  int column = 0;
  for (Pixels width : widths) columns.note_cell_width(column++, width);
  return columns;
}

TEST(TableclipColumnWidths, KeepsTheWidestCellAndIgnoresColumnsPastTheHundredth) {
  ColumnWidths widths;
  widths.note_cell_width(0, 12);
  widths.note_cell_width(0, 7);
  widths.note_cell_width(99, 3);
  // Column 99 is the last one kept; a note for column 100 is dropped and reads back as 0.
  widths.note_cell_width(100, 50);
  EXPECT_EQ(widths.width(0), 12);
  EXPECT_EQ(widths.width(99), 3);
  EXPECT_EQ(widths.width(100), 0);
}

TEST(TableclipTabStops, StepsCappedAndRaisedToTheMinimum) {
  struct Case {
    std::initializer_list<Pixels> widths;
    bool headers;
    int maximum;
    std::vector<Pixels> stops;
  };
  // A step is the width, cut to the maximum, plus 4. With headers the first stop is 20 and no step
  // is under 20, so 30 and 600 give 20, 20 + 34 = 54 and 54 + 504 = 558.
  const Case cases[] = {
      {{5, 5, 5}, false, 200, {9, 18, 27}},
      {{5, 5, 5}, true, 200, {20, 40, 60, 80}},
      {{30, 600}, true, 500, {20, 54, 558}},
      {{30, 600}, false, 500, {34, 538}},
      {{8, 0, 9}, false, 200, {12}},  // an empty column stops the tab stops
      {{}, true, 200, {20}},
      {{}, false, 200, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tab_stops(widths_of(c.widths), c.headers, c.maximum), c.stops);
}

TEST(TableclipTabStops, AtMostSixtyFourColumns) {
  ColumnWidths widths;
  // ColumnWidths keeps all 80 columns, so the cut to 64 comes from tab_stops; headers add the
  // row-number stop.
  for (int column = 0; column < 80; ++column) widths.note_cell_width(column, 1);
  EXPECT_EQ(tab_stops(widths, false, 200).size(), 64u);
  EXPECT_EQ(tab_stops(widths, true, 200).size(), 65u);
}

TEST(TableclipTabStops, Formatting) {
  EXPECT_EQ(format_tab_stops({20, 54, 558}), "20 54 558 ");
  EXPECT_EQ(format_tab_stops({}), "");
}

TEST(TableclipColumnNames, OneLetterThenTwo) {
  EXPECT_EQ(column_letter_name(0), "A");
  EXPECT_EQ(column_letter_name(25), "Z");
  // A stands for zero: 26 is 1 * 26 + 0, hence BA and not AA, and 63 is 2 * 26 + 11, hence CL.
  EXPECT_EQ(column_letter_name(26), "BA");
  EXPECT_EQ(column_letter_name(27), "BB");
  EXPECT_EQ(column_letter_name(63), "CL");
}

TEST(TableclipHeaderRow, CornerCellThenLetters) {
  EXPECT_EQ(header_row(0), "\n\t\" \" ");
  EXPECT_EQ(header_row(2), "\n\t\" \" \"<$FONT=1>A</$FONT>\" \"<$FONT=1>B</$FONT>\" ");
}

}  // namespace
}  // namespace tableclip
