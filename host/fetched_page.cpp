// The treatment of fetched pages, in order: the page as UTF-8 by its charset, the reader
// view's article in its place, then the handheld's code page.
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
  std::string bytes;
  if (!platform::read_binary_file(page.path, bytes)) {
    problem = "cannot read it";
    return false;
  }
  if (looks_binary(bytes))
    return true;
  std::string text = page_as_utf8(bytes, page.content_type, kind);
  // The reader view's step goes here (html pages of page clippers, when treatment.reader).
  if (!treatment.keep_bytes)
    text = page_for_handheld(text, kind);
  if (text == bytes)
    return true;
  // Either as fetched or wholly treated, whatever happens meanwhile.
  std::string error;
  if (platform::replace_file(page.path, text, &error)) return true;
  problem = "cannot replace it: " + error;
  return false;
}

}  // namespace host
