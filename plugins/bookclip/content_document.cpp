// Charset, body and id look-ups over a content document's bytes, without parsing it whole:
// the filter reads the markup itself.
#include "plugins/bookclip/content_document.h"

#include "pages/page_charset.h"
#include "platform/ascii.h"
#include "platform/html_text.h"
#include "plugins/bookclip/xml_tree.h"

namespace bookclip {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The encoding named by an XML declaration at the start of `bytes`; empty when none.
std::string declared_encoding(std::string_view bytes) {
  if (bytes.substr(0, 5) != "<?xml") return {};
  std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  at += 8;
  while (at < declaration.size() && (is_space(declaration[at]) || declaration[at] == '=')) ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
  char quote = declaration[at++];
  std::size_t end = declaration.find(quote, at);
  if (end == std::string_view::npos) return {};
  return std::string(declaration.substr(at, end - at));
}

// After the first tag named `name` (case-blind, followed by a blank, "/" or ">"); npos.
std::size_t after_tag(std::string_view text, std::string_view name) {
  for (std::size_t at = 0; (at = text.find('<', at)) != std::string_view::npos; ++at) {
    std::string_view rest = text.substr(at + 1);
    if (!platform::starts_with_ignoring_ascii_case(rest, name) || rest.size() <= name.size())
      continue;
    char next = rest[name.size()];
    if (next != '>' && next != '/' && !is_space(next)) continue;
    return platform::html_tag_end(text, at);
  }
  return std::string_view::npos;
}

// Whether the value at `at` (just after its opening quote `quote`) belongs to an id
// attribute, or a name attribute: the text before it reads `id=` with optional blanks.
bool is_id_value(std::string_view text, std::size_t at) {
  std::size_t i = at - 1;  // the quote
  while (i > 0 && is_space(text[i - 1])) --i;
  if (i == 0 || text[i - 1] != '=') return false;
  --i;
  while (i > 0 && is_space(text[i - 1])) --i;
  for (std::string_view name : {"id", "name"}) {
    if (i < name.size() + 1) continue;
    std::string_view before = text.substr(i - name.size(), name.size());
    char separator = text[i - name.size() - 1];
    if (platform::equal_ignoring_ascii_case(before, name) &&
        (is_space(separator) || separator == ':'))
      return true;
  }
  return false;
}

}  // namespace

std::string document_as_utf8(std::string_view bytes) {
  std::string charset;
  if (bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("<\0?\0", 4))
    charset = "utf-16le";
  if (bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("\0<\0?", 4))
    charset = "utf-16be";
  if (charset.empty()) charset = declared_encoding(bytes);
  // The declared charset travels as a Content-Type parameter; a byte order mark overrides it.
  std::string content_type = "application/xhtml+xml";
  if (!charset.empty()) content_type += "; charset=" + charset;
  return pages::page_as_utf8(bytes, content_type, pages::PageKind::html);
}

std::size_t body_start(std::string_view utf8) {
  std::size_t body = after_tag(utf8, "body");
  if (body != std::string_view::npos) return body;
  std::size_t head = after_tag(utf8, "/head");
  return head != std::string_view::npos ? head : 0;
}

std::size_t element_start(std::string_view utf8, std::string_view fragment) {
  if (fragment.empty()) return std::string_view::npos;
  for (std::size_t at = 0; (at = utf8.find(fragment, at)) != std::string_view::npos; ++at) {
    if (at == 0 || at + fragment.size() >= utf8.size()) continue;
    char quote = utf8[at - 1];
    if ((quote != '"' && quote != '\'') || utf8[at + fragment.size()] != quote) continue;
    if (!is_id_value(utf8, at)) continue;
    std::size_t tag = utf8.rfind('<', at);
    if (tag != std::string_view::npos && utf8.find('>', tag) > at) return tag;
  }
  return std::string_view::npos;
}

std::string document_title(std::string_view utf8) {
  std::size_t start = after_tag(utf8, "title");
  if (start == std::string_view::npos) return {};
  std::size_t end = utf8.find("</", start);
  std::string problem;
  // The title's text with its references read, through the HTML parser.
  std::string snippet = "<html><head><title>" + std::string(utf8.substr(start, end - start)) +
                        "</title></head></html>";
  XmlDocument document = parse_xml(snippet, true, problem);
  return text_of(find_element(root_element(document), "title", [](xmlNode*) { return true; }));
}

std::string stretch_for_handheld(std::string_view utf8, const std::string& language) {
  platform::TranslationContext context;
  context.language = language;
  return pages::page_for_handheld(utf8, pages::PageKind::html, context);
}

}  // namespace bookclip
