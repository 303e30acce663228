// Laying a doc out in screen lines (wrapping at blanks, headings on lines of
// their own), and drawing the lines, screens and a folio's objects as HTML.
#include "cliphost/serve/handheld.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "cliphost/serve/doc_markup.h"
#include "cliphost/serve/folio_view.h"
#include "cliphost/serve/html.h"
#include "formats/database_file.h"
#include "formats/doc_text.h"
#include "formats/folio_objects.h"
#include "platform/files.h"
#include "platform/text_translation.h"

namespace cliphost::serve {
namespace {

// The creator of docs written for the maker's reader; others are generic docs.
constexpr std::string_view markup_creator = "PlGr";

struct Cell {
  char character;
  int link;
};

class Layout {
 public:
  explicit Layout(ScreenLayout& out) : out_(out) {}

  // A line end waits for what follows it: the clippers write one before each inline
  // link that follows text (so the tag starts a line), and the reader keeps such a link
  // in the line it continues. The text before it then ends in the blank the link stood
  // after; a line that ends otherwise (a link of a contents list) keeps its line end.
  void character(char character, int link = -1) {
    if (character == '\r') return;
    settle();
    if (character == '\n') {
      pending_break_ = true;
      return;
    }
    if (character == '\t') character = ' ';
    cells_.push_back({character, link});
  }

  void line_end() {
    if (cells_.empty() && after_block_) {
      after_block_ = false;  // the line end that closes a heading or a rule
      return;
    }
    flush(ScreenLine{}, screen_columns);
    after_block_ = false;
  }

  void heading(const Attributes& attributes) {
    settle();
    if (!cells_.empty()) flush(ScreenLine{}, screen_columns);
    ScreenLine style;
    style.kind = ScreenLine::Kind::heading;
    auto align = attributes.find("ALIGN");
    style.centred = align != attributes.end() && align->second == "CENTER";
    auto text_style = attributes.find("STYLE");
    style.underlined = text_style != attributes.end() && text_style->second == "UNDERLINED";
    auto font = attributes.find("FONT");
    style.bold = font != attributes.end() && font->second == "1";
    auto text = attributes.find("TEXT");
    for (char byte : text == attributes.end() ? std::string() : text->second)
      cells_.push_back({byte, -1});
    flush(style, style.bold ? screen_bold_columns : screen_columns);
    after_block_ = true;
  }

  void rule() {
    settle();
    if (!cells_.empty()) flush(ScreenLine{}, screen_columns);
    ScreenLine line;
    line.kind = ScreenLine::Kind::rule;
    add(std::move(line));
    after_block_ = true;
  }

  void link(const Attributes& attributes) {
    bool continues = !cells_.empty() && cells_.back().character == ' ';
    if (pending_break_ && attributes.count("INLINE") && continues) pending_break_ = false;
    settle();
    auto target = attributes.find("TAG");
    auto text = attributes.find("TEXT");
    out_.links.push_back(target == attributes.end() ? std::string() : target->second);
    int index = static_cast<int>(out_.links.size() - 1);
    for (char byte : text == attributes.end() ? std::string() : text->second)
      character(byte, index);
  }

  void mark(std::vector<ScreenMark>& marks, const Attributes& attributes, const char* key) {
    settle();
    auto name = attributes.find(key);
    marks.push_back({name == attributes.end() ? std::string() : name->second, out_.lines.size()});
  }

  // The line the next text goes on (for a bookmark found in the text).
  std::size_t line_here() {
    settle();
    return out_.lines.size();
  }

  void finish() {
    settle();
    if (!cells_.empty()) flush(ScreenLine{}, screen_columns);
  }

 private:
  // The cells so far as lines of at most `columns`, broken after the last blank
  // that fits (a word longer than a line is cut); an empty paragraph is one
  // empty line.
  void flush(const ScreenLine& style, int columns) {
    std::size_t width = static_cast<std::size_t>(columns), start = 0;
    if (cells_.empty()) add(style);
    while (start < cells_.size()) {
      std::size_t end = std::min(start + width, cells_.size());
      if (end < cells_.size()) {
        std::size_t blank = end;
        while (blank > start && cells_[blank].character != ' ') --blank;
        if (blank > start) end = blank;
      }
      ScreenLine line = style;
      for (std::size_t i = start; i < end; ++i) {
        if (line.spans.empty() || line.spans.back().link != cells_[i].link)
          line.spans.push_back({"", cells_[i].link});
        line.spans.back().text += cells_[i].character;
      }
      add(std::move(line));
      start = end;
      while (start < cells_.size() && cells_[start].character == ' ' && end < cells_.size())
        ++start;
    }
    cells_.clear();
  }

  void add(ScreenLine line) { out_.lines.push_back(std::move(line)); }

  void settle() {
    if (!pending_break_) return;
    pending_break_ = false;
    line_end();
  }

  ScreenLayout& out_;
  std::vector<Cell> cells_;
  bool after_block_ = false;
  bool pending_break_ = false;
};

std::string class_list(const ScreenLine& line) {
  std::string classes = "hh-line";
  if (line.centred) classes += " hh-center";
  if (line.underlined) classes += " hh-underline";
  if (line.bold) classes += " hh-bold";
  if (line.kind == ScreenLine::Kind::heading) classes += " hh-heading";
  return classes;
}

// A screen's own address: the handheld page asks for one screen at a time.
std::string screen_address(std::size_t screen) {
  return "?screen=" + std::to_string(screen) + "#handheld";
}

std::string line_html(const ScreenLine& line, const ScreenLayout& layout,
                      const std::map<std::string, std::size_t>& label_screens) {
  if (line.kind == ScreenLine::Kind::rule)
    return "<div class=\"hh-line\"><hr class=\"hh-rule\"></div>\n";
  std::string out = "<div class=\"" + class_list(line) + "\">";
  for (const ScreenSpan& span : line.spans) {
    if (span.link < 0) {
      out += on_screen(span.text);
      continue;
    }
    auto target = label_screens.find(layout.links[static_cast<std::size_t>(span.link)]);
    if (target == label_screens.end()) {
      out += "<span class=\"hh-link\">" + on_screen(span.text) + "</span>";
      continue;
    }
    out += "<a class=\"hh-link\" href=\"" + screen_address(target->second) + "\">" +
           on_screen(span.text) + "</a>";
  }
  return out + "</div>\n";
}

std::string screen_frame(const std::string& bar, const std::string& screen) {
  return "<div class=\"handheld\" id=\"handheld\">\n<div class=\"hh-bar\">\n" + bar +
         "<button type=\"button\" id=\"hh-zoom\" aria-pressed=\"false\">3x</button>\n"
         "</div>\n<div class=\"hh-screen\">\n" +
         screen + "</div>\n</div>\n";
}

std::string locked_html(const formats::DocText& doc) {
  return screen_frame("",
                      "<div class=\"hh-page hh-locked\">\n"
                      "<div class=\"hh-line hh-center hh-bold\">Locked</div>\n"
                      "<div class=\"hh-line hh-center\">" +
                          shown(doc.lock_tag) +
                          "</div>\n<div class=\"hh-line hh-center\">password asked " +
                          shown(doc.lock_mode) + "</div>\n</div>\n") +
         "<p class=\"note\">The text of a locked document is scrambled; the "
         "handheld shows it once the "
         "password is given.</p>\n";
}

std::string doc_html(const formats::Database& database, std::size_t screen) {
  platform::Result<formats::DocText> doc = formats::read_doc_text(database);
  if (!doc)
    return "<p class=\"fault\">The doc text cannot be read: " + shown(doc.message()) + "</p>\n";
  if (!doc->lock_mode.empty()) return locked_html(*doc);
  return screen_html(lay_out_doc(doc->text, database.creator == markup_creator), screen);
}

// A generic doc may end with a bookmark request, "<MARK>" (the page clipper's "<\xBB\xBB>"):
// every MARK in the text then starts a bookmark named by the rest of its line, as doc
// readers make them; the request itself is not shown. It is a request only when its MARK
// stands in the text before it.
constexpr std::size_t max_bookmark_mark = 8;

std::string_view bookmark_mark(std::string_view text) {
  if (text.empty() || text.back() != '>') return {};
  std::size_t open = text.rfind('<');
  if (open == std::string_view::npos || text.size() - open - 2 > max_bookmark_mark) return {};
  std::string_view mark = text.substr(open + 1, text.size() - open - 2);
  if (mark.empty() || mark.find_first_of("\r\n") != std::string_view::npos) return {};
  // A request that marks nothing is text ("<HRULE>" at the end of a plain doc).
  return text.substr(0, open).find(mark) == std::string_view::npos ? std::string_view() : mark;
}

void lay_out_generic(std::string_view text, Layout& layout, ScreenLayout& out) {
  std::string_view mark = bookmark_mark(text);
  if (!mark.empty()) text.remove_suffix(mark.size() + 2);
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!mark.empty() && text.compare(at, mark.size(), mark) == 0) {
      std::size_t start = at + mark.size();
      std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
      std::string_view name = text.substr(start, end - start);
      while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
      out.bookmarks.push_back({std::string(name), layout.line_here()});
    }
    layout.character(text[at]);
  }
}

}  // namespace

ScreenLayout lay_out_doc(std::string_view text, bool markup) {
  ScreenLayout out;
  Layout layout(out);
  auto characters = [&layout](std::string_view run) {
    for (char character : run) layout.character(character);
  };
  if (!markup) {
    lay_out_generic(text, layout, out);
    layout.finish();
    return out;
  }
  read_doc_markup(text, characters, [&](const MarkupTag& tag) {
    if (tag.name == "HEADER")
      layout.heading(tag.attributes);
    else if (tag.name == "HRULE")
      layout.rule();
    else if (tag.name == "LINK")
      layout.link(tag.attributes);
    else if (tag.name == "LABEL")
      layout.mark(out.labels, tag.attributes, "TARGET");
    else
      layout.mark(out.bookmarks, tag.attributes, "NAME");
  });
  layout.finish();
  return out;
}

std::size_t screen_count(const ScreenLayout& layout) {
  return std::max<std::size_t>(1, (layout.lines.size() + screen_lines - 1) / screen_lines);
}

// Previous and Next are links to the screens beside this one; the first and the last
// screen show them as not there.
std::string turn_link(const char* id, const char* caption, std::size_t screen, bool there) {
  if (!there)
    return std::string("<span class=\"button quiet\" id=\"") + id + "\" aria-disabled=\"true\">" +
           caption + "</span>\n";
  return std::string("<a class=\"button\" id=\"") + id + "\" href=\"" + screen_address(screen) +
         "\">" + caption + "</a>\n";
}

// Every bookmark, each naming the screen it stands on; the form works without the
// script too (Go), the script jumps on choosing.
std::string bookmark_menu(const ScreenLayout& layout) {
  if (layout.bookmarks.empty()) return "";
  std::string out =
      "<form method=\"get\" action=\"#handheld\" class=\"hh-jump\">\n"
      "<select id=\"hh-bookmarks\" name=\"screen\" aria-label=\"Bookmarks\">\n"
      "<option value=\"\">Bookmarks</option>\n";
  for (const ScreenMark& mark : layout.bookmarks)
    out += "<option value=\"" + std::to_string(screen_of(mark.line)) + "\">" +
           on_screen(mark.name) + "</option>\n";
  return out + "</select>\n<button type=\"submit\" id=\"hh-go\">Go</button>\n</form>\n";
}

std::string screen_html(const ScreenLayout& layout, std::size_t screen) {
  std::map<std::string, std::size_t> label_screens;
  for (const ScreenMark& label : layout.labels)
    label_screens.emplace(label.name, screen_of(label.line));
  std::size_t count = screen_count(layout);
  screen = std::clamp<std::size_t>(screen, 1, count);
  std::string lines = "<div class=\"hh-page\" id=\"hh-screen\">\n";
  std::size_t first = (screen - 1) * screen_lines;
  for (std::size_t line = first; line < first + screen_lines && line < layout.lines.size(); ++line)
    lines += line_html(layout.lines[line], layout, label_screens);
  lines += "</div>\n";
  std::string bar = turn_link("hh-previous", "Previous", screen - 1, screen > 1) +
                    "<span id=\"hh-where\" class=\"hh-where\">Screen " + std::to_string(screen) +
                    " of " + std::to_string(count) + "</span>\n" +
                    turn_link("hh-next", "Next", screen + 1, screen < count) +
                    bookmark_menu(layout);
  return screen_frame(bar, lines);
}

std::string handheld_html(const std::string& path, std::size_t screen) {
  std::string bytes;
  if (!platform::read_binary_file(path, bytes))
    return "<p class=\"fault\">The file cannot be read.</p>\n";
  platform::Result<formats::Database> database = formats::read_database(std::move(bytes));
  if (!database)
    return "<p class=\"fault\">This is not a database the handheld reads: " +
           shown(database.message()) + "</p>\n";
  if (database->type == "TEXt") return doc_html(*database, screen);
  if (database->type == "Info") {
    platform::Result<formats::Folio> folio = formats::read_folio(*database);
    if (!folio)
      return "<p class=\"fault\">The folio cannot be read: " + shown(folio.message()) + "</p>\n";
    return folio_html(*folio);
  }
  return "<p class=\"note\">The handheld view shows docs and folios; see the "
         "preview for this database.</p>\n";
}

}  // namespace cliphost::serve
