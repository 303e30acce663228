// The catalogue plug-in's files in the working directory.
#pragma once

namespace catalogclip {

inline constexpr const char* catalog_page_file = "gearin.tmp";  // the fetched page (binary)
inline constexpr const char* document_file = "gearout.tmp";     // doc text for the builder

}  // namespace catalogclip
