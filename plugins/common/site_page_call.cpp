// The filter call of a site clipper's page.
#include "plugins/common/site_page_call.h"

#include "plugins/common/site_decorations.h"

namespace plugin {

FilterCall site_page_call(int output_format, const char* const* end_markers,
                          const char* const* replacements, const char* const* skips) {
  FilterCall call =
      decorated_call(site_page_decorations(output_format), end_markers, replacements, skips);
  call.output_format = output_format;
  return call;
}

}  // namespace plugin
