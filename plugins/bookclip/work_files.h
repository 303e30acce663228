// The book plug-in's files in the working directory.
#pragma once

namespace bookclip {

inline constexpr const char* fetched_file_name = "bookin.tmp";  // the fetched book
inline constexpr const char* text_file_name = "bookout.tmp";    // the doc text

}  // namespace bookclip
