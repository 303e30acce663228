// The filter call of a site clipper's page: the site page decorations of its output format
// and the site's own tables.
#pragma once
#include "plugins/common/filter_html.h"

namespace plugin {

// decorated_call with site_page_decorations(output_format), told the output format; no
// end marker, count 1.
FilterCall site_page_call(int output_format, const char* const* end_markers,
                          const char* const* replacements, const char* const* skips);

}  // namespace plugin
