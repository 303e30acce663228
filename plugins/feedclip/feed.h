// A feed as the plug-in reads it (RSS 0.9x, 1.0 and 2.0, Atom 1.0 and 0.3): its title and
// site, and the first items with what the doc shows of them. Texts are UTF-8.
#pragma once
#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace feedclip {

struct FeedItem {
  std::string title;      // HTML (a title may carry markup; the doc shows its text)
  std::string link;       // the item's own page, resolved against the feed's base
  std::string id;         // guid, id or rdf:about, as written
  std::string author;     // plain text
  std::string date_text;  // as written
  std::optional<std::time_t> date;
  std::string content;  // HTML: content:encoded or Atom content
  std::string summary;  // HTML: description, Atom summary, Media RSS or podcast description

  // What identifies the item across runs: its id, else its link, else title and date.
  std::string identity() const;
  // The content, else the summary.
  const std::string& text() const { return content.empty() ? summary : content; }
};

struct Feed {
  std::string title;  // HTML, as item titles
  std::string link;   // the site's page
  std::vector<FeedItem> items;
};

struct FeedReading {
  bool is_feed = false;  // the document is a feed (its root is rss, RDF or feed)
  Feed feed;
  // A feed's XML may be broken (cut short, a stray "&"): the items read before the break
  // are kept, and `problem` says what broke.
  std::string problem;
};

// Reads a feed from its bytes (charset by byte order mark or XML declaration, UTF-8
// without either). `address` is the feed's address, the base of relative links. At most
// `max_items` items are read; the parse stops there. Never loads a DTD or external entity
// and never touches the network or a file; entities the document declares are not
// expanded.
FeedReading read_feed(std::string_view bytes, const std::string& address, std::size_t max_items);

// The feed an HTML page announces: the first <link rel="alternate"> of type
// application/rss+xml or application/atom+xml, its href resolved against the page's
// <base> or `address`. None when the page names none.
std::optional<std::string> announced_feed(std::string_view html, const std::string& address);

// `reference` resolved against `base` (RFC 3986); `reference` itself when that fails.
std::string resolved_address(const std::string& reference, const std::string& base);

}  // namespace feedclip
