// What the host does to a page or text it fetched or copied for a plug-in,
// before the plug-in reads it: charset translation to the handheld's code page,
// the reader view.
#pragma once
#include <atomic>
#include <ostream>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace pages {

struct PageTreatment {
  bool keep_bytes = false;  // --keep-bytes: the file reaches the plug-in as fetched
  bool reader = false;      // --reader: a page becomes its article (page clippers only)
  // The run's cancel flag (null: never cancelled), looked at by the reader view and while
  // text is translated: once it reads true the page is left as fetched.
  const std::atomic<bool>* cancel = nullptr;
};

struct FetchedPage {
  std::string path;              // the result file in the work folder, complete
  std::string source;            // the address or path it came from
  std::string content_type;      // the answer's Content-Type, empty for local files
  bool local = false;            // read from a local path or file: address
  std::string content_language;  // the answer's Content-Language, empty when not sent
};

// Rewrites the result file in place as the treatment asks; other scripts are spelled in
// the romanisation of the page's language (page_language). Notes for the user
// (a page left whole by the reader view, say) go to `notes`, a line each.
// A failure when the file could not be rewritten (it is then as fetched). A cancelled
// treatment leaves the file as fetched and succeeds: the caller that cancelled checks its
// flag.
platform::Status treat_fetched_page(const FetchedPage& page, const PageTreatment& treatment,
                                    std::ostream& notes);

}  // namespace pages
