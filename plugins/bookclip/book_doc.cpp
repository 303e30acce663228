// Writing a book's doc text: the front (title, author, contents), then each document of
// the spine cut at the chapters that start inside it, every stretch through the HTML
// filter with the page decorations of the chosen format.
#include "plugins/bookclip/book_doc.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "platform/ascii.h"
#include "platform/text_translation.h"
#include "plugins/bookclip/content_document.h"
#include "plugins/bookclip/filter_settings.h"
#include "plugins/bookclip/xml_tree.h"
#include "plugins/common/filter_html.h"
#include "plugins/common/output_format.h"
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

// Plain text for a line of the markup: a blank after each "<" that a tag name follows
// keeps the reader from taking it for a tag, as the filter writes a page's "<".
std::string markup_text(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    result += text[i];
    if (text[i] != '<') continue;
    std::string_view rest = std::string_view(text).substr(i + 1);
    for (std::string_view name : plugin::doc_markup_tag_names)
      if (platform::starts_with_ignoring_ascii_case(rest, name)) {
        result += ' ';
        break;
      }
  }
  return result;
}

// How many line breaks ("\r\n") `text` starts with, and ends with.
std::size_t leading_breaks(std::string_view text) {
  std::size_t count = 0;
  while (text.substr(2 * count, 2) == "\r\n") ++count;
  return count;
}
std::size_t trailing_breaks(std::string_view text) {
  std::size_t count = 0;
  while (text.size() >= 2 * (count + 1) && text.substr(text.size() - 2 * (count + 1), 2) == "\r\n")
    ++count;
  return count;
}

// Moves the bytes of `file` from `end` on so that they follow `replacement` written at
// `begin`: the file is read and written in place, from its far end when it grows.
bool replace_range(std::FILE* file, long begin, long end, std::string_view replacement) {
  if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file);
  if (size < end) return false;
  const long shift = static_cast<long>(replacement.size()) - (end - begin);
  std::vector<char> buffer(1 << 16);
  auto move_piece = [&](long from, long length) {
    return std::fseek(file, from, SEEK_SET) == 0 &&
           std::fread(buffer.data(), 1, length, file) == static_cast<std::size_t>(length) &&
           std::fseek(file, from + shift, SEEK_SET) == 0 &&
           std::fwrite(buffer.data(), 1, length, file) == static_cast<std::size_t>(length);
  };
  const long piece = static_cast<long>(buffer.size());
  if (shift > 0) {
    for (long at = size; at > end;) {
      long length = std::min(piece, at - end);
      at -= length;
      if (!move_piece(at, length)) return false;
    }
  } else if (shift < 0) {
    for (long at = end; at < size; at += piece)
      if (!move_piece(at, std::min(piece, size - at))) return false;
  }
  if (std::fseek(file, begin, SEEK_SET) != 0 || !plugin::write_bytes(file, replacement) ||
      std::fflush(file) != 0)
    return false;
  return shift >= 0 || ::ftruncate(fileno(file), size + shift) == 0;
}

// The site clippers' page decorations, except that a generic doc's heading ends in
// nothing of its own: the filter's line break after it and the next paragraph's then give
// the one empty line the markup has (its "\r\n" would make two).
plugin::FilterCall filter_call(bool markup) {
  plugin::FilterCall call = plugin::site_page_call(
      markup ? plugin::doc_markup_format : plugin::generic_doc_format, nullptr, nullptr, nullptr);
  if (!markup) call.heading_end = "";
  return call;
}

// Design note.
// State: the stream of the volume being written and its number, the line breaks owed
// before the next text, whether a chapter heading was the last thing written, the volume
// each chapter's label went into, and where volume 1's contents entries lie in its file.
// Spacing: line breaks at the end of what was written are held back as a count, so that
// the breaks a filtered stretch starts with (a fresh filter knows nothing of the text
// before it) merge with them instead of adding to them: one empty line between text and
// a chapter heading, one after it, none at the very start of a doc.
// Volumes: while writing, a chapter's label goes into the volume being written; volume
// 1's contents is written first with every chapter as a link (or line), and once the
// text has gone into more than one volume, its entries are written again: a link where
// the label is in volume 1, otherwise the title with its volume's number, "Title (2)",
// as each later volume's heading has it. A book of one volume is written once.
class DocWriter {
 public:
  DocWriter(std::FILE* output, const DocOptions& options, std::string language = "")
      : output_(output),
        language_(std::move(language)),
        markup_(options.output_format == plugin::doc_markup_format),
        options_(options),
        call_(filter_call(markup_)) {}

  void front(const std::string& title, const std::string& author,
             const std::vector<Chapter>& chapters) {
    chapter_volumes_.assign(chapters.size(), 0);
    if (!title.empty()) heading(title_heading_start, display_text(title, language_));
    if (!author.empty()) heading(author_heading_start, display_text(author, language_));
    if (!options_.contents || chapters.empty()) return;
    breaks(2);
    heading(chapter_heading_start, contents_title);
    emit("");
    contents_begin_ = std::ftell(output_);
    emit(contents_entries(chapters));
    contents_end_ = std::ftell(output_);
    breaks(1);
  }

  void chapter(std::size_t number, const std::string& title) {
    std::string name = display_text(title, language_);
    chapters_written_ = true;
    if (number < chapter_volumes_.size()) chapter_volumes_[number] = volume_;
    if (written_) pending_breaks_ = 2;
    if (!markup_) {
      emit(std::string(generic_bookmark_mark) + name);
    } else {
      std::string bookmark = attribute_text(name.substr(0, bookmark_name_limit));
      while (!bookmark.empty() && bookmark.back() == ' ') bookmark.pop_back();
      emit("<LABEL TARGET=\"" + label_name(number) + "\"><BOOKMARK NAME=\"" + bookmark + "\">");
      heading(chapter_heading_start, name);
    }
    pending_breaks_ = 2;
    after_heading_ = true;
  }

  // A stretch of a document, in handheld bytes, through the filter.
  void filtered(const std::string& html) {
    if (html.empty()) return;
    std::FILE* input = fmemopen(const_cast<char*>(html.data()), html.size(), "rb");
    if (!input) return;
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* stretch = open_memstream(&text, &size);
    if (stretch) {
      plugin::filter_html(input, stretch, call_, filter_settings);
      std::fclose(stretch);
      stretched(std::string_view(text, size));
    }
    std::free(text);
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
    volume_ = output.volumes;
    chapters_written_ = false;
    written_ = false;
    pending_breaks_ = 0;
    after_heading_ = false;
    heading(title_heading_start,
            display_text(title, language_) + " (" + std::to_string(output.volumes) + ")");
    return true;
  }

  void end() { emit(!markup_ && chapters_written_ ? generic_bookmark_request : ""); }

  // Volume 1's contents again, now that every chapter's volume is known; true when there
  // is nothing to change.
  bool rewrite_contents(std::FILE* first_volume, const std::vector<Chapter>& chapters) {
    if (volume_ == 1 || contents_begin_ < 0 || contents_end_ < contents_begin_) return true;
    return replace_range(first_volume, contents_begin_, contents_end_, contents_entries(chapters));
  }

  // Text as it stands, after the line breaks owed.
  void write(std::string_view bytes) { emit(bytes); }

 private:
  void breaks(int count) { pending_breaks_ = std::max(pending_breaks_, count); }

  void emit(std::string_view bytes) {
    if (bytes.empty() && pending_breaks_ == 0) return;
    if (written_) {
      for (; pending_breaks_ > 0; --pending_breaks_) plugin::write_bytes(output_, "\r\n");
    }
    pending_breaks_ = 0;
    if (bytes.empty()) return;
    plugin::write_bytes(output_, bytes);
    written_ = true;
    after_heading_ = false;
  }

  // The filter's text of a stretch, its first and last line breaks merged with those owed.
  void stretched(std::string_view text) {
    std::size_t leading = leading_breaks(text);
    text.remove_prefix(2 * leading);
    if (!after_heading_) breaks(static_cast<int>(leading));
    if (text.empty()) return;
    std::size_t trailing = trailing_breaks(text);
    emit(text.substr(0, text.size() - 2 * trailing));
    pending_breaks_ = static_cast<int>(trailing);
  }

  // The contents entries, one a line: a link to each chapter whose label is in this
  // volume (or not yet placed), the others named with their volume.
  std::string contents_entries(const std::vector<Chapter>& chapters) const {
    std::string entries;
    for (std::size_t i = 0; i < chapters.size(); ++i) {
      std::string name = display_text(chapters[i].title, language_);
      int volume = i < chapter_volumes_.size() ? chapter_volumes_[i] : 0;
      if (!entries.empty()) entries += "\r\n";
      if (volume > 1) {
        name += " (" + std::to_string(volume) + ")";
        entries += markup_ ? markup_text(name) : name;
      } else if (markup_) {
        entries += "<LINK STYLE=UNDERLINED INLINE TEXT=\"" + attribute_text(name) +
                   "\" START=CURRENT TAG=\"" + label_name(i) + "\" HEIGHT=9>";
      } else {
        entries += name;
      }
    }
    return entries;
  }

  // A heading line; in the markup a long one goes on in further headings, each cut at
  // the first blank after 60 characters, as the filter continues the page's headings.
  void heading(const char* start, const std::string& text) {
    if (!markup_) {
      emit(text);
      breaks(1);
      return;
    }
    std::string rest = attribute_text(text);
    do {
      std::size_t cut =
          rest.size() > heading_width ? rest.find(' ', heading_width) : std::string::npos;
      emit(start + rest.substr(0, cut) + "\">");
      breaks(1);
      rest = cut == std::string::npos ? "" : rest.substr(cut + 1);
    } while (!rest.empty());
  }

  std::FILE* output_;
  std::string language_;
  bool markup_;
  const DocOptions& options_;
  plugin::FilterCall call_;
  int volume_ = 1;
  bool chapters_written_ = false;
  bool written_ = false;              // anything in this volume yet
  int pending_breaks_ = 0;            // line breaks owed before the next text
  bool after_heading_ = false;        // a chapter heading was the last text written
  std::vector<int> chapter_volumes_;  // 0: not placed yet
  long contents_begin_ = -1, contents_end_ = -1;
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
    std::string().swap(bytes);  // assigning an empty string would keep its buffer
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
  if (!writer.rewrite_contents(output.stream, book.chapters)) {
    problem = "is too long for a doc, and its volume 1 cannot be written";
    return false;
  }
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
