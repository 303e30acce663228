// Cutting the quotes table out of the fetched page with the plug-in's build of the
// HTML filter, into the doc text or the folio format's filtered text.
#pragma once
#include "plugins/common/filter_html.h"
#include "protocol/exchange_files.h"

namespace tickerclip {

// The filter arguments of an output format: decorations, end-marker list, replacement
// table, empty skip table and the format itself (for the header-row layout).
plugin::FilterCall quotes_filter_call(int output_format);

// Reads "foolin.tmp" and writes the work file of the format ("fdocout.tmp" for the folio
// format, else "foolout.tmp"): the title, the filtered quotes module and, in the doc
// formats, the closing sentence (and in the generic doc the bookmark mark). False, with
// the work file untouched, when the page or the work file cannot be opened.
bool clip_quotes_page(const protocol::Workspace& workspace, int output_format);

}  // namespace tickerclip
