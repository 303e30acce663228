// The site clippers' shared filter decorations.
#include "plugins/common/site_decorations.h"

namespace plugin {
namespace {

// The heading end closes the TEXT value that the heading start opened. The continuation does the
// same and then opens another heading with the same attributes.
constexpr FilterDecorations doc_markup_page = {
    "<HRULE>", centred_heading_start,
    "\">",     "\">\r\n<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"",
    60,        nullptr};
// The heading start is empty and its end is a line end, so a heading is simply a line of its own.
constexpr FilterDecorations generic_doc_page = {generic_doc_rule, "", "\r\n", "", 10000, nullptr};

}  // namespace

const FilterDecorations& site_page_decorations(int output_format) {
  return output_format == doc_markup_format ? doc_markup_page : generic_doc_page;
}

FilterCall decorated_call(const FilterDecorations& decorations, const char* const* end_markers,
                          const char* const* replacements, const char* const* skips) {
  // Fields not set below keep FilterCall's defaults; output_format is one, and site_page_call sets
  // it afterwards.
  FilterCall call;
  call.rule_text = decorations.rule_text;
  call.heading_start = decorations.heading_start;
  call.heading_end = decorations.heading_end;
  call.heading_continuation = decorations.heading_continuation;
  call.wrap_width = decorations.wrap_width;
  call.wrap_text = decorations.wrap_text;
  call.end_markers = end_markers;
  call.replacements = replacements;
  call.skips = skips;
  return call;
}

}  // namespace plugin
