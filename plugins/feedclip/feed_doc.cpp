// Writing the feed doc, in doc markup or as plain text, one step per part.
#include "plugins/feedclip/feed_doc.h"

#include <cstdlib>

#include "platform/files.h"
#include "plugins/common/filter_html.h"
#include "plugins/common/link_recorder.h"
#include "plugins/common/scan_window.h"
#include "plugins/common/site_decorations.h"
#include "plugins/common/site_page_call.h"
#include "plugins/common/write_bytes.h"
#include "plugins/feedclip/feed_dates.h"
#include "plugins/feedclip/filter_settings.h"
#include "plugins/feedclip/handheld_text.h"
#include "plugins/feedclip/work_files.h"

namespace feedclip {
namespace {

using plugin::write_bytes;

// Headings, bookmarks and link texts stand in double quotes in the markup.
std::string quotable(std::string text) {
  for (char& c : text)
    if (c == '"') c = '\'';
  return text;
}

// A title as handheld text; "Untitled" for an item or feed without one.
std::string shown_title(const std::string& html, const char* untitled) {
  std::string text = handheld_title(html);
  return text.empty() ? untitled : text;
}

std::string label_name(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "$LABEL%04d", number % 10000);
  return name;
}

struct Writer {
  std::FILE* output;
  const Settings& settings;
  const protocol::Workspace& workspace;
  Pass pass;
  DocCounts counts;

  bool markup() const { return settings.doc_markup_output(); }
};

void write_title_heading(Writer& w, const std::string& today) {
  std::string title = handheld_text(w.settings.database_name) + " " + today;
  if (w.markup())
    write_bytes(w.output, "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"" + quotable(title) +
                              "\">\r\n\r\n");
  else
    write_bytes(w.output, title + "\r\n\r\n");
}

void write_contents(Writer& w, const std::vector<ListedFeed>& feeds) {
  int number = 0;
  for (const ListedFeed& feed : feeds) {
    if (feed.chosen.empty()) continue;
    std::string feed_title = shown_title(feed.feed.title, "Untitled feed");
    if (w.markup())
      write_bytes(w.output, "<HEADER FONT=1 TEXT=\"" + quotable(feed_title) + "\">\r\n");
    else
      write_bytes(w.output, feed_title + "\r\n");
    for (std::size_t index : feed.chosen) {
      std::string title = shown_title(feed.feed.items[index].title, "Untitled");
      if (w.markup())
        write_bytes(w.output, "<LINK STYLE=UNDERLINED INLINE TEXT=\"" + quotable(title) +
                                  "\" START=CURRENT TAG=\"" + label_name(number) +
                                  "\" HEIGHT=9>\r\n");
      else
        write_bytes(w.output, "   \x95 " + title + "\r\n");
      ++number;
    }
    write_bytes(w.output, "\r\n");
  }
}

// "Feed title, 2002-09-07 02:00, Author": the parts there are.
std::string byline(const ListedFeed& feed, const FeedItem& item) {
  std::string line = shown_title(feed.feed.title, "Untitled feed");
  if (item.date) line += ", " + local_date_text(*item.date);
  std::string author = handheld_text(item.author);
  if (!author.empty()) line += ", " + author;
  return line;
}

void write_item_head(Writer& w, const ListedFeed& feed, const FeedItem& item, int number) {
  std::string title = shown_title(item.title, "Untitled");
  if (w.markup()) {
    std::string bookmark = title.substr(0, plugin::link_name_limit);
    write_bytes(w.output, "\r\n<HRULE><LABEL TARGET=\"" + label_name(number) +
                              "\"><BOOKMARK NAME=\"" + quotable(bookmark) +
                              "\"><HEADER FONT=1 TEXT=\"" + quotable(title) + "\">\r\n");
  } else {
    write_bytes(w.output, "\r\n\r\n\xBB\xBB " + title + "\r\n");
  }
  write_bytes(w.output, byline(feed, item));
  if (!item.link.empty()) write_bytes(w.output, "\r\n" + handheld_text(item.link));
}

plugin::FilterCall text_call(const Writer& w) {
  return plugin::site_page_call(w.markup() ? plugin::doc_markup_format : plugin::generic_doc_format,
                                nullptr, nullptr, nullptr);
}

// Positions the page after its <body> tag and, when the body begins with the headline
// (the reader view puts it there), after that too: the item's heading stands above it.
void skip_to_body(std::FILE* page) {
  if (plugin::find_occurrence(page, "<body", 1, false) != 0) return;  // left at its start
  plugin::find_occurrence(page, ">", 1, false);
  if (plugin::skip_blanks(page) != 0) return;
  long first = std::ftell(page);
  if (plugin::find_occurrence(page, "<h1", 1, true) == 0 && std::ftell(page) == first) {
    plugin::find_occurrence(page, "</h1", 1, false);
    plugin::find_occurrence(page, ">", 1, false);
  } else {
    std::fseek(page, first, SEEK_SET);
  }
}

// The text goes through the filter after a paragraph tag, which ends the item's head line
// and leaves one empty line whatever the text begins with.
// The filter's blank before a line end or at the end (the white space after a block) is
// dropped.
void write_filtered(Writer& w, std::string html) {
  html.insert(0, "<p>");
  std::FILE* input = ::fmemopen(html.data(), html.size(), "rb");
  if (!input) return;
  platform::File page(input);
  char* filtered = nullptr;
  std::size_t size = 0;
  std::FILE* output = ::open_memstream(&filtered, &size);
  if (!output) return;
  plugin::filter_html(page.get(), output, text_call(w), filter_settings);
  std::fclose(output);
  std::string text(filtered, size);
  std::free(filtered);
  std::string tidy;
  tidy.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at)
    if (!(text[at] == ' ' && text.compare(at + 1, 2, "\r\n") == 0)) tidy += text[at];
  while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
  write_bytes(w.output, tidy);
}

// The item's fetched page through the filter. False when there is none (not asked for,
// or a fetch that failed, which leaves an empty file).
bool write_page_text(Writer& w, const ListedFeed& feed, std::size_t index) {
  std::string path = w.workspace.path(item_page_file_name(feed.line, static_cast<int>(index)));
  platform::File page = platform::open_file(path, "rb");
  if (!page || std::fgetc(page.get()) == EOF) return false;
  std::rewind(page.get());
  skip_to_body(page.get());
  std::string html;
  char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, page.get())) > 0) html.append(buffer, got);
  write_filtered(w, std::move(html));
  ++w.counts.pages;
  return true;
}

void write_feed_text(Writer& w, const FeedItem& item) {
  write_filtered(w, handheld_html(item.text()));
}

void write_items(Writer& w, const std::vector<ListedFeed>& feeds) {
  int number = 0;
  for (const ListedFeed& feed : feeds) {
    for (std::size_t index : feed.chosen) {
      const FeedItem& item = feed.feed.items[index];
      write_item_head(w, feed, item, number++);
      bool from_page = w.pass == Pass::second && wants_page(feed, item, w.settings) &&
                       write_page_text(w, feed, index);
      if (!from_page) write_feed_text(w, item);
      write_bytes(w.output, "\r\n");
      ++w.counts.items;
    }
  }
}

}  // namespace

bool wants_page(const ListedFeed& feed, const FeedItem& item, const Settings& settings) {
  // A feed that a page named was read in the second round: its pages would need a third.
  return settings.full_articles && !item.link.empty() && !feed.announced;
}

DocCounts write_feed_doc(std::FILE* output, const std::vector<ListedFeed>& feeds,
                         const Settings& settings, const protocol::Workspace& workspace, Pass pass,
                         const std::string& today) {
  Writer w{output, settings, workspace, pass, {}};
  write_title_heading(w, today);
  write_contents(w, feeds);
  write_items(w, feeds);
  if (!w.markup()) write_bytes(output, "<\xBB\xBB>");
  return w.counts;
}

}  // namespace feedclip
