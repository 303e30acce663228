// Column widths, tab stops and the header row of a converted table.
#include "plugins/tableclip/column_layout.h"

#include <algorithm>

namespace tableclip {
namespace {

// Turns measured cell widths into tab stops and writes the matching header row. Cells are noted in
// ColumnWidths first, because tab_stops reads the final maxima and stops at a column still at 0.
// The header flag reserves the row-number column and sets a minimum step for the letter names.
constexpr int header_column_stop = 20;  // the row-number column
constexpr int minimum_step_with_headers = 16;
constexpr int tab_gap = 4;  // room between a column's widest cell and the next stop
constexpr int letters = 26;

}  // namespace

void ColumnWidths::note_cell_width(std::int64_t column, Pixels cell_width) {
  // The index is checked before the array is touched; width answers 0 for the same columns.
  if (column < 0 || column >= measured_columns) return;
  if (cell_width > widths_[column]) widths_[column] = cell_width;
}

Pixels ColumnWidths::width(std::int64_t column) const {
  if (column < 0 || column >= measured_columns) return 0;
  return widths_[column];
}

std::vector<Pixels> tab_stops(const ColumnWidths& widths, bool with_headers,
                              Pixels maximum_column_width) {
  std::vector<Pixels> stops;
  Pixels position = 0;
  if (with_headers) {
    position = header_column_stop;
    stops.push_back(position);
  }
  const Pixels minimum_step = with_headers ? minimum_step_with_headers : 0;
  // An unmeasured column ends the list even if later ones have widths: 30, 0, 40 gives a stop for
  // the first only.
  for (int column = 0; column < max_tab_stops && widths.width(column) != 0; ++column) {
    // The minimum is applied last, so it wins over a smaller maximum. With headers, a maximum of
    // 100 and widths 30, 200 and 10, the stops are 20, 54, 158 and 178.
    Pixels step = std::max(std::min(widths.width(column), maximum_column_width), minimum_step);
    position += step + tab_gap;
    stops.push_back(position);
  }
  return stops;
}

std::string format_tab_stops(const std::vector<Pixels>& stops) {
  std::string text;
  for (Pixels stop : stops) text += std::to_string(stop) + " ";
  return text;
}

std::string column_letter_name(int index) {
  if (index < letters) return std::string(1, static_cast<char>('A' + index));
  // Index 51 gives "BZ" and 52 gives "CA"; both characters stay letters up to index 675.
  return {static_cast<char>('A' + index / letters), static_cast<char>('A' + index % letters)};
}

std::string header_row(int named_columns) {
  std::string row = "\n\t\" \" ";
  for (int index = 0; index < named_columns; ++index)
    row += "\"<$FONT=1>" + column_letter_name(index) + "</$FONT>\" ";
  return row;
}

}  // namespace tableclip
