// The reader page: the article's parts written as plain HTML with only the structure a
// reader needs (paragraphs, headings, lists, block quotes, <pre>, data tables, links,
// image alt texts); every other element passes its text through.
#include "pages/reader/reader_view.h"

#include <time.h>

#include "pages/reader/article.h"
#include "pages/reader/page_data.h"
#include "pages/reader/page_tree.h"
#include "platform/ascii.h"
#include "platform/html_text.h"

namespace pages::reader {
namespace {

using platform::HtmlQuotes;

// Below this much text outside links an article is not told from an index page.
constexpr std::size_t least_article_text = 300;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// A table of data (not one that lays out a page): header cells, a caption, or a grid of
// short cells, and no table inside.
bool data_table(const PageTree& tree, int index) {
  bool header = false, nested = false;
  int rows = 0;
  std::size_t cells = 0;
  std::size_t end = subtree_end(tree, index);
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < end; ++i) {
    GumboTag tag = tree.nodes[i].tag;
    if (tree.nodes[i].is_text) continue;
    header |= tag == GUMBO_TAG_TH || tag == GUMBO_TAG_CAPTION || tag == GUMBO_TAG_THEAD;
    nested |= tag == GUMBO_TAG_TABLE;
    rows += tag == GUMBO_TAG_TR;
    cells += tag == GUMBO_TAG_TD || tag == GUMBO_TAG_TH;
  }
  if (nested || rows == 0) return false;
  return header || (rows >= 2 && cells >= 2 * static_cast<std::size_t>(rows) &&
                    tree.nodes[index].text_length / cells < 200);
}

class Writer {
 public:
  explicit Writer(const PageTree& tree) : tree_(tree) {}

  void part(int index) {
    block_node(index, Mode::block);
    close_paragraph();
  }
  std::string take() { return std::move(out_); }

 private:
  // block: loose text is wrapped in <p>; flow (list items, cells): written as it is;
  // inline (inside a paragraph or heading): nested blocks become blanks.
  enum class Mode { block, flow, inline_text };

  void block_node(int index, Mode mode) {
    const PageNode& node = tree_.nodes[index];
    if (node.dropped) return;
    if (node.is_text) {
      text(node.text, mode);
      return;
    }
    GumboTag tag = node.tag;
    if (mode == Mode::inline_text) {
      inline_element(node, mode);
      return;
    }
    if (tag == GUMBO_TAG_P || is_heading_tag(tag) || tag == GUMBO_TAG_PRE) {
      if (mode == Mode::flow) {
        separate();
        children(node, Mode::inline_text);
        separate();
        return;
      }
      if (node.text_length == 0) return;
      close_paragraph();
      std::string name = gumbo_normalized_tagname(tag);
      out_ += "<" + name + ">";
      start_block();
      pre_ = tag == GUMBO_TAG_PRE;
      children(node, Mode::inline_text);
      pre_ = false;
      out_ += "</" + name + ">\n";
      return;
    }
    if (tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL) {
      list(node);
      return;
    }
    if (tag == GUMBO_TAG_BLOCKQUOTE && mode == Mode::block && node.text_length > 0) {
      close_paragraph();
      out_ += "<blockquote>\n";
      children(node, Mode::block);
      close_paragraph();
      out_ += "</blockquote>\n";
      return;
    }
    if (tag == GUMBO_TAG_TABLE && mode == Mode::block && data_table(tree_, index)) {
      table(index);
      return;
    }
    if (tag == GUMBO_TAG_BR) {
      if (paragraph_open_ || mode == Mode::flow) out_ += "<br>";
      start_block();
      return;
    }
    if (is_block_tag(tag)) {
      if (mode == Mode::block)
        close_paragraph();
      else
        separate();
      children(node, mode);
      if (mode == Mode::block)
        close_paragraph();
      else
        separate();
      return;
    }
    inline_element(node, mode);
  }

  void inline_element(const PageNode& node, Mode mode) {
    if (node.tag == GUMBO_TAG_IMG) {
      if (!node.alt.empty()) text(node.alt, mode);
      return;
    }
    if (node.tag == GUMBO_TAG_BR) {
      if (pre_)
        out_ += "\n";
      else
        space_ = true;
      return;
    }
    bool link = node.tag == GUMBO_TAG_A && !node.href.empty() && !in_link_ &&
                node.href.rfind("javascript:", 0) != 0 && node.text_length > 0;
    if (!link) {
      if (mode == Mode::inline_text && is_block_tag(node.tag)) space_ = true;
      children(node, mode);
      if (mode == Mode::inline_text && is_block_tag(node.tag)) space_ = true;
      return;
    }
    open_paragraph(mode);
    flush_space();
    out_ += "<a href=\"";
    platform::append_html_escaped(out_, node.href, HtmlQuotes::double_quote);
    out_ += "\">";
    in_link_ = true;
    children(node, Mode::inline_text);
    in_link_ = false;
    out_ += "</a>";
  }

  void children(const PageNode& node, Mode mode) {
    for (int child : node.children) block_node(child, mode);
  }

  void list(const PageNode& node) {
    if (node.text_length == 0) return;
    close_paragraph();
    std::string name = gumbo_normalized_tagname(node.tag);
    out_ += "<" + name + ">\n";
    for (int child : node.children) {
      const PageNode& item = tree_.nodes[child];
      if (item.dropped || item.text_length == 0) continue;
      out_ += "<li>";
      start_block();
      if (item.tag == GUMBO_TAG_LI)
        children(item, Mode::flow);
      else
        block_node(child, Mode::flow);
      out_ += "</li>\n";
    }
    out_ += "</" + name + ">\n";
  }

  void table(int index) {
    close_paragraph();
    out_ += "<table>\n";
    rows(tree_.nodes[index]);
    out_ += "</table>\n";
  }

  void rows(const PageNode& node) {
    for (int child : node.children) {
      const PageNode& row = tree_.nodes[child];
      if (row.dropped || row.is_text) continue;
      if (row.tag == GUMBO_TAG_CAPTION) {
        out_ += "<caption>";
        start_block();
        children(row, Mode::inline_text);
        out_ += "</caption>\n";
      } else if (row.tag == GUMBO_TAG_TR) {
        out_ += "<tr>";
        for (int cell : row.children) {
          const PageNode& c = tree_.nodes[cell];
          if (c.dropped || (c.tag != GUMBO_TAG_TD && c.tag != GUMBO_TAG_TH)) continue;
          std::string name = gumbo_normalized_tagname(c.tag);
          out_ += "<" + name + ">";
          start_block();
          children(c, Mode::flow);
          out_ += "</" + name + ">";
        }
        out_ += "</tr>\n";
      } else {
        rows(row);  // thead, tbody, tfoot
      }
    }
  }

  void text(std::string_view text, Mode mode) {
    for (char c : text) {
      if (is_blank(c) && !pre_) {
        space_ = true;
        continue;
      }
      open_paragraph(mode);
      flush_space();
      platform::append_html_escaped(out_, std::string_view(&c, 1), HtmlQuotes::kept);
      at_start_ = false;
    }
  }

  void open_paragraph(Mode mode) {
    if (mode == Mode::block && !paragraph_open_) {
      out_ += "<p>";
      paragraph_open_ = true;
      start_block();
    }
  }

  void flush_space() {
    if (space_ && !at_start_) out_ += ' ';
    space_ = false;
  }

  void close_paragraph() {
    if (paragraph_open_) out_ += "</p>\n";
    paragraph_open_ = false;
    start_block();
  }

  void start_block() {
    at_start_ = true;
    space_ = false;
  }

  // Between blocks inside a list item or a cell.
  void separate() {
    if (!at_start_) out_ += "<br>";
    start_block();
  }

  const PageTree& tree_;
  std::string out_;
  bool paragraph_open_ = false;
  bool at_start_ = true;
  bool space_ = false;
  bool pre_ = false;
  bool in_link_ = false;
};

std::string folded(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (is_blank(c)) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += platform::to_lower_ascii(c);
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Whether a heading's text names the article: it is the headline or the page's whole
// <title>, or most of either.
bool names_article(const std::string& key, const std::string& headline, const std::string& title) {
  if (key.empty()) return false;
  if (headline.empty() && title.empty()) return true;
  for (const std::string* name : {&headline, &title})
    if (!name->empty() && name->find(key) != std::string::npos && key.size() * 3 >= name->size())
      return true;
  return false;
}

// Further headings and paragraphs that repeat the headline (a print header, a sticky bar
// over the story, a "headline" paragraph).
void drop_headline_copies(PageTree& tree, const std::string& headline) {
  if (headline.empty()) return;
  for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
    PageNode& node = tree.nodes[i];
    if (node.is_text || !(is_heading_tag(node.tag) || node.tag == GUMBO_TAG_P) ||
        tree.gone(static_cast<int>(i)))
      continue;
    if (folded(tree.text_of(static_cast<int>(i))) == headline) node.dropped = true;
  }
}

// The page's own headline element (an <h1>, else an <h2>), when it names the article: it
// then gives the headline and leaves the article, whose title shows it.
void take_headline(PageTree& tree, std::string& headline) {
  std::string wanted = folded(headline), title = folded(tree.title);
  for (GumboTag tag : {GUMBO_TAG_H1, GUMBO_TAG_H2}) {
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
      PageNode& node = tree.nodes[i];
      if (node.is_text || node.tag != tag || tree.gone(static_cast<int>(i))) continue;
      std::string text = tree.text_of(static_cast<int>(i));
      if (!names_article(folded(text), wanted, title)) continue;
      headline = text;
      node.dropped = true;
      drop_headline_copies(tree, folded(headline));
      return;
    }
  }
  drop_headline_copies(tree, wanted);
}

// The JSON-LD article body as paragraphs, for pages whose markup does not hold it.
void body_paragraphs(const std::string& body, std::string& out) {
  std::size_t at = 0;
  while (at <= body.size()) {
    std::size_t stop = body.find('\n', at);
    if (stop == std::string::npos) stop = body.size();
    std::string line = folded(std::string_view(body).substr(at, stop - at));
    if (!line.empty()) {
      out += "<p>";
      platform::append_html_escaped(out, std::string_view(body).substr(at, stop - at),
                                    HtmlQuotes::kept);
      out += "</p>\n";
    }
    at = stop + 1;
  }
}

}  // namespace

ReaderPage reader_page(std::string_view utf8_html, const ReaderBudget& budget) {
  // The processor time of this thread, so that a busy computer does not change the outcome.
  auto used = [] {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  };
  auto deadline = used() + budget.time;
  auto spent = [&] { return (budget.cancel && budget.cancel->load()) || used() > deadline; };
  PageTree tree = build_page_tree(utf8_html);
  ReaderPage page;
  if (!tree.parsed || spent()) {
    page.readable = false;
    return page;
  }
  PageData data = page_data(tree);
  Article article = find_article(tree, data);
  if (spent()) {
    page.readable = false;
    return page;
  }
  bool from_markup = article.text_length - article.link_length >= least_article_text;
  bool from_data = !from_markup && data.article_body.size() >= least_article_text;
  if (!from_markup && !from_data) return page;
  page.article = true;
  page.title = data.headline;
  std::string content;
  if (from_markup) {
    take_headline(tree, page.title);
    Writer writer(tree);
    for (int part : article.parts) writer.part(part);
    content = writer.take();
  } else {
    body_paragraphs(data.article_body, content);
  }
  // Without a headline there is no <title> either, so the page clipper writes no empty
  // title heading.
  page.html = "<!DOCTYPE html>\n<html>\n<head>\n";
  if (!page.title.empty()) {
    page.html += "<title>";
    platform::append_html_escaped(page.html, page.title, HtmlQuotes::kept);
    page.html += "</title>\n";
  }
  if (!tree.base.empty()) {
    page.html += "<base href=\"";
    platform::append_html_escaped(page.html, tree.base, HtmlQuotes::double_quote);
    page.html += "\">\n";
  }
  // The headline is the <title> alone: the page clipper writes the title as the doc's
  // heading, or passes its text through when told not to, so an <h1> too would show it twice.
  page.html += "</head>\n<body>\n";
  page.html += content;
  page.html += "</body>\n</html>\n";
  return page;
}

}  // namespace pages::reader
