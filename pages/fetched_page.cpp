// The treatment of fetched pages, in order: the page as UTF-8 by its charset, the reader
// view's article in its place, then the handheld's code page.
#include "pages/fetched_page.h"

#include "pages/page_charset.h"
#include "pages/reader/reader_view.h"
#include "platform/files.h"
#include "platform/text_translation.h"

namespace pages {
namespace {

bool cancelled(const PageTreatment& treatment) {
  return treatment.cancel && treatment.cancel->load();
}

// The reader view of an HTML page; a page that is no article (an index, a list of
// links) stays whole, with a note.
std::string reader_step(std::string utf8, const FetchedPage& page, const PageTreatment& treatment,
                        std::ostream& notes) {
  reader::ReaderBudget budget;
  budget.cancel = treatment.cancel;
  reader::ReaderPage article = reader::reader_page(utf8, budget);
  if (cancelled(treatment)) return utf8;
  if (!article.article) {
    notes << "reader view: " << page.source
          << (article.readable ? " is not an article" : " is nested too deeply or too large")
          << "; left whole\n";
    return utf8;
  }
  return std::move(article.html);
}

}  // namespace

platform::Status treat_fetched_page(const FetchedPage& page, const PageTreatment& treatment,
                                    std::ostream& notes) {
  PageKind kind = page_kind(page.content_type, page.source);
  if (kind == PageKind::other) return {};
  bool reader = treatment.reader && kind == PageKind::html;
  if (treatment.keep_bytes && !reader) return {};
  std::string bytes;
  if (!platform::read_binary_file(page.path, bytes)) return platform::Failure{"cannot read it"};
  if (looks_binary(bytes)) return {};
  std::string text = page_as_utf8(bytes, page.content_type, kind);
  // Before the reader view, which keeps the article and not the page's root element.
  std::string language = page_language(text, page.content_language, kind);
  if (reader) text = reader_step(std::move(text), page, treatment, notes);
  if (cancelled(treatment)) return {};
  if (!treatment.keep_bytes) {
    bool xml = !reader && is_xml_document(page.content_type, text);
    text = page_for_handheld(text, kind, {.language = language, .cancel = treatment.cancel});
    if (xml) text = with_byte_declaration(text);
  }
  if (text == bytes || cancelled(treatment)) return {};
  // Either as fetched or wholly treated, whatever happens meanwhile.
  if (platform::Status replaced = platform::replace_file(page.path, text); !replaced)
    return platform::Failure{"cannot replace it: " + replaced.message()};
  return {};
}

}  // namespace pages
