// The plug-in's files in the working directory.
#pragma once

namespace routeclip {

inline constexpr const char* directions_page_file = "drivein.tmp";  // fetched page (binary)
inline constexpr const char* builder_input_file = "driveout.tmp";   // the doc text

}  // namespace routeclip
