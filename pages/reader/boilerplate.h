// Short blocks of an article's text that are not the story: bylines, dates, kickers and
// tag rows before it; pitches, follow-us and contact lines, credits and "About ..."
// sections after it; lead-in lines with their runs of single links, and ad labels
// anywhere in it.
#pragma once
#include <vector>

#include "pages/reader/page_tree.h"

namespace pages::reader {

// Marks those blocks of the article's parts dropped, and measures the tree again.
void drop_boilerplate(PageTree& tree, const std::vector<int>& parts);

}  // namespace pages::reader
