// Reading the cells of a CSV text and writing each row as one folio script line of
// quoted cells, measuring the columns on the way.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "plugins/tableclip/column_layout.h"

namespace tableclip {

struct CellOptions {
  bool row_numbers = true;       // "Add row/col headers": each row starts with its number
  bool skip_empty_rows = false;  // "Skip empty rows": a line end in column 0 makes nothing
};

struct TableMeasure {
  ColumnWidths widths;
  std::int64_t row_count = 0;  // rows written
};

// Converts `csv` (text with LF or CR line ends) and appends the rows to `script`.
TableMeasure write_table_rows(std::string_view csv, const CellOptions& options,
                              std::string& script);

// Where the cells start with "Skip first row": just after the first CR or LF that is not
// inside double quotes (each quote toggles "inside"), or the end of the text.
std::size_t after_first_row(std::string_view csv);

}  // namespace tableclip
