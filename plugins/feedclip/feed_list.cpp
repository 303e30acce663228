// Reading the fetched feed files and choosing their items.
#include "plugins/feedclip/feed_list.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "plugins/feedclip/work_files.h"

namespace feedclip {
namespace {

// Reads the fetched file of each listed feed and picks the items that go into the doc. For each
// line list_feeds lets read_listed fill a ListedFeed, from the file itself or, in the second pass,
// from the feed a page names, and then runs choose_items on the usable ones. One set of identities
// is shared by the whole walk, so the order of the lines decides which feed keeps an item that two
// of them carry.
constexpr std::size_t identity_limit = 1000;

// The bytes of a working file, its first feed_read_limit; false when it is missing or
// empty (a fetch that failed). A longer feed is read as cut short there.
bool read_work_file(const protocol::Workspace& workspace, const std::string& name,
                    std::string& bytes) {
  platform::File file = platform::open_file(workspace.path(name), "rb");
  if (!file) return false;
  bytes.clear();
  char buffer[1 << 16];
  std::size_t got;
  // The size is tested before the min, so a read is never asked for zero bytes and the total stops
  // exactly at the limit.
  while (bytes.size() < feed_read_limit &&
         (got = std::fread(buffer, 1, std::min(sizeof buffer, feed_read_limit - bytes.size()),
                           file.get())) > 0)
    bytes.append(buffer, got);
  return !bytes.empty();
}

// The feed's items read from `bytes`; false (with the reason) when they are no feed.
bool read_items(ListedFeed& listed, const std::string& bytes, const std::string& address,
                const Settings& settings) {
  FeedReading reading = read_feed(bytes, address, settings.item_limit());
  if (!reading.is_feed) return false;
  listed.read_from = address;
  // A feed that broke before its first item returns true without becoming usable, which keeps
  // read_listed from searching it for an announcement. Once an item was read, the problem is
  // ignored and the items are kept.
  if (reading.feed.items.empty() && !reading.problem.empty()) {
    listed.reason = listed.address + " cannot be read: " + reading.problem;
    return true;
  }
  listed.usable = true;
  listed.feed = std::move(reading.feed);
  return true;
}

void read_listed(ListedFeed& listed, const protocol::Workspace& workspace, const Settings& settings,
                 Pass pass) {
  std::string bytes;
  if (!read_work_file(workspace, feed_file_name(listed.line), bytes)) {
    listed.fetch_failed = true;
    listed.reason = listed.address + " could not be fetched";
    return;
  }
  if (read_items(listed, bytes, listed.address, settings)) return;
  listed.announced = announced_feed(bytes, listed.address);
  if (!listed.announced) {
    listed.reason = listed.address + " is not a feed and names none";
    return;
  }
  // Neither usable nor given a reason at this point: announced alone tells the caller that a
  // second round is needed.
  if (pass == Pass::first) return;
  std::string found;
  if (!read_work_file(workspace, found_feed_file_name(listed.line), found)) {
    listed.fetch_failed = true;
    listed.reason = listed.address + ": its feed " + *listed.announced + " could not be fetched";
    return;
  }
  listed.announced_fetched = true;
  // A broken feed has its reason from read_items already; this one is for bytes that are no feed
  // at all.
  if (!read_items(listed, found, *listed.announced, settings))
    listed.reason = listed.address + ": its feed " + *listed.announced + " is not a feed";
}

void choose_items(ListedFeed& listed, std::set<std::string>& left_out) {
  for (std::size_t i = 0; i < listed.feed.items.size(); ++i) {
    // Identities are compared in their one-line form, so two that agree in their first 1000 bytes
    // count as the same item.
    std::string identity = identity_line(listed.feed.items[i].identity());
    // The insert tests and marks in one step, so a repeat within the same feed is dropped too.
    if (left_out.insert(identity).second) listed.chosen.push_back(i);
  }
}

}  // namespace

std::string identity_line(const std::string& identity) {
  std::string line = identity.substr(0, identity_limit);
  // Without the unsigned cast, UTF-8 bytes from 0x80 up could compare as negative and be blanked.
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return line;
}

std::set<std::string> read_delivered(const protocol::Workspace& workspace) {
  std::set<std::string> delivered;
  std::string bytes;
  if (!platform::read_binary_file(workspace.path(delivered_file), bytes)) return delivered;
  for (const std::string& line : protocol::split_lines(bytes))
    if (!line.empty()) delivered.insert(line);
  return delivered;
}

std::vector<ListedFeed> list_feeds(const protocol::Workspace& workspace, const Settings& settings,
                                   Pass pass) {
  // Starts empty unless only new items are wanted, yet still catches repeats between the feeds of
  // this run.
  std::set<std::string> left_out;
  if (settings.new_items_only) left_out = read_delivered(workspace);
  std::vector<ListedFeed> feeds;
  for (std::size_t i = 0; i < settings.feeds.size(); ++i) {
    ListedFeed listed;
    listed.line = static_cast<int>(i);
    listed.address = settings.feeds[i];
    read_listed(listed, workspace, settings, pass);
    if (listed.usable) choose_items(listed, left_out);
    // Unusable feeds are kept as well, so the result has one entry for each settings line, at the
    // same index.
    feeds.push_back(std::move(listed));
  }
  return feeds;
}

}  // namespace feedclip
