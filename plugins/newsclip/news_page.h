// Cutting the title and the news from "Most Popular" to the end of the fetched page with
// the plug-in's build of the HTML filter.
#pragma once
#include <ostream>

#include "plugins/common/filter_html.h"
#include "plugins/common/homepage_clipper.h"
#include "protocol/exchange_files.h"

namespace newsclip {

// The page tables, the same for both filter calls: no end-marker list, no replacements,
// and the skip pairs for the shopping-cart forms and the navigation bars.
extern const char* const page_end_markers[];
extern const char* const page_replacements[];
extern const char* const page_skips[];

// The filter arguments for the page title and for the body, in an output format.
plugin::FilterCall title_filter_call(int output_format);
plugin::FilterCall body_filter_call(int output_format);

// Reads "quorin.tmp" and writes "quorout.tmp": the page address, the title (when chosen),
// six blanks and the body (and in the generic doc the bookmark mark). Progress lines go
// to `err`. False, writing nothing, when the page or the document cannot be opened.
bool clip_news_page(const protocol::Workspace& workspace, const plugin::HomepageSettings& settings,
                    std::ostream& err);

}  // namespace newsclip
