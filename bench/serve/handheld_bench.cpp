// Times serve's handheld view (laying a doc out and drawing one screen of it) on docs a
// user or a hostile page can make: a long manual with chapters, 40,000 unclosed LINK tags,
// a tag with a quote that never closes, and several megabytes of plain text. Prints the
// median of a few runs of each, and the screens each doc makes.
// Usage: handheld_bench [runs]   (default 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cliphost/serve/handheld.h"

namespace {

struct Doc {
  const char* what;
  std::string text;
};

// A manual of about 600 KB: 14 chapters, each a bookmark, a label, a heading, a contents
// link back, and paragraphs of running text.
std::string manual() {
  std::string text = "<HEADER ALIGN=CENTER FONT=1 TEXT=\"Manual\">\r\n";
  for (int chapter = 1; chapter <= 14; ++chapter)
    text += "  \x95 <LINK STYLE=UNDERLINED INLINE TEXT=\"Chapter " + std::to_string(chapter) +
            "\" START=CURRENT TAG=\"$LABEL" + std::to_string(1000 + chapter) + "\" HEIGHT=9>\r\n";
  for (int chapter = 1; chapter <= 14; ++chapter) {
    text += "<BOOKMARK NAME=\"Chapter " + std::to_string(chapter) + "\"><LABEL TARGET=\"$LABEL" +
            std::to_string(1000 + chapter) + "\"><HEADER TEXT=\"Chapter " +
            std::to_string(chapter) + "\">\r\n";
    for (int paragraph = 0; paragraph < 290; ++paragraph)
      text +=
          "The quick brown fox jumps over the lazy dog while the river keeps its course "
          "past the harbour, and the evening edition goes to press.\r\n\r\n"
          "<HRULE>\r\n";
  }
  return text;
}

std::string repeated(const std::string& piece, std::size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

double milliseconds_for(const std::string& text, int runs, std::size_t& screens) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    cliphost::serve::ScreenLayout layout = cliphost::serve::lay_out_doc(text, true);
    std::string html = cliphost::serve::screen_html(layout, 1);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
    screens =
        (layout.lines.size() + cliphost::serve::screen_lines - 1) / cliphost::serve::screen_lines;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::vector<Doc> docs = {
      {"manual, 14 chapters", manual()},
      {"40,000 unclosed <LINK TEXT=\"", repeated("<LINK TEXT=\"x ", 40000)},
      {"40,000 unclosed <LINK", repeated("<LINK ", 40000)},
      {"one open quote, then 200,000 tags", "<LINK TEXT=\"" + repeated("<HRULE x=y ", 200000)},
      {"5 MB of plain text", repeated("River news, item nine, and the tide comes in.\r\n", 110000)},
  };
  std::printf("%-36s %10s %9s %10s\n", "doc", "bytes", "screens", "ms");
  for (const Doc& doc : docs) {
    std::size_t screens = 0;
    double time = milliseconds_for(doc.text, runs, screens);
    std::printf("%-36s %10zu %9zu %10.1f\n", doc.what, doc.text.size(), screens, time);
  }
  return 0;
}
