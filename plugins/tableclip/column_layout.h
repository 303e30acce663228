// Column widths measured from the cells, the tab stops made from them, and the header
// row of column letter names.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tableclip {

// Cells beyond the 100th column are not measured (their columns keep width 0).
constexpr int measured_columns = 100;
// A window holds at most 64 tab stops.
constexpr int max_tab_stops = 64;

// Widths and positions in pixels; wide enough that no table can overflow them.
using Pixels = std::int64_t;

// The widest cell met so far in each column, in pixels.
class ColumnWidths {
 public:
  ColumnWidths() { widths_.fill(0); }
  // A cell of `column` has grown to `cell_width`.
  void note_cell_width(std::int64_t column, Pixels cell_width);
  Pixels width(std::int64_t column) const;

 private:
  std::array<Pixels, measured_columns> widths_;
};

// The tab stop positions: with headers, the row-number column's stop 20 first, then one
// stop per column from the first, at most 64 columns, up to the first column of width 0.
// A column's step is its width capped at `maximum_column_width`, at least 16 with headers.
std::vector<Pixels> tab_stops(const ColumnWidths& widths, bool with_headers,
                              Pixels maximum_column_width);

// Each stop as "%d " (the value of the window's TABS line).
std::string format_tab_stops(const std::vector<Pixels>& stops);

// "A" to "Z" for the first 26 columns (index from 0), then two letters, A + index / 26
// and A + index % 26, so the 27th column is "BA".
std::string column_letter_name(int index);

// The header row: "\n\t\" \" " (the empty corner cell), then each named column's letter
// name in font 1 as a quoted cell followed by a blank.
std::string header_row(int named_columns);

}  // namespace tableclip
