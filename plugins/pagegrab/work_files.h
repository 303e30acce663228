// The page clipper's working files: page files, the collected text and its end marker.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "plugins/common/write_bytes.h"

namespace pagegrab {

inline constexpr const char* clip_output_name = "clipout.tmp";
// Where the first pass's links-only text ends and the second pass goes on writing.
inline constexpr const char* end_of_file_marker = "$$ENDOFFILE$$";

// "clip%04d.tmp": list entry i in the first pass, link record i in the file i+1.
std::string page_file_name(int number);

// Writes bytes unchanged at the stream's position; false on a write error.
using plugin::write_bytes;
// Ends the file at the stream's current position (what follows is discarded).
bool end_file_here(std::FILE* stream);

}  // namespace pagegrab
