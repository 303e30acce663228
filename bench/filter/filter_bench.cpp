// Times filter_html over a large generated page that mixes running text, tags, tables,
// lists and character references, and reports throughput and the peak resident size.
// Usage: filter_bench [megabytes] [build]   (build: pagegrab routeclip catalogclip
// tickerclip newsclip skyclip; default 100 pagegrab). The page is written to a temporary
// file first, so the peak size shows what the filter itself holds.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "plugins/catalogclip/filter_settings.h"
#include "plugins/common/filter_html.h"
#include "plugins/newsclip/filter_settings.h"
#include "plugins/pagegrab/filter_settings.h"
#include "plugins/routeclip/filter_settings.h"
#include "plugins/skyclip/filter_settings.h"
#include "plugins/tickerclip/filter_settings.h"

namespace {

// Fills a temporary file with numbered page pieces up to the requested size, rewinds it and passes
// it once through plugin::filter_html, with the output going to /dev/null. The name on the command
// line picks the settings table, and so the build that is measured. Generating the page stays
// outside both timings: the first rusage snapshot and the start time are taken after it. Peak
// memory can't be had by subtraction, since the kernel keeps one maximum for the life of the
// process, so the peaks before and after are both printed.
struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using Stream = std::unique_ptr<std::FILE, Closer>;

// One stretch of page, about 1.5 KB; written again and again.
std::string page_piece(int number) {
  std::string piece;
  piece += "<h2>Section " + std::to_string(number) + " &amp; notes</h2>\r\n";
  // The remainder keeps link targets between page0.htm and page96.htm; piece 100 links to
  // page3.htm.
  piece +=
      "<p>The quick brown fox jumps over the lazy dog, caf&eacute; &#233; &nbsp;and "
      "<b>bold words</b> with <a href=\"page" +
      std::to_string(number % 97) + ".htm\">a link</a>.\r\n";
  piece +=
      "  Some   more\ttext   with white space &copy; 2006 &#8211; and a "
      "<span class=\"x\">span</span>.</p>\r\n";
  piece +=
      "<table border=1><tr><th>Symbol</th><th>Price</th><th>Change</th></tr>\r\n"
      "<tr><td>MSFT</td><td>27.50</td><td>+0.25</td></tr>\r\n"
      "<tr><td>IBM</td><td>81.10</td><td>-1.05</td></tr></table>\r\n";
  // No list item is closed, so the filter also meets items whose end is only implied by the next
  // tag.
  piece += "<ul><li>First item<li>Second item with <sup>2</sup><ol><li>Nested</ol></ul>\r\n";
  // The "<p>" inside the script is text that looks like a tag.
  piece += "<!-- a comment that is dropped --><script>var x = \"<p>\";</script>\r\n";
  piece += "<dl><dt>Term<dd>Definition text &lt;here&gt;</dl><hr><br>\r\n";
  piece +=
      "Plain running text follows here to give the page a realistic share of words "
      "between its tags, as a news page or a catalogue page would have it.<br>\r\n";
  return piece;
}

// Names must match exactly, case included. An unknown name gives null, which main answers with the
// usage line and exit code 2.
const plugin::FilterSettings* build_named(const char* name) {
  struct Named {
    const char* name;
    const plugin::FilterSettings* settings;
  } builds[] = {
      {"pagegrab", &pagegrab::filter_settings},       {"routeclip", &routeclip::filter_settings},
      {"catalogclip", &catalogclip::filter_settings}, {"tickerclip", &tickerclip::filter_settings},
      {"newsclip", &newsclip::filter_settings},       {"skyclip", &skyclip::filter_settings}};
  for (const Named& build : builds) {
    if (std::strcmp(build.name, name) == 0) return build.settings;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  // atol gives 0 for text that doesn't start with a number, so a build name in first place also
  // ends in the usage line.
  long megabytes = argc > 1 ? std::atol(argv[1]) : 100;
  const plugin::FilterSettings* settings = build_named(argc > 2 ? argv[2] : "pagegrab");
  if (megabytes <= 0 || !settings) {
    std::fprintf(stderr, "usage: filter_bench [megabytes] [build]\n");
    return 2;
  }
  const long target = megabytes * 1024 * 1024;
  Stream page(std::tmpfile());
  long size = 0;
  // Pieces are written whole, so the page passes the target by less than one piece.
  for (int number = 0; size < target; ++number) {
    std::string piece = page_piece(number);
    std::fwrite(piece.data(), 1, piece.size(), page.get());
    size += static_cast<long>(piece.size());
  }
  // Besides going back to the start, this is the repositioning C requires between writing and
  // reading on the same stream.
  std::rewind(page.get());

  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  // User and system time together: 1 s 500000 us of user time and 250000 us of system time give
  // 1.75.
  auto cpu_seconds = [](const rusage& usage) {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  Stream output(std::fopen("/dev/null", "wb"));
  plugin::FilterCall call;
  call.rule_text = "<HRULE>";
  call.heading_start = "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"";
  call.heading_end = "\">";
  call.heading_continuation = "\">\r\n<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"";
  call.wrap_width = 60;
  // No generated piece contains this text.
  call.end_marker = "<!--never-->";

  auto start = std::chrono::steady_clock::now();
  int result = plugin::filter_html(page.get(), output.get(), call, *settings);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  double cpu = cpu_seconds(after) - cpu_seconds(before);
  std::printf(
      "page %.1f MB, result %d, %.3f s wall (%.1f MB/s), %.3f s CPU (%.1f MB/s), "
      "max RSS %ld KB (before filtering %ld KB)\n",
      size / 1048576.0, result, seconds, size / 1048576.0 / seconds, cpu, size / 1048576.0 / cpu,
      after.ru_maxrss, before.ru_maxrss);
  return 0;
}
