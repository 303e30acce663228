// The CSV plug-in's texts and form template.
#include "plugins/tableclip/texts.h"

#include "plugins/common/kit_texts.h"

namespace tableclip {
namespace {

// Builds the CSV plug-in's banner, menu line, about text and form from constants, with no stored
// state and no input. The banner and the about text have their own heads and share own_line and
// description as their tail. The form takes its location and column width labels from texts.h, so
// the reader of the params can look the values up by the same constants.
constexpr const char* own_line = "Linux edition, Quorvane desktop kit\n";
constexpr const char* description =
    "\nThis module converts .CSV (comma-separated value)\n"
    "files exported from spreadsheets and databases\n"
    "into Skerrit folios for viewing\n"
    "on the Palm.\n";

}  // namespace

std::string banner() {
  return std::string("Quorvane CSV Spreadsheet Module\nVersion 2.12 May 16, 2006\n") + own_line +
         description;
}

std::string menu_name() { return "* Spreadsheet/Database Converter (.CSV format)"; }

// "Version Version" is how the about text has always read.
std::string about_text() {
  return std::string("Quorvane CSV Converter Module\nVersion Version 2.12 May 16, 2006\n") +
         own_line + description;
}

// The two checkbox lists run in parallel, six states against six captions: the 1 in third place
// belongs to "Add row/col headers". A new caption needs a state at the same position.
protocol::Form form() {
  return {"[ Unnamed .CSV Table ]",
          {
              plugin::plugin_update_control("tableclip", "Update CSV Plug-in"),
              protocol::file_control(250, 200, "C:\\sheet.csv", location_label),
              protocol::text_control(250, 32, "Spreadsheet", plugin::palm_file_name_label),
              protocol::checkbox_control(
                  {0, 0, 1, 0, 0, 0},
                  {plugin::add_date_caption, plugin::add_time_caption, "Add row/col headers",
                   "Skip first row", "Skip empty rows", "Add edit button"},
                  "Options"),
              protocol::number_control(50, 4, "500", column_width_label),
          }};
}

}  // namespace tableclip
