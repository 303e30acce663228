// Writing a book's doc text: the front (title, author, contents), then each document of
// the spine cut at the chapters that start inside it, every stretch through the HTML
// filter with the page decorations of the chosen format.
#include "plugins/bookclip/book_doc.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/text_translation.h"
#include "plugins/bookclip/content_document.h"
#include "plugins/bookclip/filter_settings.h"
#include "plugins/bookclip/xml_tree.h"
#include "plugins/common/filter_html.h"
#include "plugins/common/site_page_call.h"
#include "plugins/common/write_bytes.h"

namespace bookclip {
namespace {

constexpr std::size_t bookmark_name_limit = 15;  // as the page clipper names its bookmarks
constexpr std::size_t heading_width = 60;        // a longer heading goes on in another
constexpr const char* title_heading_start = "<HEADER ALIGN=CENTER STYLE=UNDERLINED FONT=1 TEXT=\"";
constexpr const char* author_heading_start = "<HEADER ALIGN=CENTER TEXT=\"";
constexpr const char* chapter_heading_start =
    "<HEADER STYLE=UNDERLINED ALIGN=CENTER FONT=1 TEXT=\"";
constexpr const char* contents_title = "Contents";
// Generic doc: each chapter title begins with the pair a doc reader bookmarks when the
// text ends in "<\xBB\xBB>".
constexpr const char* generic_bookmark_mark = "\xBB\xBB ";
constexpr const char* generic_bookmark_request = "<\xBB\xBB>";

// Metadata and titles (UTF-8, or handheld bytes already) as handheld text on one line,
// other scripts spelt as the book's language has them.
std::string display_text(std::string_view text, const std::string& language) {
  platform::TranslationContext context;
  context.language = language;
  return platform::to_handheld(collapse_white_space(text), context);
}

// A value inside a tag's double quotes may not hold one.
std::string attribute_text(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

std::string label_name(std::size_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "$LABEL%04zu", number);
  return name;
}

class DocWriter {
 public:
  DocWriter(std::FILE* output, const DocOptions& options, std::string language = "")
      : output_(output),
        language_(std::move(language)),
        markup_(options.output_format == plugin::doc_markup_format),
        options_(options),
        call_(
            plugin::site_page_call(markup_ ? plugin::doc_markup_format : plugin::generic_doc_format,
                                   nullptr, nullptr, nullptr)) {}

  void front(const std::string& title, const std::string& author,
             const std::vector<Chapter>& chapters) {
    if (!title.empty()) heading(title_heading_start, display_text(title, language_));
    if (!author.empty()) heading(author_heading_start, display_text(author, language_));
    if (!options_.contents || chapters.empty()) return;
    write(markup_ ? "\r\n" : "\r\n");
    heading(chapter_heading_start, contents_title);
    for (std::size_t i = 0; i < chapters.size(); ++i) {
      std::string name = display_text(chapters[i].title, language_);
      if (markup_) {
        write("<LINK STYLE=UNDERLINED INLINE TEXT=\"" + attribute_text(name) +
              "\" START=CURRENT TAG=\"" + label_name(i) + "\" HEIGHT=9>\r\n");
      } else {
        write(name + "\r\n");
      }
    }
  }

  void chapter(std::size_t number, const std::string& title) {
    std::string name = display_text(title, language_);
    chapters_written_ = true;
    if (!markup_) {
      write("\r\n\r\n" + std::string(generic_bookmark_mark) + name + "\r\n");
      return;
    }
    std::string bookmark = attribute_text(name.substr(0, bookmark_name_limit));
    while (!bookmark.empty() && bookmark.back() == ' ') bookmark.pop_back();
    write("\r\n\r\n<LABEL TARGET=\"" + label_name(number) + "\"><BOOKMARK NAME=\"" + bookmark +
          "\">");
    heading(chapter_heading_start, name);
  }

  // A stretch of a document, in handheld bytes, through the filter.
  void filtered(const std::string& html) {
    if (html.empty()) return;
    std::FILE* input = fmemopen(const_cast<char*>(html.data()), html.size(), "rb");
    if (!input) return;
    plugin::filter_html(input, output_, call_, filter_settings);
    std::fclose(input);
  }

  // Starts a new volume when this one is full; false when it cannot be opened.
  bool next_volume_if_full(DocOutput& output, const std::string& title) {
    long size = std::ftell(output_);
    if (size < 0 || static_cast<std::size_t>(size) <= options_.new_volume_after) return true;
    end();
    std::FILE* next = output.open_volume ? output.open_volume(output.volumes + 1) : nullptr;
    if (!next) return false;
    output_ = next;
    ++output.volumes;
    chapters_written_ = false;
    heading(title_heading_start,
            display_text(title, language_) + " (" + std::to_string(output.volumes) + ")");
    return true;
  }

  void end() {
    if (!markup_ && chapters_written_) write(generic_bookmark_request);
  }

  void write(std::string_view bytes) { plugin::write_bytes(output_, bytes); }

 private:
  // A heading line; in the markup a long one goes on in further headings, each cut at
  // the first blank after 60 characters, as the filter continues the page's headings.
  void heading(const char* start, const std::string& text) {
    if (!markup_) {
      write(text + "\r\n");
      return;
    }
    std::string rest = attribute_text(text);
    do {
      std::size_t cut =
          rest.size() > heading_width ? rest.find(' ', heading_width) : std::string::npos;
      write(start + rest.substr(0, cut) + "\">\r\n");
      rest = cut == std::string::npos ? "" : rest.substr(cut + 1);
    } while (!rest.empty());
  }

  std::FILE* output_;
  std::string language_;
  bool markup_;
  const DocOptions& options_;
  plugin::FilterCall call_;
  bool chapters_written_ = false;
};

struct ChapterStart {
  std::size_t number;  // in the book's chapter list (its label)
  std::size_t offset;  // in the document's UTF-8
};

// Where each chapter of `entry` starts in the document, in text order.
std::vector<ChapterStart> chapter_starts(const std::vector<Chapter>& chapters,
                                         const std::string& entry, std::string_view utf8,
                                         std::size_t body, std::set<std::size_t>& placed) {
  std::vector<ChapterStart> starts;
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    if (chapters[i].entry != entry || !placed.insert(i).second) continue;
    std::size_t offset = element_start(utf8, chapters[i].fragment);
    starts.push_back({i, offset == std::string_view::npos ? body : std::max(offset, body)});
  }
  std::stable_sort(starts.begin(), starts.end(), [](const ChapterStart& a, const ChapterStart& b) {
    return a.offset < b.offset;
  });
  return starts;
}

}  // namespace

bool write_book_doc(BookArchive& archive, const Book& book, const DocOptions& options,
                    DocOutput& output, std::string& problem) {
  DocWriter writer(output.stream, options, book.language);
  writer.front(book.title, book.author, book.chapters);
  std::set<std::size_t> placed;  // a document the spine names twice starts its chapters once
  auto next_volume = [&] {
    if (writer.next_volume_if_full(output, book.title)) return true;
    problem = "is too long for a doc, and its volume " + std::to_string(output.volumes + 1) +
              " cannot be written";
    return false;
  };
  for (const SpineItem& item : book.spine) {
    if (!next_volume()) return false;
    std::string bytes;
    if (!archive.read(item.entry, bytes, problem)) {
      problem = "has a document that cannot be read: " + problem;
      return false;
    }
    std::string utf8 = document_as_utf8(bytes);
    bytes = std::string();
    std::size_t at = body_start(utf8);
    for (const ChapterStart& start : chapter_starts(book.chapters, item.entry, utf8, at, placed)) {
      writer.filtered(stretch_for_handheld(std::string_view(utf8).substr(at, start.offset - at),
                                           book.language));
      if (!next_volume()) return false;
      writer.chapter(start.number, book.chapters[start.number].title);
      at = start.offset;
    }
    writer.filtered(stretch_for_handheld(std::string_view(utf8).substr(at), book.language));
  }
  writer.end();
  return true;
}

void write_page_doc(const std::string& page, const std::string& title, const DocOptions& options,
                    std::FILE* output) {
  DocWriter writer(output, options);
  writer.front(title, "", {});
  writer.filtered(page.substr(body_start(page)));
}

void write_text_doc(const std::string& text, const std::string& title, const DocOptions& options,
                    std::FILE* output) {
  DocWriter writer(output, options);
  writer.front(title, "", {});
  writer.write(text);
}

std::vector<Chapter> chapters_from_titles(BookArchive& archive, const Book& book) {
  std::vector<Chapter> chapters;
  for (const SpineItem& item : book.spine) {
    std::string bytes, problem;
    if (!item.linear || !archive.read(item.entry, bytes, problem)) continue;
    std::string title = document_title(document_as_utf8(bytes));
    if (!title.empty() && (chapters.empty() || chapters.back().title != title))
      chapters.push_back({title, item.entry, ""});
  }
  return chapters;
}

}  // namespace bookclip
