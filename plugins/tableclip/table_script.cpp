// Writing the table's folio script. The script is built in memory, so the header row can
// be put in place after the rows have been measured.
#include "plugins/tableclip/table_script.h"

#include <algorithm>

#include "plugins/tableclip/column_layout.h"
#include "plugins/tableclip/table_cells.h"

namespace tableclip {
namespace {

// Room kept for the header row before the rows: 64 runs of 5 blanks, then a line end.
constexpr std::size_t header_reserve_size = 64 * 5;

constexpr const char* edit_help =
    "\n\t\t\" \"\n"
    "\t\t\"Tap 'Edit' button to modify raw table data.  Use TAB stroke to separate columns, "
    "RETURN for next row.\"\n";

// The header row goes over the start of the reserve; the rest of the reserve stays blank,
// which the compiler skips. The script is a text file, so each line end of the row takes
// two bytes of the reserve on disk (CR LF) and the file keeps its size. A row longer than
// the reserve (more than 14 named columns) takes the reserve's place whole, so it is
// never cut and never runs into the rows.
void put_header_row(std::string& script, std::size_t reserve_position, const std::string& row) {
  std::size_t size_on_disk =
      row.size() + static_cast<std::size_t>(std::count(row.begin(), row.end(), '\n'));
  std::size_t replaced = size_on_disk <= header_reserve_size ? size_on_disk : header_reserve_size;
  script.replace(reserve_position, replaced, row);
}

}  // namespace

std::string script_head(const std::string& title, bool edit_button) {
  std::string head = "LABEL\n\tX\t1\n\tY\t1\n\tFONT\t1\n\tSTYLE\tINVERTED\t\n\tTEXT \" " + title +
                     " \"\nPOPWINDOW\n\tBX\t128\n\tBY\t1\n\tBW\t15\n\tBH\t11\n\tBTEXT\t\"?\"\n"
                     "\tX\t10\n\tY\t25\n\tW\t140\n\tH\t121\n\tSTYLE\tALIGN_CENTER\n\tTEXT\n"
                     "\t\t\" \"\n\t\t\"<$FONT=1>" +
                     title + "</$FONT>\"\n";
  head +=
      "\t\t\"created using Corvale\"\n"
      "\t\t\"and the Quorvane\"\n"
      "\t\t\"CSV Spreadsheet Module\"\n"
      "\t\t\"from a .CSV table\"\n";
  head +=
      "\t\t\" \"\n\t\t\"<$UNDERLINED>Buttons:</$UNDERLINED>\"\n"
      "\t\t\"VScroll: Page Up/Down\"\n\t\t\"HScroll: Addr/ToDo \"\n";
  if (edit_button) head += edit_help;
  head +=
      "# Routines:\nWINDOW \n\tX\t1\n\tY\t148\n\tW\t158-20\n\tH\t13\n\tSTYLE\tNO_BORDER\n"
      "\tTEXT\n\t\t\"Scroll: Up/Down/Addr/ToDo \"\nTRES tabletext\n  TEXT\n";
  return head;
}

std::string edit_button_object() {
  return "\nPOPEDIT\n\tBX\t142-4\n\tBY\t148-1\n\tBW\t17+4\n\tBH\t12\n\tBTEXT\t\"Edit\"\n"
         "\tX\t10\n\tY\t10\n\tW\t140\n\tH\t141\n  STYLE REGISTER\n\tTEXT @tabletext\n";
}

// The first TABS line is replaced by the second when the script is compiled.
std::string table_window(bool headers) {
  std::string window =
      "\nWINDOW\n\tX\t1\n\tY\t15\n\tW\t158\n\tH\t140-12\n\tTABS\t15 80 340\n"
      "\tSTYLE BUTTON_SCROLL_K\n\tSTYLE\tHORIZ_RULE VERT_RULE\n";
  if (headers) window += "\tSTYLE\tALIGN_CENTER_START\n";
  window += "\tTEXT @tabletext\n\tTABS ";
  return window;
}

namespace {

// One script around `rows` (script lines, each ending in a line feed).
std::string part_script(const std::string& title, std::string_view rows,
                        const TableOptions& options, const std::vector<Pixels>& stops) {
  std::string script = script_head(title, options.edit_button);
  std::size_t reserve_position = script.size();
  if (options.headers) script += std::string(header_reserve_size, ' ') + "\n";
  script += rows;
  if (options.edit_button) script += edit_button_object();
  script += table_window(options.headers);
  script += format_tab_stops(stops);
  if (options.headers) {
    // The first stop belongs to the row-number column, each further one names a column.
    int named_columns = static_cast<int>(stops.size()) - 1;
    put_header_row(script, reserve_position, header_row(named_columns));
  }
  return script;
}

struct MeasuredRows {
  std::string lines;
  TableMeasure measure;
  std::vector<Pixels> stops;
};

MeasuredRows measured_rows(std::string_view csv, const TableOptions& options) {
  MeasuredRows rows;
  if (options.skip_first_row) csv.remove_prefix(after_first_row(csv));
  rows.measure = write_table_rows(csv, {options.headers, options.skip_empty_rows}, rows.lines);
  rows.stops = tab_stops(rows.measure.widths, options.headers, options.maximum_column_width);
  return rows;
}

}  // namespace

std::string build_table_script(std::string_view csv, const TableOptions& options) {
  MeasuredRows rows = measured_rows(csv, options);
  return part_script(options.title, rows.lines, options, rows.stops);
}

std::string part_suffix(std::size_t part, std::size_t count) {
  if (count <= 1) return {};
  std::string number = std::to_string(part), total = std::to_string(count);
  return " (" + std::string(total.size() - number.size(), '0') + number + " of " + total + ")";
}

TableParts build_table_parts(std::string_view csv, const TableOptions& options) {
  MeasuredRows rows = measured_rows(csv, options);
  std::string header;
  if (options.headers) header = header_row(static_cast<int>(rows.stops.size()) - 1);
  // Each line is a piece of the window's text with its terminator; the header row too.
  const std::size_t room = window_text_limit - std::min(window_text_limit, header.size() + 1);
  std::vector<std::string> parts(1);
  TableParts table;
  std::size_t used = 0;
  std::int64_t row = 0;
  std::string_view lines = rows.lines;
  for (std::size_t start = 0; start < lines.size();) {
    std::size_t end = lines.find('\n', start);
    end = end == std::string_view::npos ? lines.size() : end + 1;
    std::string_view line = lines.substr(start, end - start);
    start = end;
    ++row;
    if (line.size() > room || line.size() > script_line_limit) {
      table.left_out.push_back(row);
      continue;
    }
    if (used + line.size() > room) {
      parts.emplace_back();
      used = 0;
    }
    parts.back() += line;
    used += line.size();
  }
  for (std::size_t i = 0; i < parts.size(); ++i)
    table.scripts.push_back(part_script(options.title + part_suffix(i + 1, parts.size()), parts[i],
                                        options, rows.stops));
  return table;
}

}  // namespace tableclip
