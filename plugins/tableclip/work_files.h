// The plug-in's files in the working directory.
#pragma once
#include <cstddef>
#include <string>

namespace tableclip {

inline constexpr const char* fetched_file_name = "csvin.tmp";  // the fetched CSV file
inline constexpr const char* script_file_name = "csvout.tmp";  // the folio script

// The script of each further part of a table that one folio cannot hold: "csvout2.tmp", ...
inline std::string part_script_file_name(std::size_t part) {
  return part <= 1 ? script_file_name : "csvout" + std::to_string(part) + ".tmp";
}

}  // namespace tableclip
