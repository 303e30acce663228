// The folio script that shows a converted CSV table: a title label, a help pop-up, a
// footer, the text resource "tabletext" holding the rows, an optional edit button and
// the scrolling table window with tab stops measured from the cells. A table larger than
// one window holds becomes several such scripts, one folio each.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tableclip {

struct TableOptions {
  std::string title;             // the folio name as the user gave it, before date and time
  bool headers = true;           // "Add row/col headers"
  bool skip_first_row = false;   // "Skip first row"
  bool skip_empty_rows = false;  // "Skip empty rows"
  bool edit_button = false;      // "Add edit button"
  int maximum_column_width = 200;
};

// The whole script for `csv` (text with LF or CR line ends, as read in text mode), with
// LF line ends; it ends in the last tab stop's blank, without a line end.
std::string build_table_script(std::string_view csv, const TableOptions& options);

// A folio window's text resource holds at most this many bytes of text (the folio
// compiler's limit for one object's text data), and the rows are counted against it a
// little high (as their script lines, quotes and style tags included), so a part always
// compiles whole.
inline constexpr std::size_t window_text_limit = 31900;
// The folio compiler reads script lines of at most 9999 characters with their line end,
// and a longer one ends the script where it starts.
inline constexpr std::size_t script_line_limit = 9999;

// The table as one or more folio scripts, each with the same head, columns and tab stops
// and the next rows in order, as many as its window holds; a row is never cut. A part of
// several is titled "TITLE (2 of 5)". Rows that no window can hold, or whose script line
// is longer than the folio compiler reads (script_line_limit), are left out, their
// numbers (from 1) in `left_out`.
struct TableParts {
  std::vector<std::string> scripts;
  std::vector<std::int64_t> left_out;
};
TableParts build_table_parts(std::string_view csv, const TableOptions& options);

// " (2 of 5)": the part's place, with its number as wide as the count ("(02 of 12)"), so
// that the parts sort in order by name; empty for a table of one part.
std::string part_suffix(std::size_t part, std::size_t count);

// Pieces of the script, in the order they are written.
std::string script_head(const std::string& title, bool edit_button);
std::string edit_button_object();
std::string table_window(bool headers);

}  // namespace tableclip
