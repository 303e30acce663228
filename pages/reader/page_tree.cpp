// The flat page tree: built from the parser's tree in one walk, measured in one backward
// pass.
#include "pages/reader/page_tree.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii.h"

namespace reader {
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

// The end of the tag opening at html[at]: after its '>', quotes respected.
std::size_t tag_end(std::string_view html, std::size_t at) {
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return html.size();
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
    "area",  "base",  "br",       "col",    "embed", "hr",     "img",      "input",
    "link",  "meta",  "param",    "source", "track", "wbr",    "p",        "li",
    "dt",    "dd",    "tr",       "td",     "th",    "option", "optgroup", "thead",
    "tbody", "tfoot", "colgroup", "rb",     "rt",    "rp",     "!doctype"};

// About the deepest nesting the parser will build: every start tag that is not flat
// counts against its end tag. "<div/>" counts too, since the parser leaves such a block open.
struct Nesting {
  int deepest = 0;
  std::size_t tags = 0;
};

Nesting nesting(std::string_view html) {
  int depth = 0, deepest = 0;
  std::size_t tags = 0;
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    bool closing = at + 1 < html.size() && html[at + 1] == '/';
    std::size_t start = at + 1 + closing, stop = start;
    while (stop < html.size() && stop - start <= 16 && !is_blank(html[stop]) && html[stop] != '>' &&
           html[stop] != '/')
      ++stop;
    if (stop == start || stop - start > 16) continue;
    std::string name = lower(html.substr(start, stop - start));
    if (!(name[0] >= 'a' && name[0] <= 'z') ||
        std::find(std::begin(flat_tags), std::end(flat_tags), name) != std::end(flat_tags))
      continue;
    ++tags;
    // A table brings its body, row and cell along, a list its items.
    int levels = name == "table" ? 4 : (name == "ul" || name == "ol" || name == "dl") ? 2 : 1;
    if (closing)
      depth = std::max(0, depth - levels);
    else
      deepest = std::max(deepest, depth += levels);
  }
  return {deepest, tags};
}

class TreeBuilder {
 public:
  explicit TreeBuilder(PageTree& tree) : tree_(tree) {}

  void element(const GumboNode* node, int parent) {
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
      children(node, parent);  // for the title, meta and scripts only; nothing else is kept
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
    children(node, index);
  }

 private:
  void children(const GumboNode* node, int parent) {
    const GumboVector& list = node->v.element.children;
    for (unsigned i = 0; i < list.length; ++i) {
      const GumboNode* child = static_cast<const GumboNode*>(list.data[i]);
      switch (child->type) {
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE:
          element(child, parent);
          break;
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE: {
          if (parent < 0) break;
          int index = add(parent);
          tree_.nodes[index].is_text = true;
          tree_.nodes[index].text = child->v.text.text;
          break;
        }
        default:
          break;
      }
    }
  }

  int add(int parent) {
    int index = static_cast<int>(tree_.nodes.size());
    tree_.nodes.emplace_back();
    tree_.nodes[index].parent = parent;
    if (parent >= 0) tree_.nodes[parent].children.push_back(index);
    return index;
  }

  PageTree& tree_;
};

void append_text(const PageTree& tree, int index, std::string& out) {
  const PageNode& node = tree.nodes[index];
  if (node.dropped) return;
  if (node.is_text) {
    for (char c : node.text) {
      if (is_blank(c)) {
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else {
        out += c;
      }
    }
    return;
  }
  bool block = is_block_tag(node.tag);
  if (block && !out.empty() && out.back() != ' ') out += ' ';
  if (node.tag == GUMBO_TAG_IMG && !node.alt.empty()) {
    out += node.alt;
    out += ' ';
  }
  for (int child : node.children) append_text(tree, child, out);
  if (block && !out.empty() && out.back() != ' ') out += ' ';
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

PageTree build_page_tree(std::string_view utf8_html) {
  PageTree tree;
  GumboOptions options = kGumboDefaultOptions;
  std::string markup = without_raw_text(utf8_html, tree.json_ld);
  Nesting shape = nesting(markup);
  if (markup.size() > max_markup || shape.deepest > max_nesting ||
      static_cast<std::size_t>(shape.deepest) * shape.tags > max_nesting_work) {
    tree.nodes.emplace_back();
    tree.nodes[0].tag = GUMBO_TAG_HTML;
    return tree;
  }
  tree.parsed = true;
  GumboOutput* output = gumbo_parse_with_options(&options, markup.data(), markup.size());
  tree.nodes.reserve(markup.size() / 40 + 16);
  TreeBuilder(tree).element(output->root, -1);
  gumbo_destroy_output(&options, output);
  if (tree.nodes.empty()) {  // (the parser always makes <html>; kept for safety)
    tree.nodes.emplace_back();
    tree.nodes[0].tag = GUMBO_TAG_HTML;
  }
  tree.measure();
  return tree;
}

}  // namespace reader
