// Finding the article in a page tree: the element that holds it, and the siblings that
// belong to it, with what repeats across pages (navigation, teasers, comments, share
// rows) dropped from them.
#pragma once
#include <string>
#include <vector>

#include "pages/reader/page_data.h"
#include "pages/reader/page_tree.h"

namespace pages::reader {

struct Article {
  std::vector<int> parts;  // elements of the tree, in document order; empty: none found
  std::size_t text_length = 0;
  std::size_t link_length = 0;
};

// Marks the tree's dropped nodes as it cleans; the parts are what stays of the article.
Article find_article(PageTree& tree, const PageData& data);

// Tokens of a text for comparing it with another: runs of letters and digits, ASCII in
// lower case.
std::vector<std::string> words_of(const std::string& text);

}  // namespace pages::reader
