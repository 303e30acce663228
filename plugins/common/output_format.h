// The output formats, numbered as a plug-in form's "Output Format" choice selects them.
// Settings keep the number as read (an int), so a plug-in can tell an unknown choice.
#pragma once

namespace plugin {

enum OutputFormat : int {
  doc_markup_format = 0,   // doc text with Pelagra markup
  generic_doc_format = 1,  // plain doc text
  folio_format = 2,        // a folio script (stock quotes)
};

}  // namespace plugin
