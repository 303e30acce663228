// The decorations a site clipper hands filter_html for its output format (the rule, the
// heading texts and the wrap rule), with the texts all site clippers share.
#pragma once
#include "plugins/common/filter_html.h"

namespace plugin {

struct FilterDecorations {
  const char* rule_text;
  const char* heading_start;
  const char* heading_end;
  const char* heading_continuation;
  int wrap_width;
  const char* wrap_text;
};

// Five blanks, twenty 0x97 dashes and a line end: the rule of the generic doc.
inline constexpr const char* generic_doc_rule =
    "     \x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\x97\r\n";
// A centred, underlined heading in the reader's markup.
inline constexpr const char* centred_heading_start =
    "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"";

// The page decorations of the quotes, directions and weather clippers and of the page
// clipper's bodies: in doc markup (format 0) rules and centred headings continued after
// 60 characters; in every other format the generic rule and headings as lines of their
// own, never wrapped.
const FilterDecorations& site_page_decorations(int output_format);

// A filter call with `decorations` and the site's tables; no end marker, count 1.
FilterCall decorated_call(const FilterDecorations& decorations, const char* const* end_markers,
                          const char* const* replacements, const char* const* skips);

}  // namespace plugin
