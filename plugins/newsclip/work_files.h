// The news plug-in's files in the working directory.
#pragma once

namespace newsclip {

inline constexpr const char* news_page_file = "quorin.tmp";  // the fetched page (binary)
inline constexpr const char* document_file = "quorout.tmp";  // doc text for the builder

}  // namespace newsclip
