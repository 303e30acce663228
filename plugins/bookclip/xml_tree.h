// Package, container and contents documents read through libxml2: parsed from memory with
// the network and every external entity or DTD refused, and the few walks the book needs.
#pragma once
#include <libxml/tree.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bookclip {

struct XmlDocumentFreer {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentFreer>;

// Parses `bytes` as XML. With `html_fallback` (XHTML pages) small faults are passed over
// and a page that is no XML at all is parsed as HTML instead; package, container and NCX
// documents must be well-formed. An entity loop or amplification is a fault.
// Null, with `problem` saying why, when nothing could be read.
XmlDocument parse_xml(std::string_view bytes, bool html_fallback, std::string& problem);

// A walk over `bytes` as XML (parsed as parse_xml does without the fallback) that holds
// only the element being read, for documents whose tree would take many times their size:
// `element` sees each element as it starts (its depth, the root's 0, and the node, for
// its name and attributes), `text` each run of text with its depth (its element's depth
// plus one). False, with `problem`, when the document is not well-formed; what was seen
// before the fault has been seen.
bool walk_xml(std::string_view bytes, const std::function<void(int, const xmlNode*)>& element,
              const std::function<void(int, std::string_view)>& text, std::string& problem);

xmlNode* root_element(const XmlDocument& document);
// The element's local name (without its namespace prefix).
std::string_view local_name(const xmlNode* node);
// The element children of `node` named `name` (local name), in document order.
std::vector<xmlNode*> children_named(const xmlNode* node, std::string_view name);
xmlNode* first_child_named(const xmlNode* node, std::string_view name);
// The first element at or below `node` (document order) named `name` for which `accept`
// holds; null when none.
template <typename Accept>
xmlNode* find_element(xmlNode* node, std::string_view name, Accept accept) {
  for (; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (local_name(node) == name && accept(node)) return node;
    if (xmlNode* found = find_element(node->children, name, accept)) return found;
  }
  return nullptr;
}
// The value of the attribute whose local name is `name`, whatever its namespace; empty
// when absent.
std::string attribute(const xmlNode* node, std::string_view name);
// True when the blank-separated list `list` holds `word`.
bool has_word(std::string_view list, std::string_view word);
// The text inside `node`, every run of white space one blank, trimmed.
std::string text_of(const xmlNode* node);
// The same for a text.
std::string collapse_white_space(std::string_view text);

}  // namespace bookclip
