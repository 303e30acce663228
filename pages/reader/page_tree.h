// A page as a flat tree of elements and texts, built from the HTML5 parser's tree, with
// the text measures the article scoring needs (text length, link text, commas).
//
// Design: nodes live in one vector in document order (a parent before its children), so
// measures that sum over a subtree are one backward pass. Nothing is ever unlinked:
// cleaning marks nodes `dropped`, and every walk skips dropped subtrees. Scripts, styles,
// forms' controls and hidden elements never enter the tree; JSON-LD scripts and <meta>
// values are kept aside for the page's own data.
#pragma once
#include <gumbo.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pages::reader {

struct PageNode {
  GumboTag tag = GUMBO_TAG_UNKNOWN;  // GUMBO_TAG_UNKNOWN for texts
  bool is_text = false;
  std::string text;   // a text node's text as parsed (references decoded)
  std::string hints;  // an element's class and id, lower case, blank separated
  std::string href;   // <a href>
  std::string alt;    // <img alt>, unless it is a file's name
  std::string itemprop;
  int parent = -1;
  std::vector<int> children;
  bool dropped = false;
  bool below_dropped = false;  // inside a dropped element, as of the last measure
  // Measures over the subtree (kept up to date by PageTree::measure):
  std::size_t text_length = 0;  // characters of text, blanks collapsed
  std::size_t link_length = 0;  // of which inside links
  int commas = 0;
  int paragraphs = 0;  // <p> elements below
};

// The parser's time grows with the number of tags times the depth of the elements open
// at each (a page of 20,000 nested blocks takes seconds and gigabytes), and with the
// square of a tag's attributes (each is compared with those before it), so deeper, larger
// or stranger pages are not parsed at all.
inline constexpr int max_nesting = 500;                      // real pages nest 15 to 40 deep
inline constexpr std::size_t max_nesting_work = 20'000'000;  // tags times depth: ~150 ms
inline constexpr std::size_t max_markup = 8u << 20;          // bytes left after scripts and styles
// Every element costs the parser and the scoring some hundred bytes and some work: a
// long real page has 20,000 to 60,000.
inline constexpr std::size_t max_elements = 250'000;
inline constexpr std::size_t max_attributes = 256;             // of one tag; real tags have < 20
inline constexpr std::size_t max_attribute_work = 20'000'000;  // the squares summed
// The tree the parser built may still come out deeper than the scan foresaw (its
// rules for misnested formatting tags reopen elements); walks of a deeper tree are
// not begun.
inline constexpr int max_tree_depth = 2 * max_nesting;

// The page as the parser will see it, from a scan of its tags.
struct PageShape {
  int deepest = 0;               // the most levels open at once
  std::size_t tags = 0;          // start and end tags that open or close elements
  std::size_t elements = 0;      // start tags, flat ones too
  std::size_t nesting_work = 0;  // the levels open at each of those tags, summed
  std::size_t most_attributes = 0;
  std::size_t attribute_work = 0;
  bool within_limits() const;
};
PageShape page_shape(std::string_view html);

struct PageTree {
  bool parsed = false;          // false: too deep or too large, and nodes hold just <html>
  std::vector<PageNode> nodes;  // nodes[0] is <html>
  int body = 0;
  std::vector<std::string> json_ld;  // the texts of application/ld+json scripts
  std::vector<std::pair<std::string, std::string>> meta;  // <meta property|name, content>
  std::string title;                                      // <title>
  std::string base;  // <base href>: the reader page keeps it, so its links lead where they did

  void measure();              // recomputes the measures, skipping dropped nodes
  bool gone(int index) const;  // dropped itself, or below an element dropped before measure()
  // The subtree's text, blanks collapsed, a blank between blocks.
  std::string text_of(int index) const;
};

PageTree build_page_tree(std::string_view utf8_html);

bool is_block_tag(GumboTag tag);
bool is_heading_tag(GumboTag tag);  // <h1> to <h6>
double link_density(const PageNode& node);
// An <a> that leads away from the page (in-page anchors, notes and contents, do not).
bool links_away(const PageNode& node);
// One past the last node of the subtree at `index`: nodes are in document order.
std::size_t subtree_end(const PageTree& tree, int index);

}  // namespace pages::reader
