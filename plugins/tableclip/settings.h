// The CSV plug-in's settings as the user's form gives them in params.in.
#pragma once
#include <string>

namespace tableclip {

struct Settings {
  std::string location = "sheet.csv";  // "CSV File Location (or URL)"
  std::string name = "SpreadSheet";    // "Palm File Name"
  // The "Options" boxes, in form order.
  bool add_date = false;
  bool add_time = false;
  bool headers = true;
  bool skip_first_row = false;
  bool skip_empty_rows = false;
  bool edit_button = false;
  int maximum_column_width = 200;  // "Maximum Column Width"; the form offers 500
};

// Reads the settings found in the params.in at `path`; the rest keep their defaults (all
// of them when the file cannot be opened).
Settings read_settings(const std::string& path);

}  // namespace tableclip
