// The PNTFILE, OUTFILE and OUTNAME directives a script may carry for the front end.
#pragma once
#include <string>

namespace foliopress {

inline constexpr std::size_t directive_value_limit = 254;

struct Directives {
  std::string image_path;     // PNTFILE
  std::string output_path;    // OUTFILE
  std::string database_name;  // OUTNAME
};

// Scans the script with the line reader; a later directive overrides an earlier one. A
// value longer than 254 characters is passed over, as is a script that cannot be read.
Directives scan_directives(const std::string& script_path);

}  // namespace foliopress
