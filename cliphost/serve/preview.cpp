// The preview page of a database: its report (formats/report) as HTML, a doc's text
// with its markup, a folio drawn as on the handheld.
#include "cliphost/serve/preview.h"

#include <cctype>
#include <set>
#include <sstream>

#include "cliphost/serve/doc_markup.h"
#include "cliphost/serve/folio_view.h"
#include "cliphost/serve/html.h"
#include "formats/database_file.h"
#include "formats/report/views.h"
#include "platform/files.h"
#include "platform/text_translation.h"

namespace cliphost::serve {
namespace {

std::string readable(const formats::report::Node& node) {
  std::ostringstream text;
  formats::report::write_readable(text, node);
  return text.str();
}

// The creator of docs written for the maker's reader; others are generic docs.
constexpr std::string_view markup_creator = "PlGr";

std::string section(const std::string& heading, const std::string& css_class,
                    const std::string& text) {
  return "<h4>" + heading + "</h4>\n<pre class=\"" + css_class + "\" tabindex=\"0\">" +
         shown(text) + "</pre>\n";
}

// A doc for the maker's reader drawn as the reader shows it: headings, rules, links to
// their labels, bookmarks; a line of text is a paragraph. Ids start with `prefix`, so
// several previews on one page keep theirs apart.
class MarkupPreview {
 public:
  explicit MarkupPreview(std::string prefix) : prefix_(std::move(prefix)) {}

  // A line end waits for what follows: one before an inline link that follows text is
  // the clipper's (the tag starts a line), and the link stays in its paragraph.
  void text(std::string_view run) {
    for (char character : run) {
      if (character == '\r') continue;
      settle();
      if (character == '\n') {
        line_end_ = true;
        continue;
      }
      after_block_ = false;
      pending_ += character;
    }
  }

  void tag(const MarkupTag& tag) {
    // (as in the handheld view: the text it continues ends in a blank)
    bool continued = !pending_.empty() && pending_.back() == ' ';
    if (line_end_ && tag.name == "LINK" && tag.attributes.count("INLINE") && continued)
      line_end_ = false;
    settle();
    if (tag.name == "HEADER" || tag.name == "HRULE") {
      end_paragraph();
      out_ += tag.name == "HRULE" ? "<hr>\n" : heading(tag);
      after_block_ = true;
      return;
    }
    flush_text();
    if (tag.name == "LINK") {
      std::string target = attribute_value(tag, "TAG");
      paragraph_ +=
          "<a href=\"#" + anchor(target) + "\">" + on_screen(attribute_value(tag, "TEXT")) + "</a>";
    } else if (tag.name == "LABEL") {
      std::string id = anchor(attribute_value(tag, "TARGET"));
      if (labels_.insert(id).second) paragraph_ += "<span id=\"" + id + "\"></span>";
    } else {
      paragraph_ +=
          "<span class=\"mark\">Bookmark " + on_screen(attribute_value(tag, "NAME")) + "</span>";
    }
  }

  std::string finish() {
    settle();
    end_paragraph();
    return "<div class=\"doc\" tabindex=\"0\" role=\"region\" aria-label=\"Text\">\n" + out_ +
           "</div>\n";
  }

 private:
  std::string heading(const MarkupTag& tag) const {
    std::string classes;
    if (attribute_value(tag, "ALIGN") == "CENTER") classes += " center";
    if (attribute_value(tag, "STYLE") == "UNDERLINED") classes += " underlined";
    return "<h5" + (classes.empty() ? "" : " class=\"" + classes.substr(1) + "\"") + ">" +
           on_screen(attribute_value(tag, "TEXT")) + "</h5>\n";
  }

  // An id made of the label's letters and digits only, so any label name is a safe id.
  std::string anchor(const std::string& label) const {
    std::string id = prefix_ + "-";
    for (char character : label)
      if (std::isalnum(static_cast<unsigned char>(character))) id += character;
    return id;
  }

  void settle() {
    if (!line_end_) return;
    line_end_ = false;
    if (paragraph_.empty() && pending_.empty() && after_block_) {
      after_block_ = false;  // the line end that closes a heading or a rule
      return;
    }
    end_paragraph();
  }

  void flush_text() {
    paragraph_ += on_screen(pending_);
    pending_.clear();
  }

  void end_paragraph() {
    flush_text();
    if (!paragraph_.empty()) out_ += "<p>" + paragraph_ + "</p>\n";
    paragraph_.clear();
  }

  std::string prefix_;
  std::string out_, paragraph_, pending_;
  std::set<std::string> labels_;  // ids given already: a label named twice keeps its first
  bool after_block_ = false;
  bool line_end_ = false;  // one waiting for what follows it
};

std::string markup_html(std::string_view text, const std::string& prefix) {
  MarkupPreview preview(prefix);
  read_doc_markup(
      text, [&preview](std::string_view run) { preview.text(run); },
      [&preview](const MarkupTag& tag) { preview.tag(tag); });
  return preview.finish();
}

std::string fault_note(const std::string& what, const std::string& fault) {
  return "<p class=\"fault\">The inspector cannot read the " + what + ": " + shown(fault) +
         "</p>\n";
}

std::string doc_section(const formats::Database& database, std::size_t text_limit,
                        const std::string& prefix) {
  platform::Result<formats::DocText> read = formats::read_doc_text(database);
  if (!read) return fault_note("doc text", read.message());
  const formats::DocText& doc = *read;
  std::string out;
  if (!doc.lock_mode.empty())
    out += "<p class=\"note\">Locked document " + shown(doc.lock_tag) + " (password asked " +
           shown(doc.lock_mode) + "): the text after the tag is scrambled.</p>\n";
  bool cut = doc.text.size() > text_limit;
  std::string_view text = std::string_view(doc.text).substr(0, text_limit);
  if (database.creator == markup_creator && doc.lock_mode.empty())
    out += "<h4>Text</h4>\n" + markup_html(text, prefix);
  else
    out += section("Text", "doc-text", platform::handheld_to_utf8(text));
  if (cut)
    out += "<p class=\"note\">The first " + std::to_string(text_limit) + " of " +
           std::to_string(doc.text.size()) + " bytes are shown.</p>\n";
  return out;
}

std::string view_section(platform::Result<formats::report::Node> (*view)(const formats::Database&),
                         const formats::Database& database, const std::string& heading,
                         const std::string& css_class) {
  platform::Result<formats::report::Node> node = view(database);
  if (!node) return fault_note(heading, node.message());
  return section(heading, css_class, readable(*node));
}

// A folio: its first screen drawn, then its objects as the inspector reads them.
std::string folio_section(const formats::Database& database) {
  platform::Result<formats::Folio> folio = formats::read_folio(database);
  std::string screen = folio ? folio_screen_html(*folio) : std::string();
  return screen + view_section(formats::report::folio_view, database, "Objects", "folio");
}

}  // namespace

std::string preview_html(const std::string& path, std::size_t text_limit,
                         const std::string& id_prefix) {
  std::string bytes;
  if (!platform::read_binary_file(path, bytes)) return fault_note("file", "it cannot be read");
  platform::Result<formats::Database> read = formats::read_database(std::move(bytes));
  if (!read) return fault_note("database", read.message());
  const formats::Database& database = *read;
  std::string out = "<div class=\"preview\">\n";
  if (database.type == "TEXt")
    out += doc_section(database, text_limit, id_prefix);
  else if (database.type == "Info")
    out += folio_section(database);
  else if (database.type == "Data" && database.creator == "BrBw")
    out += view_section(formats::report::guide_view, database, "Entries", "guide");
  out +=
      "<details>\n<summary>Header and records</summary>\n<pre "
      "class=\"header\" tabindex=\"0\">" +
      shown(readable(formats::report::header_view(database))) + "</pre>\n</details>\n";
  return out + "</div>\n";
}

}  // namespace cliphost::serve
