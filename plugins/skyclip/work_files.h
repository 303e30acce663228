// The plug-in's files in the working directory.
#pragma once

namespace skyclip {

inline constexpr const char* weather_page_file = "wthrin.tmp";    // fetched page (binary)
inline constexpr const char* builder_input_file = "wthrout.tmp";  // the doc text

}  // namespace skyclip
