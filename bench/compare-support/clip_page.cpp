// clip_page: runs the page clipper's conversion of one page (title heading, then the body
// through filter_html with the page clipper's settings and its built-in form defaults:
// doc markup, no markers, no link recording) on a file and writes the text to standard
// output, so the filter can be timed as a whole process next to other HTML-to-text tools.
// Usage: clip_page PAGE
#include <cstdio>

#include "platform/textfile.h"
#include "plugins/pagegrab/page_text.h"
#include "plugins/pagegrab/settings.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: clip_page PAGE\n", stderr);
    return 2;
  }
  platform::File page = platform::open_file(argv[1], "rb");
  if (!page) {
    std::fprintf(stderr, "clip_page: cannot open %s\n", argv[1]);
    return 1;
  }
  const pagegrab::Settings settings;
  pagegrab::write_title(page.get(), stdout, settings, pagegrab::Pass::first, nullptr);
  pagegrab::skip_to_start(page.get(), settings);
  pagegrab::write_body(page.get(), stdout, settings, nullptr);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
