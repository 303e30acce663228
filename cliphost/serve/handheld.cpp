// Laying a doc out in screen lines (wrapping at blanks, headings on lines of
// their own), and drawing the lines, screens and a folio's objects as HTML.
#include "cliphost/serve/handheld.h"

#include <algorithm>
#include <map>
#include <optional>

#include "cliphost/serve/html.h"
#include "platform/files.h"
#include "platform/text_translation.h"
#include "formats/database_file.h"
#include "formats/doc_text.h"
#include "formats/folio_objects.h"

namespace host::web {
namespace {

// The creator of docs written for the maker's reader; others are generic docs.
constexpr std::string_view markup_creator = "PlGr";

using Attributes = std::map<std::string, std::string>;

// The database's own text, in the handheld's code page, for the page.
std::string on_screen(std::string_view bytes) {
  return escape_html(platform::handheld_to_utf8(bytes));
}

struct Tag {
  std::string name;
  Attributes attributes;  // a bare word (INLINE) has an empty value
  std::size_t end = 0;    // just past the ">"
};

constexpr std::string_view markup_tags[] = {"HEADER", "HRULE", "LINK", "LABEL", "BOOKMARK"};

bool is_name_character(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// The tag at `at` (a "<"), when it is one of the doc markup's and ends with
// ">".
std::optional<Tag> read_tag(std::string_view text, std::size_t at) {
  std::size_t name_end = at + 1;
  while (name_end < text.size() && is_name_character(text[name_end])) ++name_end;
  Tag tag{std::string(text.substr(at + 1, name_end - at - 1)), {}, 0};
  if (std::find(std::begin(markup_tags), std::end(markup_tags), tag.name) == std::end(markup_tags))
    return std::nullopt;
  std::size_t position = name_end;
  for (;;) {
    while (position < text.size() && text[position] == ' ') ++position;
    if (position >= text.size()) return std::nullopt;
    if (text[position] == '>') {
      tag.end = position + 1;
      return tag;
    }
    std::size_t key_end = position;
    while (key_end < text.size() && text[key_end] != '=' && text[key_end] != ' ' &&
           text[key_end] != '>')
      ++key_end;
    std::string key(text.substr(position, key_end - position));
    position = key_end;
    std::string value;
    if (position < text.size() && text[position] == '=') {
      ++position;
      if (position < text.size() && text[position] == '"') {
        std::size_t close = text.find('"', position + 1);
        if (close == std::string_view::npos) return std::nullopt;
        value = std::string(text.substr(position + 1, close - position - 1));
        position = close + 1;
      } else {
        std::size_t end = position;
        while (end < text.size() && text[end] != ' ' && text[end] != '>') ++end;
        value = std::string(text.substr(position, end - position));
        position = end;
      }
    }
    tag.attributes[key] = value;
  }
}

struct Cell {
  char character;
  int link;
};

class Layout {
 public:
  explicit Layout(ScreenLayout &out) : out_(out) {}

  void character(char character, int link = -1) {
    if (character == '\r') return;
    if (character == '\n') return line_end();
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

  void heading(const Attributes &attributes) {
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
    if (!cells_.empty()) flush(ScreenLine{}, screen_columns);
    ScreenLine line;
    line.kind = ScreenLine::Kind::rule;
    add(std::move(line));
    after_block_ = true;
  }

  void link(const Attributes &attributes) {
    auto target = attributes.find("TAG");
    auto text = attributes.find("TEXT");
    out_.links.push_back(target == attributes.end() ? std::string() : target->second);
    int index = static_cast<int>(out_.links.size() - 1);
    for (char byte : text == attributes.end() ? std::string() : text->second)
      character(byte, index);
  }

  void mark(std::vector<ScreenMark> &marks, const Attributes &attributes, const char *key) {
    auto name = attributes.find(key);
    marks.push_back({name == attributes.end() ? std::string() : name->second, out_.lines.size()});
  }

  void finish() {
    if (!cells_.empty()) flush(ScreenLine{}, screen_columns);
  }

  bool full() const { return out_.cut; }

 private:
  // The cells so far as lines of at most `columns`, broken after the last blank
  // that fits (a word longer than a line is cut); an empty paragraph is one
  // empty line.
  void flush(const ScreenLine &style, int columns) {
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

  void add(ScreenLine line) {
    if (out_.lines.size() >= max_screens * screen_lines) {
      out_.cut = true;
      return;
    }
    out_.lines.push_back(std::move(line));
  }

  ScreenLayout &out_;
  std::vector<Cell> cells_;
  bool after_block_ = false;
};

std::string class_list(const ScreenLine &line) {
  std::string classes = "hh-line";
  if (line.centred) classes += " hh-center";
  if (line.underlined) classes += " hh-underline";
  if (line.bold) classes += " hh-bold";
  if (line.kind == ScreenLine::Kind::heading) classes += " hh-heading";
  return classes;
}

std::string line_html(const ScreenLine &line, const ScreenLayout &layout,
                      const std::map<std::string, std::size_t> &label_screens) {
  if (line.kind == ScreenLine::Kind::rule)
    return "<div class=\"hh-line\"><hr class=\"hh-rule\"></div>\n";
  std::string out = "<div class=\"" + class_list(line) + "\">";
  for (const ScreenSpan &span : line.spans) {
    if (span.link < 0) {
      out += on_screen(span.text);
      continue;
    }
    auto target = label_screens.find(layout.links[static_cast<std::size_t>(span.link)]);
    if (target == label_screens.end()) {
      out += "<span class=\"hh-link\">" + on_screen(span.text) + "</span>";
      continue;
    }
    std::string screen = std::to_string(target->second);
    out += "<a class=\"hh-link\" href=\"#hh-screen-" + screen + "\" data-screen=\"" + screen +
           "\">" + on_screen(span.text) + "</a>";
  }
  return out + "</div>\n";
}

std::string screen_frame(const std::string &bar, const std::string &screens) {
  return "<div class=\"handheld\" id=\"handheld\">\n<div class=\"hh-bar\">\n" + bar +
         "<button type=\"button\" id=\"hh-zoom\">3x</button>\n</div>\n<div "
         "class=\"hh-screen\">\n" +
         screens + "</div>\n</div>\n";
}

std::string locked_html(const formats::DocText &doc) {
  return screen_frame("",
                      "<div class=\"hh-page hh-locked\" id=\"hh-screen-1\">\n"
                      "<div class=\"hh-line hh-center hh-bold\">Locked</div>\n"
                      "<div class=\"hh-line hh-center\">" +
                          shown(doc.lock_tag) +
                          "</div>\n<div class=\"hh-line hh-center\">password asked " +
                          shown(doc.lock_mode) + "</div>\n</div>\n") +
         "<p class=\"note\">The text of a locked document is scrambled; the "
         "handheld shows it once the "
         "password is given.</p>\n";
}

std::string doc_html(const formats::Database &database) {
  formats::DocText doc;
  std::string fault;
  if (!formats::read_doc_text(database, doc, fault))
    return "<p class=\"fault\">The doc text cannot be read: " + shown(fault) + "</p>\n";
  if (!doc.lock_mode.empty()) return locked_html(doc);
  return screens_html(lay_out_doc(doc.text, database.creator == markup_creator));
}

// --- folios ---

// The object's own text: its button text, else its first string.
std::string object_text(const formats::FolioObject &object) {
  std::string text = object.button_text;
  if (text.empty() && !object.strings.empty() && !object.strings.front().reference)
    text = object.strings.front().text;
  return text;
}

std::string svg_text(std::int64_t x, std::int64_t y, const std::string &text) {
  return "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\">" +
         on_screen(text) + "</text>\n";
}

std::string svg_rect(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
         std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>\n";
}

// What the first screen shows: each object's frame and the buttons of the
// pop-ups, with their texts (a pop-up's own window opens only when tapped).
std::string first_screen(const std::vector<formats::FolioObject> &records) {
  std::string out =
      "<svg class=\"hh-folio\" viewBox=\"0 0 160 160\" "
      "width=\"320\" height=\"320\" role=\"img\" "
      "aria-label=\"first screen\">\n<rect class=\"hh-ground\" "
      "x=\"0\" y=\"0\" width=\"160\" height=\"160\"/>\n";
  for (const formats::FolioObject &record : records) {
    if (record.layout != formats::FolioLayout::object) continue;
    std::string kind = formats::kind_name(record);
    std::string text = object_text(record);
    if (kind.rfind("POP", 0) == 0 || kind == "GOTO") {
      out += svg_rect(record.bx, record.by, record.bw, record.bh);
      out += svg_text(record.bx + 2, record.by + 9, record.button_text);
      continue;
    }
    if (kind != "LABEL") out += svg_rect(record.x, record.y, record.w, record.h);
    out += svg_text(record.x + 2, record.y + 9, text);
  }
  return out + "</svg>\n";
}

std::string folio_html(const formats::Database &database) {
  formats::Folio folio;
  std::string fault;
  if (!formats::read_folio(database, folio, fault))
    return "<p class=\"fault\">The folio cannot be read: " + shown(fault) + "</p>\n";
  std::string table =
      "<table "
      "class=\"folio-objects\">\n<tr><th>#</th><th>Kind</"
      "th><th>X</th><th>Y</th><th>W</th><th>H</th>"
      "<th>Text</th></tr>\n";
  for (std::size_t i = 0; i < folio.records.size(); ++i) {
    const formats::FolioObject &record = folio.records[i];
    table += "<tr><td>" + std::to_string(i) + "</td><td>" + shown(formats::kind_name(record)) +
             "</td>";
    bool placed = record.layout == formats::FolioLayout::object;
    for (std::int16_t value : {record.x, record.y, record.w, record.h})
      table += "<td>" + (placed ? std::to_string(value) : "") + "</td>";
    table += "<td>" + on_screen(object_text(record)) + "</td></tr>\n";
  }
  return "<div class=\"handheld\">\n" + first_screen(folio.records) + "</div>\n" + table +
         "</table>\n";
}

}  // namespace

ScreenLayout lay_out_doc(std::string_view text, bool markup) {
  ScreenLayout out;
  Layout layout(out);
  for (std::size_t at = 0; at < text.size() && !layout.full();) {
    std::optional<Tag> tag = markup && text[at] == '<' ? read_tag(text, at) : std::nullopt;
    if (!tag) {
      layout.character(text[at++]);
      continue;
    }
    at = tag->end;
    if (tag->name == "HEADER")
      layout.heading(tag->attributes);
    else if (tag->name == "HRULE")
      layout.rule();
    else if (tag->name == "LINK")
      layout.link(tag->attributes);
    else if (tag->name == "LABEL")
      layout.mark(out.labels, tag->attributes, "TARGET");
    else
      layout.mark(out.bookmarks, tag->attributes, "NAME");
  }
  layout.finish();
  return out;
}

std::string screens_html(const ScreenLayout &layout) {
  std::map<std::string, std::size_t> label_screens;
  for (const ScreenMark &label : layout.labels)
    label_screens.emplace(label.name, screen_of(label.line));
  std::size_t count =
      std::max<std::size_t>(1, (layout.lines.size() + screen_lines - 1) / screen_lines);
  std::string screens;
  for (std::size_t screen = 1; screen <= count; ++screen) {
    screens += "<div class=\"hh-page\" id=\"hh-screen-" + std::to_string(screen) + "\"" +
               (screen > 1 ? " hidden" : "") + ">\n";
    std::size_t first = (screen - 1) * screen_lines;
    for (std::size_t line = first; line < first + screen_lines && line < layout.lines.size();
         ++line)
      screens += line_html(layout.lines[line], layout, label_screens);
    screens += "</div>\n";
  }
  std::string bar =
      "<button type=\"button\" id=\"hh-previous\">Previous</button>\n<span "
      "id=\"hh-where\">Screen 1 of " +
      std::to_string(count) + "</span>\n<button type=\"button\" id=\"hh-next\">Next</button>\n";
  if (!layout.bookmarks.empty()) {
    bar +=
        "<select id=\"hh-bookmarks\" aria-label=\"Bookmarks\">\n<option "
        "value=\"\">Bookmarks</option>\n";
    for (const ScreenMark &mark : layout.bookmarks)
      bar += "<option value=\"" + std::to_string(screen_of(mark.line)) + "\">" +
             on_screen(mark.name) + "</option>\n";
    bar += "</select>\n";
  }
  std::string out = screen_frame(bar, screens);
  if (layout.cut)
    out +=
        "<p class=\"note\">The first " + std::to_string(max_screens) + " screens are shown.</p>\n";
  return out;
}

std::string handheld_html(const std::string &path) {
  std::string bytes, fault;
  if (!platform::read_binary_file(path, bytes))
    return "<p class=\"fault\">The file cannot be read.</p>\n";
  formats::Database database;
  if (!formats::read_database(std::move(bytes), database, fault))
    return "<p class=\"fault\">This is not a database the handheld reads: " + shown(fault) +
           "</p>\n";
  if (database.type == "TEXt") return doc_html(database);
  if (database.type == "Info") return folio_html(database);
  return "<p class=\"note\">The handheld view shows docs and folios; see the "
         "preview for this database.</p>\n";
}

}  // namespace host::web
