// The folio script that shows a converted CSV table: a title label, a help pop-up, a
// footer, the text resource "tabletext" holding the rows, an optional edit button and
// the scrolling table window with tab stops measured from the cells.
#pragma once
#include <string>
#include <string_view>

namespace tableclip {

struct TableOptions {
  std::string title;            // the folio name as the user gave it, before date and time
  bool headers = true;          // "Add row/col headers"
  bool skip_first_row = false;  // "Skip first row"
  bool skip_empty_rows = false; // "Skip empty rows"
  bool edit_button = false;     // "Add edit button"
  int maximum_column_width = 200;
};

// The whole script for `csv` (text with LF or CR line ends, as read in text mode), with
// LF line ends; it ends in the last tab stop's blank, without a line end.
std::string build_table_script(std::string_view csv, const TableOptions& options);

// Pieces of the script, in the order they are written.
std::string script_head(const std::string& title, bool edit_button);
std::string edit_button_object();
std::string table_window(bool headers);

}  // namespace tableclip
