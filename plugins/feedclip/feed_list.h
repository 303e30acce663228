// The task's feeds as one run finds them in the working directory: each listed line read
// as a feed (or as a page that names one), and the items of each that go into the doc.
#pragma once
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plugins/feedclip/feed.h"
#include "plugins/feedclip/settings.h"
#include "protocol/exchange_files.h"

namespace feedclip {

enum class Pass { first, second };  // -r0, -r1

// At most this much of a feed is read (what the host fetches by default at most): a feed
// of 100 MB is read as cut short after it, and its items there are kept.
inline constexpr std::size_t feed_read_limit = 64u << 20;

struct ListedFeed {
  int line = 0;         // its number in the feed list
  std::string address;  // as listed
  std::string
      read_from;  // the address the items came from (the listed one, or the feed a page names)
  bool usable = false;
  std::string reason;                    // why it is not usable
  bool fetch_failed = false;             // the host could not fetch it (and said why)
  std::optional<std::string> announced;  // the feed the listed page names
  bool announced_fetched = false;        // it was fetched in this task's second round
  Feed feed;
  std::vector<std::size_t> chosen;  // the items that go into the doc, in feed order
};

// One identity a line: CR, LF and other control bytes become blanks, cut to 1,000 bytes.
std::string identity_line(const std::string& identity);

// The identities in the host's list of delivered items (empty when there is none).
std::set<std::string> read_delivered(const protocol::Workspace& workspace);

// Every feed line as found after the first or second round. The first pass reads the
// fetched lines; a page that names a feed gets `announced`. The second also reads the
// announced feeds. Items delivered before (new items only) or already chosen from an
// earlier feed are left out.
std::vector<ListedFeed> list_feeds(const protocol::Workspace& workspace, const Settings& settings,
                                   Pass pass);

}  // namespace feedclip
