// The output formats, numbered as a plug-in form's "Output Format" choice selects them,
// and the tag names of the reader's markup.
// Settings keep the number as read (an int), so a plug-in can tell an unknown choice.
#pragma once
#include <string_view>

namespace plugin {

enum OutputFormat : int {
  doc_markup_format = 0,   // doc text with Pelagra markup
  generic_doc_format = 1,  // plain doc text
  folio_format = 2,        // a folio script (stock quotes)
};

// The tags of the reader's markup, which a "<" of a page's text must not start.
inline constexpr std::string_view doc_markup_tag_names[] = {"HEADER", "HRULE", "LINK", "LABEL",
                                                            "BOOKMARK"};

}  // namespace plugin
