// The preview through the inspector's library (tools/pdbdump).
#include "cliphost/serve/preview.h"

#include <sstream>

#include "cliphost/serve/html.h"
#include "platform/files.h"
#include "platform/text_translation.h"
#include "formats/database_file.h"
#include "tools/pdbdump/views.h"

namespace host::web {
namespace {

std::string readable(const pdbdump::Node &node) {
  std::ostringstream text;
  pdbdump::write_readable(text, node);
  return text.str();
}

std::string section(const std::string &heading, const std::string &css_class,
                    const std::string &text) {
  return "<h3>" + heading + "</h3>\n<pre class=\"" + css_class + "\">" + shown(text) + "</pre>\n";
}

std::string fault_note(const std::string &what, const std::string &fault) {
  return "<p class=\"fault\">The inspector cannot read the " + what + ": " + shown(fault) +
         "</p>\n";
}

std::string doc_section(const formats::Database &database, std::size_t text_limit) {
  formats::DocText doc;
  std::string fault;
  if (!formats::read_doc_text(database, doc, fault)) return fault_note("doc text", fault);
  std::string out;
  if (!doc.lock_mode.empty())
    out += "<p class=\"note\">Locked document " + shown(doc.lock_tag) + " (password asked " +
           shown(doc.lock_mode) + "): the text after the tag is scrambled.</p>\n";
  bool cut = doc.text.size() > text_limit;
  out += section("Text", "doc-text",
                 platform::handheld_to_utf8(std::string_view(doc.text).substr(0, text_limit)));
  if (cut)
    out += "<p class=\"note\">The first " + std::to_string(text_limit) + " of " +
           std::to_string(doc.text.size()) + " bytes are shown.</p>\n";
  return out;
}

std::string view_section(bool (*view)(const formats::Database &, pdbdump::Node &, std::string &),
                         const formats::Database &database, const std::string &heading,
                         const std::string &css_class) {
  pdbdump::Node node;
  std::string fault;
  if (!view(database, node, fault)) return fault_note(heading, fault);
  return section(heading, css_class, readable(node));
}

}  // namespace

std::string preview_html(const std::string &path, std::size_t text_limit) {
  std::string bytes, fault;
  if (!platform::read_binary_file(path, bytes)) return fault_note("file", "it cannot be read");
  formats::Database database;
  if (!formats::read_database(std::move(bytes), database, fault))
    return fault_note("database", fault);
  std::string out = "<div class=\"preview\">\n";
  if (database.type == "TEXt")
    out += doc_section(database, text_limit);
  else if (database.type == "Info")
    out += view_section(pdbdump::folio_view, database, "Objects", "folio");
  else if (database.type == "Data" && database.creator == "BrBw")
    out += view_section(pdbdump::guide_view, database, "Entries", "guide");
  out +=
      "<details>\n<summary>Header and records</summary>\n<pre "
      "class=\"header\">" +
      shown(readable(pdbdump::header_view(database))) + "</pre>\n</details>\n";
  return out + "</div>\n";
}

}  // namespace host::web
