// The plug-in's files in the working directory.
#pragma once

namespace tickerclip {

inline constexpr const char* quotes_page_file = "foolin.tmp";     // the fetched page (binary)
inline constexpr const char* builder_input_file = "foolout.tmp";  // doc text or folio script
inline constexpr const char* folio_text_file = "fdocout.tmp";     // folio format: filtered text

}  // namespace tickerclip
