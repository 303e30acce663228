// The flat page tree: built from the parser's tree in one walk, measured in one backward
// pass.
#include "pages/reader/page_tree.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii.h"
#include "platform/html_text.h"

namespace pages::reader {
namespace {

// Elements whose content is never reading matter.
constexpr GumboTag skipped_tags[] = {
    GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE,    GUMBO_TAG_NOSCRIPT, GUMBO_TAG_TEMPLATE, GUMBO_TAG_SVG,
    GUMBO_TAG_MATH,   GUMBO_TAG_IFRAME,   GUMBO_TAG_OBJECT,   GUMBO_TAG_EMBED,    GUMBO_TAG_CANVAS,
    GUMBO_TAG_INPUT,  GUMBO_TAG_BUTTON,   GUMBO_TAG_SELECT,   GUMBO_TAG_TEXTAREA, GUMBO_TAG_OPTION,
    GUMBO_TAG_AUDIO,  GUMBO_TAG_VIDEO,    GUMBO_TAG_MAP,      GUMBO_TAG_LINK,     GUMBO_TAG_MENU,
    GUMBO_TAG_APPLET, GUMBO_TAG_FRAMESET, GUMBO_TAG_HEAD,
};

constexpr GumboTag block_tags[] = {
    GUMBO_TAG_ADDRESS,    GUMBO_TAG_ARTICLE, GUMBO_TAG_ASIDE,  GUMBO_TAG_BLOCKQUOTE,
    GUMBO_TAG_BODY,       GUMBO_TAG_CENTER,  GUMBO_TAG_DD,     GUMBO_TAG_DETAILS,
    GUMBO_TAG_DIV,        GUMBO_TAG_DL,      GUMBO_TAG_DT,     GUMBO_TAG_FIELDSET,
    GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,  GUMBO_TAG_FOOTER, GUMBO_TAG_FORM,
    GUMBO_TAG_H1,         GUMBO_TAG_H2,      GUMBO_TAG_H3,     GUMBO_TAG_H4,
    GUMBO_TAG_H5,         GUMBO_TAG_H6,      GUMBO_TAG_HEADER, GUMBO_TAG_HR,
    GUMBO_TAG_HTML,       GUMBO_TAG_LI,      GUMBO_TAG_MAIN,   GUMBO_TAG_NAV,
    GUMBO_TAG_OL,         GUMBO_TAG_P,       GUMBO_TAG_PRE,    GUMBO_TAG_SECTION,
    GUMBO_TAG_SUMMARY,    GUMBO_TAG_TABLE,   GUMBO_TAG_TBODY,  GUMBO_TAG_TD,
    GUMBO_TAG_TFOOT,      GUMBO_TAG_TH,      GUMBO_TAG_THEAD,  GUMBO_TAG_TR,
    GUMBO_TAG_UL,         GUMBO_TAG_CAPTION, GUMBO_TAG_BR,
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string lower(std::string_view text) { return platform::lowered_ascii(text); }

std::string_view attribute(const GumboElement& element, const char* name) {
  const GumboAttribute* found = gumbo_get_attribute(&element.attributes, name);
  return found ? std::string_view(found->value) : std::string_view();
}

// A class or id in lower case, its words of camel case parted by '-' ("newsCaption" is
// "news-caption"); blanks of any kind become one ' '.
std::string hint_words(std::string_view names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    char c = names[i];
    if (is_blank(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    if (c >= 'A' && c <= 'Z' && i > 0 && names[i - 1] >= 'a' && names[i - 1] <= 'z') out += '-';
    out += platform::to_lower_ascii(c);
  }
  return out;
}

// An alt text that names the picture's file or says only that it is one ("IMG_0412.jpg",
// "DSC01234", "image"), which is no text for the reader.
bool file_name_like(std::string_view alt) {
  static constexpr std::string_view placeholders[] = {"image",     "img",  "photo", "picture",
                                                      "thumbnail", "logo", "icon"};
  std::string lowered = platform::lowered_ascii(alt);
  for (std::string_view word : placeholders)
    if (lowered == word) return true;
  if (lowered.find_first_of(" \t\n") != std::string::npos) return false;
  static constexpr std::string_view extensions[] = {".jpg", ".jpeg", ".png", ".gif", ".webp",
                                                    ".svg", ".bmp",  ".tif", ".avif"};
  for (std::string_view extension : extensions)
    if (platform::ends_with_ignoring_ascii_case(lowered, extension)) return true;
  int digits = 0;
  for (char c : lowered) digits += c >= '0' && c <= '9';
  return lowered.find('_') != std::string::npos || digits >= 4;
}

// Hidden by the page: the hidden attribute, aria-hidden, or an inline style.
bool hidden(const GumboElement& element) {
  if (gumbo_get_attribute(&element.attributes, "hidden")) return true;
  if (lower(attribute(element, "aria-hidden")) == "true") return true;
  std::string style;
  for (char c : lower(attribute(element, "style")))
    if (!is_blank(c)) style += c;
  return style.find("display:none") != std::string::npos ||
         style.find("visibility:hidden") != std::string::npos;
}

// A block the page keeps preformatted by an inline style ("white-space: pre" or
// "pre-wrap"): it is kept as the <pre> it stands for.
bool preformatted_block(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_DIV && element.tag != GUMBO_TAG_P &&
      element.tag != GUMBO_TAG_SECTION)
    return false;
  std::string style;
  for (char c : lower(attribute(element, "style")))
    if (!is_blank(c)) style += c;
  return style.find("white-space:pre;") != std::string::npos ||
         style.find("white-space:pre-wrap") != std::string::npos ||
         (style.size() >= 15 && style.compare(style.size() - 15, 15, "white-space:pre") == 0);
}

// Characters of the text with blank runs counted as one; UTF-8 continuation bytes do not
// count.
std::size_t text_length(std::string_view text) {
  std::size_t length = 0;
  bool blank = true;
  for (char c : text) {
    if (is_blank(c)) {
      if (!blank) ++length;
      blank = true;
    } else {
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
      blank = false;
    }
  }
  return length;
}

int commas(std::string_view text) {
  int count = static_cast<int>(std::count(text.begin(), text.end(), ','));
  for (std::string_view wide : {std::string_view("\xEF\xBC\x8C"), std::string_view("\xE3\x80\x81")})
    for (std::size_t at = text.find(wide); at != std::string_view::npos;
         at = text.find(wide, at + 1))
      ++count;
  return count;
}

std::string joined_text(const GumboNode* node) {
  std::string text;
  const GumboVector& children = node->v.element.children;
  for (unsigned i = 0; i < children.length; ++i) {
    const GumboNode* child = static_cast<const GumboNode*>(children.data[i]);
    if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_CDATA ||
        child->type == GUMBO_NODE_WHITESPACE)
      text += child->v.text.text;
  }
  return text;
}

bool starts_with_tag(std::string_view html, std::size_t at, std::string_view name) {
  if (at + 1 + name.size() >= html.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (platform::to_lower_ascii(html[at + 1 + i]) != name[i]) return false;
  }
  char after = html[at + 1 + name.size()];
  return is_blank(after) || after == '>' || after == '/';
}

// The end of the tag opening at html[at]: after its '>'; an unclosed tag runs to the end.
std::size_t tag_end(std::string_view html, std::size_t at) {
  std::size_t end = platform::html_tag_end(html, at);
  return end == std::string_view::npos ? html.size() : end;
}

std::size_t find_folded(std::string_view html, std::string_view lower_text, std::size_t from) {
  for (std::size_t at = html.find('<', from); at != std::string_view::npos;
       at = html.find('<', at + 1)) {
    if (lower(html.substr(at, lower_text.size())) == lower_text) return at;
  }
  return std::string_view::npos;
}

// Elements of raw text, taken out before parsing.
constexpr std::string_view raw_text_tags[] = {"script", "style", "svg"};

// The page without its comments, scripts, styles and drawings, which are most of the
// bytes of a page of today and none of its reading; JSON-LD script texts go to `json_ld`.
// The parser then has a tenth of the page to read.
std::string without_raw_text(std::string_view html, std::vector<std::string>& json_ld) {
  std::string out;
  out.reserve(html.size() / 4);
  std::size_t copied = 0;
  std::size_t at = html.find('<');
  while (at != std::string_view::npos) {
    std::size_t resume = std::string_view::npos;
    if (html.compare(at, 4, "<!--") == 0) {
      std::size_t close = html.find("-->", at + 4);
      resume = close == std::string_view::npos ? html.size() : close + 3;
    } else {
      for (std::string_view name : raw_text_tags) {
        if (!starts_with_tag(html, at, name)) continue;
        std::size_t open_end = tag_end(html, at);
        std::string closing = "</" + std::string(name);
        std::size_t close = find_folded(html, closing, open_end);
        std::size_t end = close == std::string_view::npos ? html.size() : tag_end(html, close);
        if (name == "script" &&
            lower(html.substr(at, open_end - at)).find("ld+json") != std::string::npos)
          json_ld.emplace_back(html.substr(
              open_end, (close == std::string_view::npos ? html.size() : close) - open_end));
        resume = end;
        break;
      }
    }
    if (resume == std::string_view::npos) {
      at = html.find('<', at + 1);
      continue;
    }
    out.append(html.substr(copied, at - copied));
    copied = resume;
    at = resume >= html.size() ? std::string_view::npos : html.find('<', resume);
  }
  out.append(html.substr(std::min(copied, html.size())));
  return out;
}

// Tags that end by themselves or at their next sibling, and so add no nesting.
constexpr std::string_view flat_tags[] = {
    "area",  "base",   "br",       "col",   "embed", "hr",    "img",      "input", "link", "meta",
    "param", "source", "track",    "wbr",   "p",     "li",    "dt",       "dd",    "tr",   "td",
    "th",    "option", "optgroup", "thead", "tbody", "tfoot", "colgroup", "rb",    "rt",   "rp"};

// Elements an end tag's search never passes: the parser looks for an open element of the
// end tag's name only up to the nearest of these (its scope boundaries), and an end tag of
// an element outside this list ("</span>", "</my-widget>") only up to the nearest element
// of `special_tags`.
constexpr std::string_view boundary_tags[] = {"applet", "caption", "html",   "table",   "td",
                                              "th",     "marquee", "object", "template"};
constexpr std::string_view special_tags[] = {
    "address",    "applet",  "article", "aside",   "blockquote", "body",     "button",  "caption",
    "center",     "dd",      "details", "dir",     "div",        "dl",       "dt",      "fieldset",
    "figcaption", "figure",  "footer",  "form",    "frameset",   "h1",       "h2",      "h3",
    "h4",         "h5",      "h6",      "head",    "header",     "hgroup",   "html",    "iframe",
    "li",         "listing", "main",    "marquee", "menu",       "nav",      "noembed", "noframes",
    "noscript",   "object",  "ol",      "p",       "plaintext",  "pre",      "section", "select",
    "summary",    "table",   "tbody",   "td",      "template",   "textarea", "tfoot",   "th",
    "thead",      "title",   "tr",      "ul",      "xmp"};

bool same_name(std::string_view a, std::string_view b) {
  return platform::equal_ignoring_ascii_case(a, b);
}

template <std::size_t N>
bool listed(std::string_view name, const std::string_view (&list)[N]) {
  return std::any_of(std::begin(list), std::end(list),
                     [&](std::string_view entry) { return same_name(name, entry); });
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The attributes of a tag from html[at] (just after its name) to its '>', read as the
// tokenizer reads them: a quote opens a value only after '='. `end` gets the '>' (or the
// end of the page).
std::size_t attribute_count(std::string_view html, std::size_t at, std::size_t& end) {
  enum class State { before_name, name, after_name, before_value, quoted, unquoted };
  State state = State::before_name;
  char quote = 0;
  std::size_t count = 0;
  for (; at < html.size(); ++at) {
    char c = html[at];
    bool blank = is_blank(c);
    if (state == State::quoted) {
      if (c == quote) state = State::before_name;
      continue;
    }
    if (c == '>') break;
    switch (state) {
      case State::before_name:
      case State::after_name:
        if (c == '=' && state == State::after_name) {
          state = State::before_value;
        } else if (!blank && c != '/') {
          ++count;
          state = State::name;
        } else if (c == '/') {
          state = State::before_name;
        }
        break;
      case State::name:
        if (blank)
          state = State::after_name;
        else if (c == '/')
          state = State::before_name;
        else if (c == '=')
          state = State::before_value;
        break;
      case State::before_value:
        if (c == '"' || c == '\'') {
          quote = c;
          state = State::quoted;
        } else if (!blank) {
          state = State::unquoted;
        }
        break;
      case State::unquoted:
        if (blank) state = State::before_name;
        break;
      case State::quoted:
        break;
    }
  }
  end = at;
  return count;
}

// One open element of the scan: its name in the page, the levels it stands for, and
// where end tags' searches stop.
struct OpenElement {
  std::string_view name;
  int levels;
  bool boundary;  // of boundary_tags
  bool special;   // of special_tags
};

// The open element an end tag of `name` closes, searched as the parser searches; npos
// when it closes none and is ignored.
std::size_t closed_by(const std::vector<OpenElement>& open, std::string_view name) {
  bool special = listed(name, special_tags);
  for (std::size_t i = open.size(); i-- > 0;) {
    if (same_name(open[i].name, name)) return i;
    if (open[i].boundary || (!special && open[i].special)) return std::string_view::npos;
  }
  return std::string_view::npos;
}

}  // namespace

// What the parser will build, counted the way it builds it: a start tag that is not flat
// opens an element (a table brings its body, row and cell, a list its items); an end tag
// closes the open element of its name and those inside it when the parser's search finds
// one, and is ignored otherwise, as "</span>" in "<div></span>" is. "<div/>" opens too,
// since the parser leaves such a block open. The scan stops as soon as a limit is passed.
PageShape page_shape(std::string_view html) {
  PageShape shape;
  std::vector<OpenElement> open;
  int depth = 0;
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    bool closing = at + 1 < html.size() && html[at + 1] == '/';
    std::size_t start = at + 1 + closing, stop = start;
    if (stop >= html.size() || !is_letter(html[stop])) continue;
    while (stop < html.size() && !is_blank(html[stop]) && html[stop] != '>' && html[stop] != '/')
      ++stop;
    std::string_view name = html.substr(start, stop - start);
    std::size_t end = stop;
    std::size_t attributes = attribute_count(html, stop, end);
    at = end > at ? end - 1 : at;
    shape.most_attributes = std::max(shape.most_attributes, attributes);
    shape.attribute_work += attributes * attributes;  // each is compared with those before
    // A flat tag opens nothing, but the parser's search for what it closes still walks
    // the open elements.
    shape.nesting_work += static_cast<std::size_t>(depth);
    if (!closing) ++shape.elements;
    if (listed(name, flat_tags)) continue;
    ++shape.tags;
    if (closing) {
      std::size_t closed = closed_by(open, name);
      if (closed != std::string_view::npos) {
        for (std::size_t j = closed; j < open.size(); ++j) depth -= open[j].levels;
        open.resize(closed);
      }
    } else {
      int levels = same_name(name, "table")                                                    ? 4
                   : (same_name(name, "ul") || same_name(name, "ol") || same_name(name, "dl")) ? 2
                                                                                               : 1;
      open.push_back({name, levels, listed(name, boundary_tags), listed(name, special_tags)});
      depth += levels;
      shape.deepest = std::max(shape.deepest, depth);
    }
    if (!shape.within_limits()) break;
  }
  return shape;
}

bool PageShape::within_limits() const {
  return deepest <= max_nesting && elements <= max_elements && nesting_work <= max_nesting_work &&
         most_attributes <= max_attributes && attribute_work <= max_attribute_work;
}

namespace {

// Builds the flat tree in one walk over the parser's tree, depth first with a stack of its
// own (a hostile page may nest far deeper than a thread's stack would take).
class TreeBuilder {
 public:
  explicit TreeBuilder(PageTree& tree) : tree_(tree) {}

  // False when the tree is deeper than max_tree_depth; the nodes are then incomplete.
  bool build(const GumboNode* root) {
    pending_.push_back({root, -1, 0});
    while (!pending_.empty()) {
      Pending item = pending_.back();
      pending_.pop_back();
      if (item.depth > max_tree_depth) return false;
      if (item.node->type == GUMBO_NODE_ELEMENT || item.node->type == GUMBO_NODE_TEMPLATE)
        element(item);
      else
        text(item);
    }
    return true;
  }

 private:
  struct Pending {
    const GumboNode* node;
    int parent;  // the index of the flat node it goes under, -1 for none
    int depth;
  };

  void element(const Pending& item) {
    const GumboNode* node = item.node;
    int parent = item.parent;
    const GumboElement& element = node->v.element;
    if (element.tag == GUMBO_TAG_TITLE && tree_.title.empty()) {
      tree_.title = joined_text(node);
      return;
    }
    if (element.tag == GUMBO_TAG_META) {
      std::string_view key = attribute(element, "property");
      if (key.empty()) key = attribute(element, "name");
      if (key.empty()) key = attribute(element, "itemprop");
      if (!key.empty())
        tree_.meta.emplace_back(lower(key), std::string(attribute(element, "content")));
      return;
    }
    if (element.tag == GUMBO_TAG_BASE) {
      if (tree_.base.empty()) tree_.base = attribute(element, "href");
      return;
    }
    if (element.tag == GUMBO_TAG_SCRIPT) {
      if (lower(attribute(element, "type")).find("ld+json") != std::string::npos)
        tree_.json_ld.push_back(joined_text(node));
      return;
    }
    if (element.tag == GUMBO_TAG_HEAD) {
      children(item, parent);  // for the title, meta and scripts only; nothing else is kept
      return;
    }
    if (std::find(std::begin(skipped_tags), std::end(skipped_tags), element.tag) !=
            std::end(skipped_tags) ||
        hidden(element))
      return;
    int index = add(parent);
    PageNode& made = tree_.nodes[index];
    made.tag = preformatted_block(element) ? GUMBO_TAG_PRE : element.tag;
    made.hints = hint_words(attribute(element, "class"));
    std::string_view id = attribute(element, "id");
    if (!id.empty()) made.hints += " " + hint_words(id);
    std::string_view role = attribute(element, "role");
    if (!role.empty()) made.hints += " role-" + lower(role);
    made.itemprop = lower(attribute(element, "itemprop"));
    if (element.tag == GUMBO_TAG_A) made.href = attribute(element, "href");
    if (element.tag == GUMBO_TAG_IMG && !file_name_like(attribute(element, "alt")))
      made.alt = attribute(element, "alt");
    if (element.tag == GUMBO_TAG_BODY) tree_.body = index;
    children(item, index);
  }

  void text(const Pending& item) {
    GumboNodeType type = item.node->type;
    if (item.parent < 0 ||
        (type != GUMBO_NODE_TEXT && type != GUMBO_NODE_CDATA && type != GUMBO_NODE_WHITESPACE))
      return;
    int index = add(item.parent);
    tree_.nodes[index].is_text = true;
    tree_.nodes[index].text = item.node->v.text.text;
  }

  // The children go on the stack last first, so that they come off in the page's order.
  void children(const Pending& item, int parent) {
    const GumboVector& list = item.node->v.element.children;
    for (unsigned i = list.length; i-- > 0;)
      pending_.push_back({static_cast<const GumboNode*>(list.data[i]), parent, item.depth + 1});
  }

  int add(int parent) {
    int index = static_cast<int>(tree_.nodes.size());
    tree_.nodes.emplace_back();
    tree_.nodes[index].parent = parent;
    if (parent >= 0) tree_.nodes[parent].children.push_back(index);
    return index;
  }

  PageTree& tree_;
  std::vector<Pending> pending_;
};

void append_blanked(std::string_view text, std::string& out) {
  for (char c : text) {
    if (is_blank(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
}

// The subtree's text in the page's order, walked with a stack of its own: a node is
// visited once on the way down and, when it is a block, once more after its children.
void append_text(const PageTree& tree, int root, std::string& out) {
  struct Visit {
    int index;
    bool after_children;
  };
  std::vector<Visit> pending = {{root, false}};
  while (!pending.empty()) {
    Visit visit = pending.back();
    pending.pop_back();
    const PageNode& node = tree.nodes[visit.index];
    bool block = !node.is_text && is_block_tag(node.tag);
    if (visit.after_children) {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    if (node.dropped) continue;
    if (node.is_text) {
      append_blanked(node.text, out);
      continue;
    }
    if (block && !out.empty() && out.back() != ' ') out += ' ';
    if (node.tag == GUMBO_TAG_IMG && !node.alt.empty()) {
      out += node.alt;
      out += ' ';
    }
    if (block) pending.push_back({visit.index, true});
    for (std::size_t i = node.children.size(); i-- > 0;)
      pending.push_back({node.children[i], false});
  }
}

}  // namespace

bool is_block_tag(GumboTag tag) {
  return std::find(std::begin(block_tags), std::end(block_tags), tag) != std::end(block_tags);
}

bool is_heading_tag(GumboTag tag) {
  return tag == GUMBO_TAG_H1 || tag == GUMBO_TAG_H2 || tag == GUMBO_TAG_H3 || tag == GUMBO_TAG_H4 ||
         tag == GUMBO_TAG_H5 || tag == GUMBO_TAG_H6;
}

bool links_away(const PageNode& node) {
  return node.tag == GUMBO_TAG_A && !node.href.empty() && node.href[0] != '#';
}

std::size_t subtree_end(const PageTree& tree, int index) {
  std::size_t end = static_cast<std::size_t>(index);
  while (!tree.nodes[end].children.empty())
    end = static_cast<std::size_t>(tree.nodes[end].children.back());
  return end + 1;
}

double link_density(const PageNode& node) {
  return node.text_length == 0 ? 0.0 : static_cast<double>(node.link_length) / node.text_length;
}

void PageTree::measure() {
  // Text inside a link is link text at every level, so a block wrapped in a link (a teaser
  // card) is all links too.
  std::vector<bool> in_link(nodes.size(), false);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    PageNode& node = nodes[i];
    node.text_length = node.link_length = 0;
    node.commas = node.paragraphs = 0;
    if (node.parent >= 0) in_link[i] = in_link[node.parent] || links_away(nodes[node.parent]);
  }
  for (std::size_t i = nodes.size(); i-- > 0;) {
    PageNode& node = nodes[i];
    if (node.dropped) continue;
    if (node.is_text) {
      node.text_length = text_length(node.text);
      node.commas = commas(node.text);
      if (in_link[i]) node.link_length = node.text_length;
    } else if (links_away(node)) {
      node.link_length = node.text_length;
    }
    if (node.tag == GUMBO_TAG_P) ++node.paragraphs;
    if (node.parent >= 0) {
      PageNode& parent = nodes[node.parent];
      parent.text_length += node.text_length;
      parent.link_length += node.link_length;
      parent.commas += node.commas;
      parent.paragraphs += node.paragraphs;
    }
  }
  for (PageNode& node : nodes)
    node.below_dropped =
        node.parent >= 0 && (nodes[node.parent].dropped || nodes[node.parent].below_dropped);
}

bool PageTree::gone(int index) const { return nodes[index].dropped || nodes[index].below_dropped; }

std::string PageTree::text_of(int index) const {
  std::string out;
  append_text(*this, index, out);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

namespace {

void leave_unparsed(PageTree& tree) {
  tree.parsed = false;
  tree.nodes.clear();
  tree.nodes.emplace_back();
  tree.nodes[0].tag = GUMBO_TAG_HTML;
  tree.body = 0;
}

}  // namespace

PageTree build_page_tree(std::string_view utf8_html) {
  PageTree tree;
  GumboOptions options = kGumboDefaultOptions;
  // Each parse error keeps a copy of the open elements: a page of misnested tags would
  // cost memory and time with the square of its faults, and nothing here reads them.
  options.max_errors = 0;
  std::string markup = without_raw_text(utf8_html, tree.json_ld);
  if (markup.size() > max_markup || !page_shape(markup).within_limits()) {
    leave_unparsed(tree);
    return tree;
  }
  tree.parsed = true;
  GumboOutput* output = gumbo_parse_with_options(&options, markup.data(), markup.size());
  tree.nodes.reserve(markup.size() / 40 + 16);
  bool built = TreeBuilder(tree).build(output->root);
  gumbo_destroy_output(&options, output);
  if (!built || tree.nodes.empty()) {  // (the parser always makes <html>)
    leave_unparsed(tree);
    return tree;
  }
  tree.measure();
  return tree;
}

}  // namespace pages::reader
