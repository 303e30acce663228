// Cutting the title and the two software lists out of the fetched catalogue page with
// the plug-in's build of the HTML filter.
#pragma once
#include <ostream>

#include "plugins/common/filter_html.h"
#include "plugins/common/homepage_clipper.h"
#include "protocol/exchange_files.h"

namespace catalogclip {

// The page tables, the same for every filter call: no end-marker list, the replacement
// pairs and the skip pairs, each null-terminated.
extern const char* const page_end_markers[];
extern const char* const page_replacements[];
extern const char* const page_skips[];

// The filter arguments for the page title and for a list, in an output format.
plugin::FilterCall title_filter_call(int output_format);
plugin::FilterCall list_filter_call(int output_format, const char* end_marker);

// Reads "gearin.tmp" and writes "gearout.tmp": the page address, the title (when chosen),
// both lists under their headings and the closing rule (and in the generic doc the
// bookmark line). Progress lines go to `err`. False, writing nothing, when the page or
// the document cannot be opened.
bool clip_catalog_page(const protocol::Workspace& workspace,
                       const plugin::HomepageSettings& settings, std::ostream& err);

}  // namespace catalogclip
