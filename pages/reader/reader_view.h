// The reader view: a web page cut down to its article, as a plain HTML page holding the
// headline as its <title> and then the article's own structure.
#pragma once
#include <atomic>
#include <chrono>
#include <string>
#include <string_view>

namespace pages::reader {

struct ReaderPage {
  bool article = false;  // false: an index, a list of links, or a page too deep to read
  bool readable = true;  // false: nested too deeply or too large to parse, left whole
  std::string title;     // the headline, empty when none was found
  std::string html;      // the reader page (UTF-8); empty when !article
};

// How long one page may take (processor time), and the run's cancel flag. The scan of a
// page's shape keeps the parser's work small; the budget catches what it does not foresee:
// past it, or once the flag reads true, the page comes back not readable (left whole).
struct ReaderBudget {
  std::chrono::milliseconds time{3000};
  const std::atomic<bool>* cancel = nullptr;
};

// The article of a UTF-8 HTML page. Never fails: a page without an article comes back
// with article false.
ReaderPage reader_page(std::string_view utf8_html, const ReaderBudget& budget = {});

}  // namespace pages::reader
