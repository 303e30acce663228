// libxml2 behind a safe parse and the element walks of the package reader.
#include "plugins/bookclip/xml_tree.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <climits>
#include <mutex>

namespace bookclip {
namespace {

// A book is read from its own bytes alone: any DTD or external entity it names is an
// empty input, never a file or an address.
xmlParserInputPtr refuse_external_entity(const char*, const char*, xmlParserCtxtPtr context) {
  return xmlNewStringInputStream(context, reinterpret_cast<const xmlChar*>(""));
}

void quiet_errors(void*, const char*, ...) {}

void set_up_libxml2() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(refuse_external_entity);
    xmlSetGenericErrorFunc(nullptr, quiet_errors);
  });
}

// No network, no DTD loading, no entity substitution (so no entity expansion beyond
// libxml2's own guarded one), no messages on standard error.
constexpr int xml_options =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
constexpr int html_options =
    HTML_PARSE_NONET | HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Why the last parse failed: "it is not XML (line N: what libxml2 says)".
std::string not_xml_problem() {
  const xmlError* error = xmlGetLastError();
  std::string problem = "it is not XML";
  if (error && error->message) {
    std::string message = collapse_white_space(error->message);
    problem += " (line " + std::to_string(error->line) + ": " + message + ")";
  }
  return problem;
}

struct TextReaderFreer {
  void operator()(xmlTextReader* reader) const { xmlFreeTextReader(reader); }
};

}  // namespace

XmlDocument parse_xml(std::string_view bytes, bool html_fallback, std::string& problem) {
  set_up_libxml2();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    problem = "it is too large";
    return nullptr;
  }
  int size = static_cast<int>(bytes.size());
  XmlDocument document(xmlReadMemory(bytes.data(), size, nullptr, nullptr,
                                     xml_options | (html_fallback ? XML_PARSE_RECOVER : 0)));
  if ((!document || !xmlDocGetRootElement(document.get())) && html_fallback)
    document.reset(htmlReadMemory(bytes.data(), size, nullptr, nullptr, html_options));
  if (document && xmlDocGetRootElement(document.get())) return document;
  problem = not_xml_problem();
  return nullptr;
}

bool walk_xml(std::string_view bytes, const std::function<void(int, const xmlNode*)>& element,
              const std::function<void(int, std::string_view)>& text, std::string& problem) {
  set_up_libxml2();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    problem = "it is too large";
    return false;
  }
  xmlResetLastError();
  std::unique_ptr<xmlTextReader, TextReaderFreer> reader(xmlReaderForMemory(
      bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, xml_options));
  int status = reader ? 1 : -1;
  while (reader && (status = xmlTextReaderRead(reader.get())) == 1) {
    int type = xmlTextReaderNodeType(reader.get());
    int depth = xmlTextReaderDepth(reader.get());
    if (type == XML_READER_TYPE_ELEMENT) {
      element(depth, xmlTextReaderCurrentNode(reader.get()));
    } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA) {
      const xmlChar* value = xmlTextReaderConstValue(reader.get());
      if (value) text(depth, reinterpret_cast<const char*>(value));
    }
  }
  if (status == 0) return true;
  problem = not_xml_problem();
  // The fault as a whole parse words it (the stream words a fault at the start otherwise);
  // the partial tree is built only for a document that is no XML.
  reader.reset();
  parse_xml(bytes, false, problem);
  return false;
}

xmlNode* root_element(const XmlDocument& document) {
  return document ? xmlDocGetRootElement(document.get()) : nullptr;
}

std::string_view local_name(const xmlNode* node) {
  return node && node->name ? reinterpret_cast<const char*>(node->name) : "";
}

std::vector<xmlNode*> children_named(const xmlNode* node, std::string_view name) {
  std::vector<xmlNode*> found;
  if (!node) return found;
  for (xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && local_name(child) == name) found.push_back(child);
  return found;
}

xmlNode* first_child_named(const xmlNode* node, std::string_view name) {
  if (!node) return nullptr;
  for (xmlNode* child = node->children; child; child = child->next)
    if (child->type == XML_ELEMENT_NODE && local_name(child) == name) return child;
  return nullptr;
}

std::string attribute(const xmlNode* node, std::string_view name) {
  if (!node || node->type != XML_ELEMENT_NODE) return {};
  for (xmlAttr* property = node->properties; property; property = property->next) {
    if (reinterpret_cast<const char*>(property->name) != name) continue;
    xmlChar* value = xmlNodeListGetString(node->doc, property->children, 1);
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
  }
  return {};
}

bool has_word(std::string_view list, std::string_view word) {
  std::size_t at = 0;
  while (at < list.size()) {
    while (at < list.size() && is_space(list[at])) ++at;
    std::size_t end = at;
    while (end < list.size() && !is_space(list[end])) ++end;
    if (end > at && list.substr(at, end - at) == word) return true;
    at = end;
  }
  return false;
}

std::string collapse_white_space(std::string_view text) {
  std::string result;
  bool blank = false;
  for (char c : text) {
    if (is_space(c)) {
      blank = !result.empty();
      continue;
    }
    if (blank) result += ' ';
    blank = false;
    result += c;
  }
  return result;
}

// Text and CDATA only: an entity reference (expanded nowhere) adds nothing, so no entity
// of the book's can make its text grow.
void append_text(const xmlNode* node, std::string& text) {
  for (const xmlNode* child = node->children; child; child = child->next) {
    if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content)
      text += reinterpret_cast<const char*>(child->content);
    else if (child->type == XML_ELEMENT_NODE)
      append_text(child, text);
  }
}

std::string text_of(const xmlNode* node) {
  if (!node) return {};
  std::string text;
  append_text(node, text);
  return collapse_white_space(text);
}

}  // namespace bookclip
