// Reading feeds with libxml2's SAX2 parser in recovery mode. Each element is looked up in
// the tables below by namespace and name; an item's fields are captured as text (kept
// HTML, escaped plain text, or re-serialised inline XHTML) and the best-ranked source of
// each field wins. Nothing outside the bytes given is ever read: the parser gets no DTD
// or entity loader, entities the document declares are never expanded (only the five
// predefined ones and character references are), and libxml2's own limits (nesting
// depth 256, text nodes of 10 MB) stay on.
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/uri.h>

#include <algorithm>
#include <array>
#include <memory>

#include "platform/ascii.h"
#include "platform/html_text.h"
#include "plugins/feedclip/feed.h"
#include "plugins/feedclip/feed_dates.h"

namespace feedclip {
namespace {

using platform::HtmlQuotes;

// ---- namespaces and element tables ---------------------------------------------------

enum class Ns { none, atom, atom03, rss10, rss090, rdf, content, dc, media, itunes, xml, other };

struct NamespaceName {
  std::string_view uri;
  Ns ns;
};
constexpr NamespaceName namespaces[] = {
    {"http://www.w3.org/2005/Atom", Ns::atom},
    {"http://purl.org/atom/ns#", Ns::atom03},
    {"http://purl.org/rss/1.0/", Ns::rss10},
    {"http://my.netscape.com/rdf/simple/0.9/", Ns::rss090},
    {"http://www.w3.org/1999/02/22-rdf-syntax-ns#", Ns::rdf},
    {"http://purl.org/rss/1.0/modules/content/", Ns::content},
    {"http://purl.org/dc/elements/1.1/", Ns::dc},
    {"http://search.yahoo.com/mrss/", Ns::media},
    {"http://search.yahoo.com/mrss", Ns::media},
    {"http://www.itunes.com/dtds/podcast-1.0.dtd", Ns::itunes},
    {"http://www.w3.org/XML/1998/namespace", Ns::xml},
};

Ns namespace_of(const xmlChar* uri) {
  if (!uri) return Ns::none;
  std::string_view text = reinterpret_cast<const char*>(uri);
  for (const NamespaceName& known : namespaces)
    if (known.uri == text) return known.ns;
  return Ns::other;
}

// The RSS element names come without a namespace (0.9x, 2.0) or in RSS 1.0's or 0.90's.
bool rss_namespace(Ns ns) { return ns == Ns::none || ns == Ns::rss10 || ns == Ns::rss090; }
bool atom_namespace(Ns ns) { return ns == Ns::atom || ns == Ns::atom03; }

enum class Field { title, link, id, date, author, content, summary, count };

// How a captured element's text is read.
enum class Kind {
  html,    // escaped HTML or CDATA: kept as it is
  text,    // plain text: escaped into HTML
  atom,    // Atom 1.0 text construct: by its type attribute
  atom03,  // Atom 0.3 content: by its mode and type attributes
  media,   // Media RSS: type="html" or plain
  xhtml,   // inline markup: child elements re-serialised
  base64,  // decided at the start: base64 of text or HTML
  other,   // a media type the doc cannot show (an image in base64, say): dropped
};

// Where an element must stand inside the item to count.
enum class Place { child, author, media };

struct ItemRule {
  Ns ns;  // Ns::none stands for the three RSS namespaces
  std::string_view name;
  Field field;
  int rank;  // the lowest rank found wins; the first of equal rank
  Kind kind;
  Place place;
};

constexpr ItemRule item_rules[] = {
    {Ns::none, "title", Field::title, 0, Kind::html, Place::child},
    {Ns::atom, "title", Field::title, 0, Kind::atom, Place::child},
    {Ns::atom03, "title", Field::title, 0, Kind::atom03, Place::child},
    {Ns::dc, "title", Field::title, 1, Kind::text, Place::child},
    {Ns::itunes, "title", Field::title, 2, Kind::text, Place::child},
    {Ns::media, "title", Field::title, 3, Kind::media, Place::media},
    {Ns::none, "link", Field::link, 0, Kind::text, Place::child},
    {Ns::none, "guid", Field::id, 0, Kind::text, Place::child},
    {Ns::atom, "id", Field::id, 0, Kind::text, Place::child},
    {Ns::atom03, "id", Field::id, 0, Kind::text, Place::child},
    {Ns::none, "pubDate", Field::date, 0, Kind::text, Place::child},
    {Ns::atom, "published", Field::date, 0, Kind::text, Place::child},
    {Ns::atom03, "issued", Field::date, 0, Kind::text, Place::child},
    {Ns::dc, "date", Field::date, 1, Kind::text, Place::child},
    {Ns::atom, "updated", Field::date, 2, Kind::text, Place::child},
    {Ns::atom03, "modified", Field::date, 2, Kind::text, Place::child},
    {Ns::atom03, "created", Field::date, 3, Kind::text, Place::child},
    {Ns::none, "author", Field::author, 0, Kind::text, Place::child},
    {Ns::atom, "name", Field::author, 0, Kind::text, Place::author},
    {Ns::atom03, "name", Field::author, 0, Kind::text, Place::author},
    {Ns::dc, "creator", Field::author, 1, Kind::text, Place::child},
    {Ns::itunes, "author", Field::author, 2, Kind::text, Place::child},
    {Ns::content, "encoded", Field::content, 0, Kind::html, Place::child},
    {Ns::atom, "content", Field::content, 0, Kind::atom, Place::child},
    {Ns::atom03, "content", Field::content, 0, Kind::atom03, Place::child},
    {Ns::none, "description", Field::summary, 0, Kind::html, Place::child},
    {Ns::atom, "summary", Field::summary, 0, Kind::atom, Place::child},
    {Ns::atom03, "summary", Field::summary, 0, Kind::atom03, Place::child},
    {Ns::itunes, "summary", Field::summary, 1, Kind::text, Place::child},
    {Ns::dc, "description", Field::summary, 1, Kind::text, Place::child},
    {Ns::media, "description", Field::summary, 2, Kind::media, Place::media},
    {Ns::itunes, "subtitle", Field::summary, 3, Kind::text, Place::child},
};

bool rule_namespace(Ns rule, Ns element) {
  return rule == Ns::none ? rss_namespace(element) : rule == element;
}

// ---- attributes --------------------------------------------------------------------

struct Attributes {
  int count;
  const xmlChar** values;  // five pointers each: name, prefix, URI, value, value end

  std::string_view name(int i) const { return reinterpret_cast<const char*>(values[i * 5]); }
  Ns ns(int i) const { return namespace_of(values[i * 5 + 2]); }
  std::string value(int i) const {
    const char* start = reinterpret_cast<const char*>(values[i * 5 + 3]);
    const char* end = reinterpret_cast<const char*>(values[i * 5 + 4]);
    return std::string(start, static_cast<std::size_t>(end - start));
  }
  // The value of the attribute `wanted` in namespace `ns` (none for plain attributes).
  std::optional<std::string> find(std::string_view wanted, Ns in = Ns::none) const {
    for (int i = 0; i < count; ++i)
      if (name(i) == wanted && ns(i) == in) return value(i);
    return std::nullopt;
  }
};

std::string lowered(std::optional<std::string> value) {
  return value ? platform::lowered_ascii(*value) : std::string();
}

// ---- text helpers ------------------------------------------------------------------

std::string trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

// Plain text as HTML: escaped, its line ends kept as breaks.
std::string text_as_html(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    std::size_t line_end = text.find('\n', at);
    if (line_end == std::string_view::npos) line_end = text.size();
    platform::append_html_escaped(html, text.substr(at, line_end - at), HtmlQuotes::kept);
    if (line_end < text.size()) html += "<br>\n";
    at = line_end + 1;
  }
  return html;
}

std::string base64_decoded(std::string_view text) {
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : text) {
    int value = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+' || c == '-' ? 62
                : c == '/' || c == '_' ? 63
                                       : -1;
    if (value < 0) continue;  // padding and line ends
    buffer = (buffer << 6) | static_cast<unsigned>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

bool http_address(std::string_view text) {
  return platform::starts_with_ignoring_ascii_case(text, "http://") ||
         platform::starts_with_ignoring_ascii_case(text, "https://");
}

// ---- the reader's state ------------------------------------------------------------

// A field's text is never kept longer than this (the parser's own text nodes stop at 10 MB).
constexpr std::size_t field_limit = 16u << 20;

struct Element {
  Ns ns;
  std::string name;
  std::string base;  // xml:base in force
};

struct Capture {
  bool active = false;
  std::size_t depth = 0;  // index of the captured element on the stack
  bool item = true;       // an item's field, else the feed's title
  Field field = Field::title;
  int rank = 0;
  Kind kind = Kind::text;  // after the attributes: html, text, xhtml or base64
  bool base64_html = false;
  std::string text;
};

struct ItemState {
  std::array<std::string, static_cast<std::size_t>(Field::count)> values;
  std::array<int, static_cast<std::size_t>(Field::count)> ranks;
  bool guid_is_permalink = true;

  void reset() {
    for (std::string& value : values) value.clear();
    ranks.fill(1000);
    guid_is_permalink = true;
  }
};

struct ReaderState {
  xmlParserCtxtPtr context = nullptr;
  std::size_t max_items = 0;
  std::string address;
  FeedReading reading;
  std::vector<Element> stack;
  bool in_item = false;
  std::size_t item_depth = 0;
  ItemState item;
  Capture capture;
  int feed_title_rank = 1000;
  bool feed_link_found = false;
};

ReaderState& state_of(void* context) { return *static_cast<ReaderState*>(context); }

std::string element_name(const xmlChar* name) { return reinterpret_cast<const char*>(name); }

// The text kind of a captured element from its rule and attributes.
void decide_kind(Capture& capture, Kind rule_kind, const Attributes& attributes) {
  std::string type = lowered(attributes.find("type"));
  switch (rule_kind) {
    case Kind::atom:
      if (type.empty() || type == "text" || type == "text/plain") {
        capture.kind = Kind::text;
      } else if (type == "html" || type == "text/html") {
        capture.kind = Kind::html;
      } else if (type == "xhtml" || type.ends_with("+xml") || type.ends_with("/xml")) {
        capture.kind = Kind::xhtml;
      } else if (type.starts_with("text/")) {
        capture.kind = Kind::text;
      } else {
        capture.kind = Kind::other;  // any other media type, in base64
      }
      break;
    case Kind::atom03: {
      std::string mode = lowered(attributes.find("mode"));
      bool plain = type.empty() || type == "text/plain";
      if (mode == "base64") {
        capture.kind = Kind::base64;
        capture.base64_html = type.find("html") != std::string::npos;
      } else if (mode == "escaped") {
        capture.kind = plain ? Kind::text : Kind::html;
      } else {
        capture.kind = type.find("html") != std::string::npos ? Kind::xhtml : Kind::text;
      }
      break;
    }
    case Kind::media:
      capture.kind = type == "html" ? Kind::html : Kind::text;
      break;
    default:
      capture.kind = rule_kind;
  }
}

void start_capture(ReaderState& state, bool item, Field field, int rank, Kind kind,
                   const Attributes& attributes) {
  Capture& capture = state.capture;
  capture = Capture{};
  capture.active = true;
  capture.depth = state.stack.size() - 1;
  capture.item = item;
  capture.field = field;
  capture.rank = rank;
  decide_kind(capture, kind, attributes);
}

// The captured text as the field keeps it: HTML for titles and texts, trimmed plain text
// for the others.
std::string captured_value(const Capture& capture) {
  bool html_field = capture.field == Field::title || capture.field == Field::content ||
                    capture.field == Field::summary;
  std::string text = capture.text;
  Kind kind = capture.kind;
  if (kind == Kind::base64) {
    text = base64_decoded(text);
    kind = capture.base64_html ? Kind::html : Kind::text;
  }
  if (kind == Kind::other) return {};
  if (!html_field) return trimmed(text);
  if (kind == Kind::text)
    return capture.field == Field::title ? text_as_html(trimmed(text)) : text_as_html(text);
  return text;
}

void end_capture(ReaderState& state) {
  Capture& capture = state.capture;
  capture.active = false;
  std::string value = captured_value(capture);
  if (!capture.item) {
    if (capture.rank < state.feed_title_rank && !trimmed(value).empty()) {
      state.reading.feed.title = std::move(value);
      state.feed_title_rank = capture.rank;
    }
    return;
  }
  auto index = static_cast<std::size_t>(capture.field);
  if (value.empty() || capture.rank >= state.item.ranks[index]) return;
  if (capture.field == Field::link) value = resolved_address(value, state.stack.back().base);
  state.item.values[index] = std::move(value);
  state.item.ranks[index] = capture.rank;
}

void set_item_link(ReaderState& state, const std::string& href, int rank) {
  auto index = static_cast<std::size_t>(Field::link);
  if (href.empty() || rank >= state.item.ranks[index]) return;
  state.item.values[index] = resolved_address(trimmed(href), state.stack.back().base);
  state.item.ranks[index] = rank;
}

bool alternate_link(const Attributes& attributes) {
  std::string rel = lowered(attributes.find("rel"));
  return rel.empty() || rel == "alternate";
}

// Where an element stands relative to the item it is in.
bool in_place(const ReaderState& state, Place place) {
  std::size_t parent = state.stack.size() - 2;
  if (parent == state.item_depth) return place == Place::child;
  const Element& up = state.stack[parent];
  if (place == Place::author)
    return atom_namespace(up.ns) && up.name == "author" && parent == state.item_depth + 1;
  if (place == Place::media) {
    for (std::size_t i = parent; i > state.item_depth; --i) {
      const Element& container = state.stack[i];
      if (container.ns != Ns::media || (container.name != "group" && container.name != "content"))
        return false;
    }
    return true;
  }
  return false;
}

void start_item_element(ReaderState& state, const Element& element, const Attributes& attributes) {
  if (atom_namespace(element.ns) && element.name == "link" && in_place(state, Place::child)) {
    if (alternate_link(attributes)) set_item_link(state, attributes.find("href").value_or(""), 0);
    return;
  }
  for (const ItemRule& rule : item_rules) {
    if (rule.name != element.name || !rule_namespace(rule.ns, element.ns) ||
        !in_place(state, rule.place))
      continue;
    if (rule.field == Field::id && element.ns == Ns::none)
      state.item.guid_is_permalink = lowered(attributes.find("isPermaLink")) != "false";
    if (rule.rank < state.item.ranks[static_cast<std::size_t>(rule.field)])
      start_capture(state, true, rule.field, rule.rank, rule.kind, attributes);
    return;
  }
}

// The feed's own title and site link: children of the RSS channel or the Atom feed.
void start_feed_element(ReaderState& state, const Element& element, const Attributes& attributes) {
  if (state.stack.size() < 2) return;
  const Element& parent = state.stack[state.stack.size() - 2];
  bool channel = rss_namespace(parent.ns) && parent.name == "channel";
  bool atom_feed = atom_namespace(parent.ns) && parent.name == "feed" && state.stack.size() == 2;
  if (!channel && !atom_feed) return;
  if (element.name == "title" && (rss_namespace(element.ns) || atom_namespace(element.ns))) {
    start_capture(state, false, Field::title, 0, atom_feed ? Kind::atom : Kind::html, attributes);
  } else if (channel && element.name == "link" && rss_namespace(element.ns)) {
    start_capture(state, false, Field::link, 0, Kind::text, attributes);
  } else if (atom_feed && element.name == "link" && alternate_link(attributes) &&
             !state.feed_link_found) {
    if (std::optional<std::string> href = attributes.find("href")) {
      state.reading.feed.link = resolved_address(trimmed(*href), element.base);
      state.feed_link_found = true;
    }
  }
}

bool item_element(const Element& element) {
  return (rss_namespace(element.ns) && element.name == "item") ||
         (atom_namespace(element.ns) && element.name == "entry");
}

bool root_of_feed(const Element& element) {
  return element.name == "rss" || element.name == "RDF" ||
         (element.name == "feed" && (atom_namespace(element.ns) || element.ns == Ns::none));
}

void serialise_start(Capture& capture, const xmlChar* name, const Attributes& attributes) {
  capture.text += '<';
  capture.text += element_name(name);
  for (int i = 0; i < attributes.count; ++i) {
    capture.text += ' ';
    capture.text += attributes.name(i);
    capture.text += "=\"";
    platform::append_html_escaped(capture.text, attributes.value(i), HtmlQuotes::double_quote);
    capture.text += '"';
  }
  capture.text += '>';
}

void on_start(void* context, const xmlChar* name, const xmlChar*, const xmlChar* uri, int,
              const xmlChar**, int attribute_count, int, const xmlChar** attribute_values) {
  ReaderState& state = state_of(context);
  Attributes attributes{attribute_count, attribute_values};
  Element element{namespace_of(uri), element_name(name), {}};
  element.base = state.stack.empty() ? state.address : state.stack.back().base;
  if (std::optional<std::string> base = attributes.find("base", Ns::xml))
    element.base = resolved_address(trimmed(*base), element.base);
  state.stack.push_back(element);
  if (state.capture.active) {
    if (state.capture.kind == Kind::xhtml) serialise_start(state.capture, name, attributes);
    return;
  }
  if (state.stack.size() == 1) {
    state.reading.is_feed = root_of_feed(element);
    if (!state.reading.is_feed) xmlStopParser(state.context);
    return;
  }
  if (!state.in_item && item_element(element)) {
    state.in_item = true;
    state.item_depth = state.stack.size() - 1;
    state.item.reset();
    if (std::optional<std::string> about = attributes.find("about", Ns::rdf)) {
      state.item.values[static_cast<std::size_t>(Field::id)] = trimmed(*about);
      state.item.ranks[static_cast<std::size_t>(Field::id)] = 1;
    }
    return;
  }
  if (state.in_item)
    start_item_element(state, element, attributes);
  else
    start_feed_element(state, element, attributes);
}

void end_item(ReaderState& state) {
  state.in_item = false;
  ItemState& values = state.item;
  auto value = [&](Field field) -> std::string& {
    return values.values[static_cast<std::size_t>(field)];
  };
  FeedItem item;
  item.title = std::move(value(Field::title));
  item.id = std::move(value(Field::id));
  item.link = std::move(value(Field::link));
  if (item.link.empty() && values.guid_is_permalink && http_address(item.id)) item.link = item.id;
  item.author = std::move(value(Field::author));
  item.date_text = std::move(value(Field::date));
  item.date = parse_feed_date(item.date_text);
  item.content = std::move(value(Field::content));
  item.summary = std::move(value(Field::summary));
  state.reading.feed.items.push_back(std::move(item));
  if (state.reading.feed.items.size() >= state.max_items) xmlStopParser(state.context);
}

void on_end(void* context, const xmlChar* name, const xmlChar*, const xmlChar*) {
  ReaderState& state = state_of(context);
  if (state.stack.empty()) return;
  std::size_t depth = state.stack.size() - 1;
  Capture& capture = state.capture;
  if (capture.active && depth == capture.depth) {
    if (!capture.item && capture.field == Field::link) {
      capture.active = false;
      if (!state.feed_link_found && !trimmed(capture.text).empty()) {
        state.reading.feed.link = resolved_address(trimmed(capture.text), state.stack.back().base);
        state.feed_link_found = true;
      }
    } else {
      end_capture(state);
    }
  } else if (capture.active && capture.kind == Kind::xhtml) {
    capture.text += "</";
    capture.text += element_name(name);
    capture.text += '>';
  } else if (state.in_item && depth == state.item_depth) {
    end_item(state);
  }
  state.stack.pop_back();
}

void on_characters(void* context, const xmlChar* text, int length) {
  Capture& capture = state_of(context).capture;
  if (!capture.active || capture.text.size() >= field_limit) return;
  std::string_view piece(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  if (capture.kind == Kind::xhtml)
    platform::append_html_escaped(capture.text, piece, HtmlQuotes::kept);
  else
    capture.text += piece;
}

// Only the five predefined entities exist; a declared one reads as undeclared.
xmlEntityPtr on_get_entity(void*, const xmlChar* name) { return xmlGetPredefinedEntity(name); }

// What the parser would load from outside (a DTD, an external entity) is never loaded.
xmlParserInputPtr refuse_loading(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

void prepare_libxml() {
  static const bool prepared = [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(refuse_loading);
    return true;
  }();
  (void)prepared;
}

constexpr int parse_options = XML_PARSE_RECOVER | XML_PARSE_NONET | XML_PARSE_NOERROR |
                              XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;

// ---- stray ampersands -------------------------------------------------------------

bool name_start(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
bool name_part(char c) {
  return name_start(c) || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
         static_cast<unsigned char>(c) >= 0x80;
}

struct Predefined {
  std::string_view name;
  std::string_view reference;
};
constexpr Predefined predefined_entities[] = {
    {"amp", "&#38;"}, {"lt", "&#60;"}, {"gt", "&#62;"}, {"quot", "&#34;"}, {"apos", "&#39;"}};

// What XML reads at `text` (an "&"): a character reference (kept, its length in `kept`),
// or one of the five predefined entities (its numeric form in `numeric`). Neither for
// anything else.
void classify_reference(std::string_view text, std::size_t& kept, std::string_view& numeric,
                        std::size_t& length) {
  kept = 0;
  numeric = {};
  std::size_t at = 1;
  if (at < text.size() && text[at] == '#') {
    ++at;
    bool hex = at < text.size() && text[at] == 'x';
    if (hex) ++at;
    std::size_t digits = at;
    while (at < text.size() &&
           (hex ? platform::hex_digit_value(text[at]) >= 0 : text[at] >= '0' && text[at] <= '9'))
      ++at;
    if (at > digits && at < text.size() && text[at] == ';') kept = at + 1;
    return;
  }
  if (at >= text.size() || !name_start(text[at])) return;
  while (at < text.size() && name_part(text[at])) ++at;
  if (at >= text.size() || text[at] != ';') return;
  std::string_view name = text.substr(1, at - 1);
  for (const Predefined& entity : predefined_entities)
    if (name == entity.name) {
      numeric = entity.reference;
      length = at + 1;
    }
}

// Feeds are often written by hand or by templates, and once a document has an error the
// parser drops every entity reference after it, "&amp;" too. So before parsing, the five
// predefined entities are written as character references (which it always reads), and
// an "&" that XML would not read (a bare one, "&b=2" in an address, an HTML entity such
// as "&nbsp;" that only a DTD would declare, an entity the document declares itself) as
// "&#38;": the text keeps it, and HTML fields hand the entity on to the filter. CDATA
// sections and comments keep their bytes. Null when the bytes hold no "&" to change.
std::optional<std::string> with_references_made_plain(std::string_view bytes) {
  std::optional<std::string> changed;
  std::size_t copied = 0;
  auto replace = [&](std::size_t at, std::size_t length, std::string_view with) {
    if (!changed) changed.emplace().reserve(bytes.size() + bytes.size() / 16);
    changed->append(bytes.substr(copied, at - copied));
    changed->append(with);
    copied = at + length;
  };
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    char c = bytes[at];
    if (c == '<') {
      std::string_view rest = bytes.substr(at);
      std::string_view end = rest.starts_with("<![CDATA[") ? "]]>"
                             : rest.starts_with("<!--")    ? "-->"
                                                           : "";
      if (!end.empty()) {
        std::size_t close = bytes.find(end, at);
        if (close == std::string_view::npos) break;
        at = close + end.size() - 1;
      }
      continue;
    }
    if (c != '&') continue;
    std::size_t kept = 0, length = 0;
    std::string_view numeric;
    classify_reference(bytes.substr(at, 80), kept, numeric, length);
    if (kept > 0) {
      at += kept - 1;
    } else if (!numeric.empty()) {
      replace(at, length, numeric);
      at += length - 1;
    } else {
      replace(at, 1, "&#38;");
    }
  }
  if (changed) changed->append(bytes.substr(copied));
  return changed;
}

// Byte order marks of UTF-16 and UTF-32, or a NUL among the first bytes: the pass over
// the references reads ASCII-compatible bytes only.
bool ascii_compatible(std::string_view bytes) {
  if (bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE")) return false;
  return bytes.substr(0, 4).find('\0') == std::string_view::npos;
}

std::string last_error(xmlParserCtxtPtr context) {
  const xmlError* error = xmlCtxtGetLastError(context);
  if (!error || !error->message) return "the XML is broken";
  std::string message = trimmed(error->message);
  return "line " + std::to_string(error->line) + ": " + message;
}

}  // namespace

std::string FeedItem::identity() const {
  if (!trimmed(id).empty()) return trimmed(id);
  if (!link.empty()) return link;
  return trimmed(title) + " " + trimmed(date_text);
}

FeedReading read_feed(std::string_view bytes, const std::string& address, std::size_t max_items) {
  prepare_libxml();
  ReaderState state;
  state.max_items = std::max<std::size_t>(max_items, 1);
  state.address = address;
  std::optional<std::string> escaped;
  if (ascii_compatible(bytes)) escaped = with_references_made_plain(bytes);
  if (escaped) bytes = *escaped;
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) bytes = bytes.substr(0, INT32_MAX);
  xmlSAXHandler handler{};
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = on_start;
  handler.endElementNs = on_end;
  handler.characters = on_characters;
  handler.cdataBlock = on_characters;
  handler.getEntity = on_get_entity;
  xmlParserCtxtPtr context =
      xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  if (!context) {
    state.reading.problem = "cannot be read";
    return std::move(state.reading);
  }
  xmlFree(context->sax);
  context->sax = &handler;
  context->userData = &state;
  state.context = context;
  xmlCtxtUseOptions(context, parse_options);
  xmlParseDocument(context);
  bool stopped_early = state.reading.feed.items.size() >= state.max_items;
  if (!context->wellFormed && !stopped_early) state.reading.problem = last_error(context);
  context->sax = nullptr;
  // A doctype makes libxml2 start a document of its own even for a SAX parse (a second
  // doctype in recovery mode leaves it behind): it is ours to free.
  if (context->myDoc) xmlFreeDoc(context->myDoc);
  context->myDoc = nullptr;
  xmlFreeParserCtxt(context);
  return std::move(state.reading);
}

std::string resolved_address(const std::string& reference, const std::string& base) {
  if (base.empty() || reference.empty()) return reference;
  xmlChar* built = xmlBuildURI(reinterpret_cast<const xmlChar*>(reference.c_str()),
                               reinterpret_cast<const xmlChar*>(base.c_str()));
  if (!built) return reference;
  std::string resolved = reinterpret_cast<const char*>(built);
  xmlFree(built);
  return resolved;
}

namespace {

std::string attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!value) return {};
  std::string text = reinterpret_cast<const char*>(value);
  xmlFree(value);
  return text;
}

bool named(xmlNodePtr node, std::string_view name) {
  return node->type == XML_ELEMENT_NODE &&
         platform::equal_ignoring_ascii_case(reinterpret_cast<const char*>(node->name), name);
}

// A rel attribute is a list of words; "alternate" must be one of them.
bool has_word(std::string_view list, std::string_view word) {
  std::size_t at = 0;
  while (at < list.size()) {
    std::size_t end = list.find_first_of(" \t\r\n", at);
    if (end == std::string_view::npos) end = list.size();
    if (platform::equal_ignoring_ascii_case(list.substr(at, end - at), word)) return true;
    at = end + 1;
  }
  return false;
}

struct Announcement {
  std::string base;
  std::string feed;
};

void find_announcement(xmlNodePtr node, Announcement& found, int depth) {
  for (; node && depth < 256; node = node->next) {
    if (named(node, "base") && found.base.empty()) found.base = attribute(node, "href");
    if (named(node, "link") && found.feed.empty() &&
        has_word(attribute(node, "rel"), "alternate")) {
      std::string type = platform::lowered_ascii(trimmed(attribute(node, "type")));
      if (type == "application/rss+xml" || type == "application/atom+xml")
        found.feed = trimmed(attribute(node, "href"));
    }
    if (named(node, "body")) return;  // announcements stand in the head
    find_announcement(node->children, found, depth + 1);
  }
}

// libxml2 gives ISO 8859-1 text as UTF-8; each character below 256 is its byte again.
std::string latin1_bytes(const std::string& utf8) {
  std::string bytes;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    unsigned char c = static_cast<unsigned char>(utf8[at]);
    if ((c == 0xC2 || c == 0xC3) && at + 1 < utf8.size()) {
      bytes +=
          static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++at]) & 0x3F));
    } else {
      bytes += static_cast<char>(c);
    }
  }
  return bytes;
}

}  // namespace

std::optional<std::string> announced_feed(std::string_view html, const std::string& address) {
  prepare_libxml();
  if (html.size() > static_cast<std::size_t>(INT32_MAX)) html = html.substr(0, INT32_MAX);
  // The page's bytes are taken one for one: only the addresses are wanted.
  htmlDocPtr document = htmlReadMemory(
      html.data(), static_cast<int>(html.size()), nullptr, "ISO-8859-1",
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!document) return std::nullopt;
  Announcement found;
  find_announcement(xmlDocGetRootElement(document), found, 0);
  xmlFreeDoc(document);
  if (found.feed.empty()) return std::nullopt;
  std::string base =
      found.base.empty() ? address : resolved_address(latin1_bytes(found.base), address);
  return resolved_address(latin1_bytes(found.feed), base);
}

}  // namespace feedclip
