// The plug-in's files in the working directory.
#pragma once

namespace tableclip {

inline constexpr const char* fetched_file_name = "csvin.tmp";  // the fetched CSV file
inline constexpr const char* script_file_name = "csvout.tmp";  // the folio script

}  // namespace tableclip
