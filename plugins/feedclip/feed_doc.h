// The doc of a feed task: a title heading with the date, the contents (per feed its
// title, per item a link to the item), then each item bookmarked with its title, a line
// of feed, date and author, its address and its text through the HTML filter. Generic
// Doc gives the same order as plain text.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "plugins/feedclip/feed_list.h"
#include "plugins/feedclip/settings.h"
#include "protocol/exchange_files.h"

namespace feedclip {

struct DocCounts {
  int items = 0;
  int pages = 0;  // items whose own page gave the text
};

// Writes the doc to `output`. An item's text is its fetched page (when `pass` is the
// second and the page was asked for and arrived) or else the feed's content or summary.
// `today` is the date shown in the title heading.
DocCounts write_feed_doc(std::FILE* output, const std::vector<ListedFeed>& feeds,
                         const Settings& settings, const protocol::Workspace& workspace, Pass pass,
                         const std::string& today);

// Whether the item's own page is asked for in the second round.
bool wants_page(const ListedFeed& feed, const FeedItem& item, const Settings& settings);

}  // namespace feedclip
