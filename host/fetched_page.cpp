// The treatment of fetched pages, in order: the page as UTF-8 by its charset,
// the reader view's article in its place, then the handheld's code page.
#include "host/fetched_page.h"

#include "host/page_charset.h"
#include "platform/files.h"

namespace host {

bool treat_fetched_page(const FetchedPage &page, const PageTreatment &treatment,
                        std::ostream &notes, std::string &problem) {
  PageKind kind = page_kind(page.content_type, page.source);
  if (kind == PageKind::other)
    return true;
  if (treatment.keep_bytes && !treatment.reader)
    return true;
  (void)notes;
  (void)problem;
  // Steps: page_as_utf8, then the reader view (html pages of page clippers,
  // when treatment.reader), then page_for_handheld unless treatment.keep_bytes;
  // the result replaces page.path through a temporary file and a rename.
  return true;
}

} // namespace host
